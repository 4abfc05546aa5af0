#include "coredb/geometry.h"

#include "coredb/shapes.h"
#include "engine/design.h"
#include "engine/text.h"

namespace korvena {
namespace {
constexpr double kPi = 3.141592653589793;
}  // namespace

// Each formula keeps its own grouping: the stored texts are rounded to a few
// decimals and a regrouped sum can land on the other side of a half.

CoreGeometry EGeometry(const CoreDimensions& d) {
  const double A = d.A, B = d.B, C = d.C, D = d.D, H = d.H, h = d.h;
  CoreGeometry g;
  g.Ae = D * C;
  g.An = ((B - D) * h) * 0.8;
  g.le = ((((B - D) + (A - B) * 0.5) + 0.5 * D) + h * 4) + (H - h);
  g.Ve = ((H - h) * (C * (2 * A)) + ((((A - B) * C) * h) * 2 + (h * (D * C)) * 2)) / 1000;
  return g;
}

CoreGeometry EIGeometry(const CoreDimensions& d) {
  const double A = d.A, B = d.B, C = d.C, D = d.D, H = d.H, h = d.h, I = d.I;
  CoreGeometry g;
  g.Ae = C * D;
  g.An = (((B - D) * h) * 0.5) * 0.8;
  g.le = 0.5 * ((H - h) + I) + (h * 2 + (((B - D) + (A - B) * 0.5) + D * 0.5));
  g.Ve = ((H - h) * (C * (2 * A)) + ((((A - B) * h) * C) + h * (C * D))) / 1000;
  return g;
}

CoreGeometry RoundLegGeometry(const CoreDimensions& d) {
  const double A = d.A, B = d.B, C = d.C, D = d.D, H = d.H, h = d.h;
  CoreGeometry g;
  g.Ae = ((D * D) * 0.25) * kPi;
  g.An = ((B - D) * h) * 0.8;
  g.le = ((D * 0.5 + ((B - D) + (A - B) * 0.5)) + 4 * h) + (H - h);
  g.Ve = (((((A - B) * C) * h) * 2 + (h * g.Ae) * 2) + (H - h) * (C * (2 * A))) / 1000;
  return g;
}

CoreGeometry RingGeometry(const CoreDimensions& d) {
  const double A = d.A, B = d.B, C = d.C;
  CoreGeometry g;
  g.Ae = ((A - B) * C) * 0.5;
  g.An = (((B * kPi) * B) * 0.25) * 0.7;
  g.le = (0.5 * (B + A)) * kPi;
  g.Ve = C * (kPi * ((A * A - B * B) / 4000));
  return g;
}

CoreGeometry ComputeCoreGeometry(int shape, const CoreDimensions& d) {
  const ShapeInfo* info = FindShape(shape);
  if (info == nullptr || info->formula == nullptr) return {};
  return info->formula(d);
}

CoreGeometryTexts FormatCoreGeometry(const CoreGeometry& g) {
  return {FormatFixed(g.Ae, 2), FormatFixed(g.An, 2), FormatFixed(g.le, 1), FormatFixed(g.Ve, 3)};
}

}  // namespace korvena
