#include "qtsupport/dialog_units.h"

#include <QFontMetrics>

namespace korvena {
namespace {

// Windows' MulDiv: a x b / c rounded half away from zero.
int MulDiv(int a, int b, int c) {
  long long p = static_cast<long long>(a) * b;
  long long q = (p >= 0 ? p + c / 2 : p - c / 2) / c;
  return static_cast<int>(q);
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
  QFontMetrics fm(font);
  const int w = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  baseX_ = (w / 26 + 1) / 2;  // the average of 52 letters, rounded
  baseY_ = fm.height();
  if (baseX_ <= 0) baseX_ = 6;
  if (baseY_ <= 0) baseY_ = 13;
}

const DialogUnits& DialogUnits::Standard() {
  static const DialogUnits units(6, 13);
  return units;
}

QFont DialogUnits::DialogFont() {
  QFont font(QStringLiteral("DejaVu Sans Condensed"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(10);
  return font;
}

int DialogUnits::X(int du) const { return MulDiv(du, baseX_, 4); }
int DialogUnits::Y(int du) const { return MulDiv(du, baseY_, 8); }

QRect DialogUnits::Rect(int x, int y, int w, int h) const { return QRect(X(x), Y(y), X(w), Y(h)); }

}  // namespace korvena
