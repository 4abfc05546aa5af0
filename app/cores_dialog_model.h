// The core selection dialog "Выбор сердечника" without a window: its members,
// the state of its controls and its handlers. A view (the Qt dialog, or none
// at all for the hidden uses and the tests) shows the state and forwards the
// user's actions:
//
//   - the shape radio group and the twelve edit fields are exchanged only
//     through CoresDlgView::ReadFields (controls -> m_shape, m_field) and
//     RefreshFields (m_field, m_shape -> controls), which the model calls
//     where the dialog reads or refreshes its fields;
//   - every other control (core list, its edit text, material list, the two
//     mode check boxes, the enabled flags) lives in controls(): the view
//     writes a user's change through the Set... functions, calls the handler,
//     and afterwards shows controls() again.
//
// Messages and questions go through the UserPrompt given at construction.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "coredb/catalogue.h"
#include "coredb/shapes.h"
#include "engine/design.h"
#include "base/prompt.h"

namespace korvena {

// The twelve edit fields, in the order of m_field.
enum CoreField : int {
  FieldA = 0, FieldB, FieldC, FieldD, FieldH, Fieldh, FieldI,
  FieldAe, FieldAn, Fieldle, FieldVe, Fieldmu,
};
constexpr int kCoreFieldCount = 12;
// Control ids of the twelve edit fields, in CoreField order.
constexpr std::array<int, kCoreFieldCount> kCoreFieldControlIds = {
    1133, 1097, 1134, 1140, 1138, 1010, 1142, 1144, 1145, 1146, 1147, 1003};


class CoresDlgView {
 public:
  virtual ~CoresDlgView() = default;
  // Controls -> model: the shape radio group into m_shape (-1 when no button
  // is checked) and the twelve edit texts into m_field.
  virtual void ReadFields() = 0;
  // Model -> controls: m_shape and the twelve texts.
  virtual void RefreshFields() = 0;
  // Repaint the dialog, or only the picture rectangle; erase the background first.
  virtual void Repaint(bool erase, bool pictureOnly) = 0;
};

// No window: the exchanges and repaints do nothing, the members are the truth.
class HeadlessCoresDlgView : public CoresDlgView {
 public:
  void ReadFields() override {}
  void RefreshFields() override {}
  void Repaint(bool, bool) override {}
};

// The controls' own state, as a freshly created dialog window has it.
struct CoresDlgControls {
  std::vector<std::string> coreList;   // sorted entries of the shape's list
  int coreSelection = -1;              // -1: nothing selected
  std::string coreEditText;            // the core list's edit field
  std::vector<std::string> materialList;
  int materialSelection = -1;
  bool byDimensions = false;           // "Добавление в базу (ввод размеров)"
  bool byData = false;                 // "Добавление в базу (ввод данных)"
  std::array<bool, kCoreFieldCount> fieldEnabled{true, true, true, true, true, true,
                                                 true, true, true, true, true, true};
};

class CoresDlgModel {
 public:
  explicit CoresDlgModel(UserPrompt& prompt, std::string cataloguePath = "BaseCores.txt");

  // --- the window around the object --------------------------------------
  // The view of the window being created; nullptr for a hidden window.
  void AttachView(CoresDlgView* view);
  // Opening, on every creation of the window: refresh the fields, fill the
  // material list, load the catalogue and fill the core list, make all twelve
  // fields read-only. The controls start as a new window's.
  void OnInitDialog();
  // AttachView(nullptr) and OnInitDialog(): the hidden window of the start-up
  // and of the automatic selection.
  void OpenHidden();
  // The window is gone: its controls are reset and the view detached. The
  // members (m_...) and the catalogue text stay.
  void DestroyWindow();

  // --- handlers --------------------------------------------------------------
  void FillCoreList();          // also the shape radio buttons' handler (via OnShapeChanged)
  void OnCoreSelChange();
  bool OnApply();               // true: the dialog ends with OK
  void SelectCoreByName();      // by m_nameToFind, a case-insensitive prefix
  void OnCoreEditChange();
  void OnMaterialSelChange();
  void OnInputByDimensions();
  void OnInputByData();
  void OnShapeChanged();
  bool OnAddCore();             // true when a record was added
  void OnDeleteCore();
  void EnableDimensionInputs();
  void DisableDimensionInputs();
  void DisableDataInputs();

  // The picture to paint now (shape and mode check boxes).
  CorePicture Picture() const;

  // --- the user's changes to the controls (call the handler afterwards) --
  // Selects entry i of the core list and puts it into the edit field, as a
  // list control does; an index outside the list clears both.
  void SetCoreSelection(int index);
  // The user typed into the core list's edit field.
  void SetCoreEditText(std::string text);
  // Selects item i of the material list (-1 or outside: none).
  void SetMaterialSelection(int index);
  void SetByDimensions(bool checked) { controls_.byDimensions = checked; }
  void SetByData(bool checked) { controls_.byData = checked; }

  const CoresDlgControls& controls() const { return controls_; }
  CoreCatalogue& catalogue() { return catalogue_; }
  const CoreCatalogue& catalogue() const { return catalogue_; }
  UserPrompt& prompt() { return prompt_; }

  // The core that the last OnApply handed over (m_coreName, m_shape,
  // m_material and the five numbers).
  CoreData AppliedCore() const;

  // --- members, readable and writable by the main window ------------------
  bool m_catalogueLoaded = false;
  int m_shape = ShapeR;
  int m_currentIndex = 0;      // remembered list index in sorted order; -1: none
  double m_Ae = 0, m_An = 0, m_le = 0, m_Ve = 0, m_mu = 0;  // set only by OnApply
  std::string m_coreName;
  std::string m_nameToFind;
  std::string m_material;
  std::array<std::string, kCoreFieldCount> m_field;  // A B C D H h I Ae An le Ve mu

 private:
  CoresDlgView& view() { return view_ ? *view_ : headless_; }
  // First entry that begins with `prefix`, ignoring case: from the first
  // entry for start -1, else from start + 1 on, wrapping round to start.
  int FindCoreEntry(const std::string& prefix, int start) const;
  void ClearCoreSelection() { SetCoreSelection(-1); }

  UserPrompt& prompt_;
  CoreCatalogue catalogue_;
  CoresDlgControls controls_;
  CoresDlgView* view_ = nullptr;
  HeadlessCoresDlgView headless_;
};

}  // namespace korvena
