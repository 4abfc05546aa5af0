// Dialog layouts are given in dialog units of an 8-point dialog font; this maps
// them to pixels from the font's base units, as the Windows dialog manager does:
// x px = du x average char width / 4, y px = du x char height / 8, rounded.
#pragma once

#include <QFont>
#include <QRect>

namespace korvena {

class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  // The units of Korvena's dialog font.
  static const DialogUnits& Standard();
  // The dialog font: a condensed sans-serif at 11 px, whose base units are the
  // classic 6 x 13 of an 8-point dialog font at 96 DPI.
  static QFont DialogFont();

  int X(int du) const;
  int Y(int du) const;
  // A control at (x, y) of size w x h, all in dialog units.
  QRect Rect(int x, int y, int w, int h) const;
  int baseX() const { return baseX_; }
  int baseY() const { return baseY_; }

 private:
  int baseX_;
  int baseY_;
};

}  // namespace korvena
