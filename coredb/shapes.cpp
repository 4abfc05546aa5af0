#include "coredb/shapes.h"

namespace korvena {

const std::array<ShapeInfo, 6>& Shapes() {
  //                                          A     B     C     D      H      h      I
  static const std::array<ShapeInfo, 6> kShapes = {{
      {ShapeE, "E", true, EGeometry, {true, true, true, true, true, true, false}, "photo-e", "drawing-e"},
      {ShapeEI, "EI", true, EIGeometry, {true, true, true, true, true, true, true}, "photo-ei", "drawing-ei"},
      {ShapeER, "ER", true, RoundLegGeometry, {true, true, true, true, true, true, false}, "photo-er-etd",
       "drawing-er-etd"},
      {ShapeETD, "ETD", true, RoundLegGeometry, {true, true, true, true, true, true, false}, "photo-er-etd",
       "drawing-er-etd"},
      {ShapeR, "R", true, RingGeometry, {true, true, true, false, false, false, false}, "photo-r", "drawing-r"},
      // No formula: an RM core's data is typed, and its name carries no prefix.
      {ShapeRM, "RM", false, nullptr, {}, "photo-rm", nullptr},
  }};
  return kShapes;
}

const ShapeInfo* FindShape(int shape) {
  for (const ShapeInfo& s : Shapes())
    if (s.id == shape) return &s;
  return nullptr;
}

}  // namespace korvena
