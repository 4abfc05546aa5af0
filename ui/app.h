// The application object: starts Qt, sets the dialog look, and runs the main
// window for the whole run. Also the program's pictures and icon, which every
// window of the program draws from.
#pragma once

#include <QIcon>
#include <QtGlobal>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <memory>

class QApplication;

namespace korvena {

// The device pixel ratios every picture is drawn for at build time: ":/<name>.argb",
// ":/<name>@1.5x.argb" and ":/<name>@2x.argb".
inline constexpr qreal kPictureRatios[] = {1.0, 1.5, 2.0};
// The drawn ratio that serves a screen of deviceRatio: the same one, else the
// next larger one (Qt shrinks it a little), else the largest.
qreal PictureRatio(qreal deviceRatio);
// A picture compiled into the program (drawn from resources/<name>.svg at build
// time) for a screen of deviceRatio (a widget's devicePixelRatioF()): the
// pixels drawn at PictureRatio(deviceRatio), with that ratio set on the
// pixmap, so it keeps the picture's logical size and a painter on such a
// screen copies it pixel for pixel. Read on its first use and kept for the
// life of the process (the other ratios are never read); a null pixmap when it
// is missing or unreadable.
const QPixmap& Picture(const QString& name, qreal deviceRatio = 1.0);
// The pictures read so far, by resource name ("photo-r", "photo-r@2x",
// "korvena-32"), in the order read: what showing the windows has cost.
QStringList PicturesRead();
// The program's icon (":/korvena-<side>.argb"), each side read when a size is
// first asked for; a size between two sides is the next larger one shrunk.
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
