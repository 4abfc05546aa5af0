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
  DialogUnits(int baseX, int baseY) : baseX_(baseX), baseY_(baseY) {}
  // The units the layouts are drawn in: the classic 6 x 13 base units of an
  // 8-point dialog font at 96 DPI, which the pixel sizes of the pictures match.
  static const DialogUnits& Standard();
  // The dialog font: a condensed sans-serif at 10 px. Its Cyrillic is about as
  // wide as the 8-point dialog font's, so the Russian texts fit the rectangles
  // drawn for that font; at 11 px several labels and radio texts are clipped.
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
