// The About box "О програме" (template 100): the icon, one line naming the
// program and its version, and "OK". No behaviour beyond closing.
#pragma once

#include <QDialog>

namespace korvena {

class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace korvena
