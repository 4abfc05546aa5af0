#include "engine/core_model.h"

#include <array>
#include <cmath>

#include "engine/text.h"

namespace korvena {
namespace {

// Specific loss in mW/cm³; row r at 0.05 x 2^r T, column c at 25 x 2^c kHz.
using LossTable = std::array<std::array<double, 5>, 4>;

// "Россия" and N27 share one table. At 200 and 400 kHz the 0.4 T row repeats
// the 0.2 T row.
constexpr LossTable kN27Loss = {{
    {5.66, 13.31, 33.15, 78, 266.4},
    {31.5, 74, 186.4, 480, 1360.8},
    {149.7, 356, 885, 2311, 8039.5},
    {578.2, 1408.8, 3540, 2311, 8039.5},
}};

constexpr LossTable kN87Loss = {{
    {2.2, 7.22, 16.48, 35, 143.8},
    {14, 40, 93.97, 205, 1001.5},
    {94.57, 213.44, 525.6, 1310, 4605.4},
    {405.5, 1000.1, 2700, 6730, 23658},
}};

struct Material {
  const LossTable* table;
  double ceiling;   // T, induction limit when sizing for a loss
  double lowEdge;   // kHz: below it the pair 0.2/0.4 T is used
  double highEdge;  // kHz: below it 0.1/0.2 T, from it on 0.05/0.1 T
};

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
  const LossTable& t = *m.table;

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

struct Named {
  std::string name;
  Material material;
};

const Named (&Materials())[3] {
  static const Named kMaterials[] = {
      {"Россия"_cp, {&kN27Loss, 0.2, 50, 120}},
      {"N27", {&kN27Loss, 0.3, 50, 120}},
      {"N87", {&kN87Loss, 0.3, 100, 200}},
  };
  return kMaterials;
}

}  // namespace

bool IsKnownMaterial(std::string_view material) {
  for (const Named& n : Materials())
    if (material.find(n.name) != std::string_view::npos) return true;
  return false;
}

void EvaluateCoreModel(CoreModelMode mode, const DesignInput& input, DesignResult& result) {
  bool known = false;
  for (const Named& n : Materials()) {
    // A substring test: every name found runs, the last one found wins.
    if (input.core.material.find(n.name) == std::string::npos) continue;
    known = true;
    Evaluate(n.material, mode, input, result);
  }
  if (!known && mode == LossAtInduction) ChooseTemperatureClass(result.specificLoss, result.temperatureClass);
}

}  // namespace korvena
