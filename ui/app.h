// The application object: starts Qt, sets the dialog look, and runs the main
// window for the whole run. Also the program's pictures and icon, which every
// window of the program draws from.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <memory>

class QApplication;

namespace korvena {

// A picture compiled into the program, ":/<name>.argb" (drawn from
// resources/<name>.svg at build time), read on its first use and kept for the
// life of the process; a null pixmap when it is missing or unreadable.
const QPixmap& Picture(const QString& name);
// The program's icon at the usual window icon sizes (":/korvena-<side>.argb").
QIcon KorvenaIcon();

// The look the dialogs are laid out for: the dialog font as the application
// font, and check and radio boxes as compact as the dialog manager's (13 px box,
// 4 px to the text), so the texts fit their dialog-unit rectangles.
void ConfigureApplication(QApplication& app);

class CKorvenaApp {
 public:
  CKorvenaApp(int& argc, char** argv);
  ~CKorvenaApp();

  // Builds the main window, runs it modally and returns the program's exit code
  // once it has closed (its dialog result is not used).
  int InitInstance();

 private:
  std::unique_ptr<QApplication> app_;
};

}  // namespace korvena
