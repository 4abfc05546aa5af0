// The About box "О програме" (template 100): the icon, one line naming the
// program and its version, and "OK". No behaviour beyond closing.
#pragma once

#include <QDialog>

#include <span>

#include "qtsupport/control_names.h"

namespace korvena {

// The object names of the box's controls that have an id, the box itself
// included; each such control keeps its id as the property "controlId".
std::span<const ControlName> AboutDialogControlNames();

class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace korvena
