#include "engine/core_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/materials.h"
#include "engine/text.h"

namespace korvena {
namespace {

// The last column and the last row that still have a successor.
constexpr int kLastFrequencyPair = 3;
constexpr int kLastInductionPair = 2;

// trunc(log2(ratio)), at least 0, and at most `last` so that the pair
// (index, index + 1) stays inside the table. Beyond the table the indexes stay
// on the last pair and the caller measures the position from its lower member,
// so the power law of the last interval simply continues (extrapolation).
// A ratio whose logarithm is undefined or not finite never reaches an int cast.
int OctaveIndex(double ratio, int last) {
  const double octave = std::trunc(std::log(ratio) / std::log(2.0));
  if (!(octave > 0)) return 0;  // below the table, or no logarithm at all
  if (octave >= last) return last;
  return static_cast<int>(octave);
}

// Loss of row r at frequency f (kHz, at least 25), interpolated in the column
// pair (column, column + 1).
double RowValue(const LossTable& t, int row, int column, double f) {
  const double x = f / (25.0 * std::ldexp(1.0, column));
  const double a = std::log(t[row][column + 1] / t[row][column]) / std::log(2.0);
  return t[row][column] * std::pow(x, a);
}

void ChooseTemperatureClass(double pv, std::string& text) {
  if (pv > 387) text = "> 55";
  else if (pv >= 360) text = "50 - 55";
  else if (pv >= 338) text = "45 - 50";
  else if (pv >= 320) text = "40 - 45";
  else if (pv >= 300) text = "35 - 40";
  else if (pv >= 270) text = "30 - 35";
  else if (pv >= 235) text = "25 - 30";
  else if (pv > 0) text = "< 25";
  else if (pv == 0) text = "?  ";
  // Negative or not a number: the class stays as it was.
}

void Evaluate(const Material& m, CoreModelMode mode, const DesignInput& input, DesignResult& r) {
  // Below 25 kHz (an empty field reads as 0) the model works at 25 kHz; the
  // rest of the calculation keeps the frequency as typed.
  const double f = std::fmax(input.frequencyKHz, 25.0);
  const int column = OctaveIndex(f / 24.999999999999, kLastFrequencyPair);
  const LossTable& t = *m.losses;

  if (mode == InductionForLoss) {
    const double target = r.specificLoss;
    const int lo = (f < m.lowEdge) ? 2 : (f < m.highEdge) ? 1 : 0;
    const double pLo = RowValue(t, lo, column, f);
    const double pHi = RowValue(t, lo + 1, column, f);
    const double b = std::log(pHi / pLo) / std::log(2.0);
    double induction = (0.05 * std::ldexp(1.0, lo)) * std::pow(target / pLo, 1 / b);
    if (induction > m.ceiling) induction = m.ceiling;
    r.induction = induction;
    r.inductionText = FormatFixed(induction, 3);
  } else if (mode == LossAtInduction) {
    const double induction = r.induction;
    const int row = OctaveIndex(induction / 0.049999999999999, kLastInductionPair);
    const double pN = RowValue(t, row, column, f);
    const double pN1 = RowValue(t, row + 1, column, f);
    const double b = std::log(pN1 / pN) / std::log(2.0);
    const double y = induction / (0.05 * std::ldexp(1.0, row));
    const double pv = pN * std::pow(y, b);
    r.specificLoss = pv;
    r.coreLoss = pv / 1000 * input.core.Ve;
    r.coreLossText = FormatFixed(r.coreLoss, 3);
    ChooseTemperatureClass(pv, r.temperatureClass);
  }
}

// The registry's materials in the order the model runs them.
const std::vector<const Material*>& ModelOrder() {
  static const std::vector<const Material*> kOrder = [] {
    std::vector<const Material*> order;
    for (const Material& m : Materials()) order.push_back(&m);
    std::sort(order.begin(), order.end(),
              [](const Material* a, const Material* b) { return a->modelOrder < b->modelOrder; });
    return order;
  }();
  return kOrder;
}

}  // namespace

bool IsKnownMaterial(std::string_view material) {
  for (const Material& m : Materials())
    if (material.find(m.name) != std::string_view::npos) return true;
  return false;
}

void EvaluateCoreModel(CoreModelMode mode, const DesignInput& input, DesignResult& result) {
  bool known = false;
  for (const Material* m : ModelOrder()) {
    // A substring test: every name found runs, the last one found wins.
    if (input.core.material.find(m->name) == std::string::npos) continue;
    known = true;
    Evaluate(*m, mode, input, result);
  }
  if (!known && mode == LossAtInduction) ChooseTemperatureClass(result.specificLoss, result.temperatureClass);
}

}  // namespace korvena
