#include "engine/winding.h"

#include <cmath>

#include "base/translate.h"
#include "engine/text.h"

namespace korvena {

double RoundOutputTurns(double x) {
  const double whole = std::trunc(x);
  return (whole < x) ? whole + 1 : whole;
}

std::string TurnsPairText(double n) { return FormatFixed(n, 0) + " + " + FormatFixed(n, 0); }

int StrandCount(double requiredArea, double strandArea) {
  if (strandArea < requiredArea) {
    // A zero or tiny strand makes the quotient infinite or too big for an
    // int; TruncToInt then gives 0 strands instead of an undefined cast.
    return TruncToInt(requiredArea / strandArea + 1);
  }
  return 1;
}

double StrandConductingArea(double d, double skinDiameter, double skinDepth) {
  if (d > skinDiameter) return (d * skinDepth - skinDepth * skinDepth) * kWirePi;
  return d * d * 0.25 * kWirePi;
}

void FormatPrimaryInductance(double inductanceMH, std::string& text, std::string& unit) {
  // Russian units; a view translates them as units (context "Units").
  static const std::string kMicrohenry = Cp1251FromUtf8(QT_TRANSLATE_NOOP("Units", "мкГн"));
  static const std::string kMillihenry = Cp1251FromUtf8(QT_TRANSLATE_NOOP("Units", "мГн"));
  if (inductanceMH < 0.1 || std::isnan(inductanceMH)) {
    text = FormatFixed(1000 * inductanceMH, 1);
    unit = kMicrohenry;
  } else {
    text = FormatFixed(inductanceMH, 3);
    unit = kMillihenry;
  }
}

}  // namespace korvena
