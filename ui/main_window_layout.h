// The main window's widgets as its layout places them, with their texts and
// pictures and no program logic. The window builds its controls with this and
// binds them to its model; the start-up benchmark builds the same widgets in a
// plain dialog, the floor a window of this content can start at.
#pragma once

#include <QRect>
#include <QSize>

#include <array>
#include <span>

#include "app/main_window_model.h"
#include "qtsupport/control_names.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

namespace korvena {

struct MainWindowWidgets {
  std::array<QButtonGroup*, kRadioGroupCount> groups{};
  QCheckBox* autoCheck = nullptr;
  std::array<QLineEdit*, kEditCount> edits{};  // in MainFormState order
  QLabel* coreNameStatic = nullptr;
  std::array<QLabel*, kResultCount> results{};
  std::array<QPushButton*, 3> buttons{};  // "Рассчитать!", "Выход", "Выбор сердечника"
};

// Creates every control of the client area on `client`, in the window's tab
// order; the radio button groups belong to `owner`.
MainWindowWidgets BuildMainWindowWidgets(QWidget* client, QObject* owner);

// The object names of the window's controls that have an id, the window
// itself and its menu bar included; each such control keeps its id as the
// property "controlId".
std::span<const ControlName> MainWindowControlNames();

// The client area's size and the rectangle of the core picture in it.
QSize MainWindowClientSize();
QRect CorePictureRect();

}  // namespace korvena
