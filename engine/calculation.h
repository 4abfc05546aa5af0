// The whole transformer calculation, as "Рассчитать!" runs it.
#pragma once

#include "engine/core_model.h"
#include "engine/core_source.h"
#include "engine/design.h"
#include "engine/prompt.h"
#include "engine/winding.h"

namespace korvena {

// Constants of a pass that the automatic selection's candidate test shares.
constexpr double kTurnsConstant = 250;      // N = 250 U / (f B Ae), f in kHz, Ae in mm²
constexpr double kTargetLoss = 300;         // mW/cm³ the working induction is chosen for
constexpr double kWindowCopperShare = 0.3;  // of the window area

// What the calculation needs of the window it runs in.
class CalculationHost {
 public:
  virtual ~CalculationHost() = default;
  // Read the window: controls -> record (inputs and result texts).
  virtual void ReadWindow() = 0;
  // Show the record: record -> controls (inputs and result texts).
  virtual void ShowRecord() = 0;
  // Static 1047, written directly at the start of every pass.
  virtual void SetCoreNameStatic(const std::string& name) = 0;
  // Repaint the core shape picture (with erasing).
  virtual void RepaintCorePicture() = 0;
  // After every pass: the window sets its four tooltip texts from the list
  // texts of the result.
  virtual void PassFinished() {}
  virtual UserPrompt& Prompt() = 0;
  // The catalogue for the automatic selection; may be null (then it counts as
  // a catalogue that cannot be loaded, without a message).
  virtual CoreSource* Cores() = 0;
};

// How the last OnCalculate ended.
enum class CalculationOutcome {
  Designed,        // the results are shown (warnings included)
  NoCatalogue,     // the automatic selection could not load the catalogue
  InputRefused,    // an input cannot give a design
  CoreRefused,     // the chosen core's numbers cannot carry a design
  NoCoreOfShape,   // the automatic selection found no usable core of the shape
};

// One calculation object lives as long as the main window: `induction`,
// `specificLoss` and `coreLoss` of its result carry over from one calculation
// to the next. The window's record is shared with the host: the host's
// ReadWindow fills it, ShowRecord shows it together with result().
class DesignCalculation {
 public:
  DesignCalculation(MainFormState& state, CalculationHost& host);

  // The whole command: read the window, parse, prepare, pass(es), automatic
  // selection, show the record, warnings.
  void OnCalculate();

  // One pass for the current core (input().core).
  void RunCalculationPass();
  // The four outputs and the list texts; part of every pass.
  void CalculateOutputs();
  // One search over the catalogue entries of the shape, then another pass.
  // Returns false when the catalogue could not be loaded or holds no usable
  // core of the shape: the calculation then ends at once with every result
  // text emptied and no warnings.
  bool AutoSelectCore();
  // Shows the record, then the design warnings in their fixed order.
  void ShowDesignWarnings();

  // How the last OnCalculate ended; anything but Designed leaves every result
  // text empty.
  CalculationOutcome outcome() const { return outcome_; }

  const MainFormState& state() const { return state_; }
  const DesignInput& input() const { return input_; }
  const DesignResult& result() const { return result_; }
  DesignResult& result() { return result_; }

 private:
  // Steps 2 to 8 of the command: parse the texts, set the starting values and
  // the values that do not depend on the core.
  void PrepareCalculation();
  // What follows each pass: searches and passes until the warnings are shown
  // or the catalogue fails to load.
  void FollowPasses();
  // The four tooltip lists from the outputs' texts.
  void BuildListTexts();
  // A calculation that ends without a design: every result text emptied and
  // shown, so no number stays beside inputs that did not produce it; then the
  // message that says why, if any.
  void EndWithoutResults(CalculationOutcome outcome, const std::string& message);
  // Makes `core` the window's current core and the calculation's.
  void TakeCore(const CoreData& core);
  // Sets the working induction, the one that gives the target loss, and
  // returns the primary turns it gives, rounded (no ring minimum).
  double TurnsAtWorkingInduction();

  MainFormState& state_;
  CalculationHost& host_;
  DesignInput input_;
  DesignResult result_;
  // Whether a search of this calculation tried any catalogue entry; without
  // one there is no candidate to call too small.
  bool candidateTried_ = false;
  CalculationOutcome outcome_ = CalculationOutcome::Designed;
};

}  // namespace korvena
