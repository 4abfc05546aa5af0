// render-pictures: draws one of Korvena's SVG pictures into a ready pixel
// image at build time, so that a window showing the picture only copies its
// pixels: no SVG parsing and drawing, and no image decoder (looking one up
// loads every image format plugin, the SVG one with the SVG library among
// them, which cost the program's start-up more than the pictures themselves).
//
//   render-pictures SOURCE.svg TARGET.argb [SIDE]
//   render-pictures SOURCE.svg TARGET.png SIDE
//   render-pictures --ratio RATIO SOURCE.svg TARGET.argb
//
// TARGET holds the header "KVPX", the width and the height (32-bit, little
// endian), then the premultiplied ARGB32 pixels row after row, each pixel a
// 32-bit little-endian number (QImage::Format_ARGB32_Premultiplied). The
// resource compiler compresses it.
//
// Without SIDE the picture is drawn at its own size; with it, into a square of
// SIDE pixels (the window icon's sizes). A TARGET ending in ".png" is a plain
// PNG image instead: the menu icons the package installs. With RATIO (a
// decimal such as 1.5 or 2) it is drawn for a screen of that device pixel
// ratio: every length times RATIO, on the smallest whole number of pixels that
// holds it (150 x 117 at 1.5 gives 225 x 176, the last row drawn only in its
// upper half), so the program can show it pixel for pixel at the picture's own
// size in logical pixels. The SVGs stay the editable sources.
//
// The drawing is the one the windows made for themselves: an ARGB32
// premultiplied image cleared to transparent, the whole picture scaled onto
// it, with the dialog font as the application font (the pictures' texts take
// the font properties they leave unset from it). The file is read back and
// compared with the drawing pixel for pixel, so a picture the program shows is
// exactly the drawing or the build fails.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "qtsupport/dialog_units.h"
#include "qtsupport/picture_file.h"

// fontconfig keeps its parsed configuration for the life of the process: not
// ours to free, and no reason for a sanitizer build to fail here.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

namespace {

constexpr int kMaxSide = korvena::kMaxPictureSide;

// A whole number of pixels, 1 to kMaxSide; 0 for anything else.
int ParseSide(const char* text) {
  int side = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return 0;
    side = side * 10 + (*p - '0');
    if (side > kMaxSide) return 0;
  }
  return side;
}

// A device pixel ratio from 1 to 8 written as a plain decimal ("1.5", "2");
// 0 for anything else.
double ParseRatio(const char* text) {
  const char* end = text + std::strlen(text);
  double ratio = 0;
  const auto [rest, error] = std::from_chars(text, end, ratio, std::chars_format::fixed);
  if (error != std::errc() || rest != end || !(ratio >= 1 && ratio <= 8)) return 0;
  return ratio;
}

// The whole pixels that hold a length drawn at a ratio; the small allowance
// keeps 91 x 2 at 182 whatever the last bit of the product.
int Cover(int length, double ratio) { return static_cast<int>(std::ceil(length * ratio - 1e-6)); }

int Fail(const char* what, const QString& detail) {
  std::fprintf(stderr, "render-pictures: %s: %s\n", what, detail.toLocal8Bit().constData());
  return 1;
}

// A fresh mode-0700 folder as XDG_RUNTIME_DIR when the environment has none;
// removed again at the end of the run.
struct PrivateRuntimeDir {
  std::string path;
  PrivateRuntimeDir() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
    std::string pattern = "/tmp/render-pictures-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return;
    path = pattern;
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(path));
  }
  ~PrivateRuntimeDir() {
    if (!path.empty()) ::rmdir(path.c_str());
  }
  PrivateRuntimeDir(const PrivateRuntimeDir&) = delete;
  PrivateRuntimeDir& operator=(const PrivateRuntimeDir&) = delete;
};

// The installed icons of the desktop menu. PNG keeps straight (not
// premultiplied) alpha, so the drawing is converted to it once and the file
// must give back exactly that.
int WritePng(const QImage& drawing, const QString& target) {
  const QImage straight = drawing.convertToFormat(QImage::Format_ARGB32);
  if (!straight.save(target, "PNG")) {
    QFile::remove(target);
    return Fail("cannot write", target);
  }
  if (QImage(target, "PNG").convertToFormat(QImage::Format_ARGB32) != straight) {
    QFile::remove(target);
    return Fail("the file does not give back the drawing pixel for pixel", target);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  double ratio = 1;
  char** args = argv + 1;
  int count = argc - 1;
  const bool ratioGiven = count >= 1 && std::strcmp(args[0], "--ratio") == 0;
  if (ratioGiven) {
    ratio = count >= 2 ? ParseRatio(args[1]) : 0;
    if (ratio == 0) {
      std::fprintf(stderr, "render-pictures: the ratio must be a decimal from 1 to 8: %s\n",
                   count >= 2 ? args[1] : "(none)");
      return 2;
    }
    args += 2;
    count -= 2;
  }
  // The icon's sides are sizes of their own: a ratio goes with a picture's own size only.
  if (count != 2 && (ratioGiven || count != 3)) {
    std::fprintf(stderr,
                 "usage: render-pictures SOURCE.svg TARGET.argb|TARGET.png [SIDE]\n"
                 "       render-pictures --ratio RATIO SOURCE.svg TARGET.argb\n");
    return 2;
  }
  const int side = count == 3 ? ParseSide(args[2]) : 0;
  if (count == 3 && side == 0) {
    std::fprintf(stderr, "render-pictures: the side must be a whole number of pixels from 1 to %d: %s\n", kMaxSide,
                 args[2]);
    return 2;
  }
  // No display is needed, nor wanted: the drawing must not depend on one.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Without a session (a build over ssh or in CI) Qt warns on every run that
  // XDG_RUNTIME_DIR is not set; a private folder of our own for the run keeps
  // the build's output clean. Declared before the application, so it goes after it.
  PrivateRuntimeDir runtimeDir;
  QGuiApplication app(argc, argv);
  QGuiApplication::setFont(korvena::DialogUnits::DialogFont());

  const QString source = QString::fromLocal8Bit(args[0]);
  const QString target = QString::fromLocal8Bit(args[1]);
  QSvgRenderer renderer(source);
  if (!renderer.isValid()) return Fail("not a picture", source);
  const QSize logical = side > 0 ? QSize(side, side) : renderer.defaultSize();
  if (logical.isEmpty()) return Fail("the picture has no usable size", source);
  const QSize size(Cover(logical.width(), ratio), Cover(logical.height(), ratio));
  if (size.width() > kMaxSide || size.height() > kMaxSide) return Fail("the picture has no usable size", source);

  QImage drawing(size, QImage::Format_ARGB32_Premultiplied);
  drawing.fill(Qt::transparent);
  {
    QPainter painter(&drawing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(logical) * ratio));
  }

  if (target.endsWith(QStringLiteral(".png"))) return WritePng(drawing, target);

  const QByteArray bytes = korvena::EncodePicture(drawing);
  QFile file(target);
  if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(bytes) != bytes.size() || !file.flush()) {
    file.remove();
    return Fail("cannot write", target + QStringLiteral(" (") + file.errorString() + QStringLiteral(")"));
  }
  file.close();
  QImage back;
  if (file.open(QIODevice::ReadOnly)) back = korvena::DecodePicture(file.readAll());
  file.close();
  if (back != drawing) {
    file.remove();
    return Fail("the file does not give back the drawing pixel for pixel", target);
  }
  return 0;
}
