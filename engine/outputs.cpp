// The secondaries: turns, wire, output voltages, amplitudes and chokes of the
// four outputs.
#include <cmath>

#include "engine/calculation.h"
#include "engine/text.h"

namespace korvena {

void CalculateOutputs(const DesignInput& in, DesignResult& r, PassTexts texts) {
  const bool made = texts == PassTexts::Made;
  const double np = r.primaryTurns;
  const bool stabilised = in.stabilization == 1;

  for (int k = 0; k < kOutputs; ++k) {
    const double v = in.outputVoltage[k];
    if (v == 0) continue;  // not in use: starting values and empty texts
    const double vd = r.rectifierDrop[k];
    const double current = in.outputPower[k] / v;
    r.outputCurrent[k] = current;
    const double s = v + vd;

    double n;
    if (!stabilised) {
      n = RoundOutputTurns(0.5 * s / r.dutyWork * np / r.primaryNom);
    } else if (k == 0) {
      // The regulated output sizes for minimum supply, then fixes the duty
      // cycles that give exactly its voltage with the rounded turns.
      n = RoundOutputTurns(0.5 * s / r.dutyWork * np / r.primaryMin);
      r.dutyAtMin = 0.5 * s * np / (r.primaryMin * n);
      r.dutyWork = 0.5 * s * np / (r.primaryNom * n);
    } else {
      n = RoundOutputTurns(0.5 * s / r.dutyAtMin * np / r.primaryMin);
    }
    r.outputTurns[k] = n;

    const double duty = r.dutyWork;
    auto outputVoltage = [&](double u) { return 2 * duty * (u * n / np) - vd; };
    const double vNom = outputVoltage(r.primaryNom);
    r.outputVoltageNom[k] = vNom;
    if (made) {
      r.outputVoltageNomText[k] = FormatFixed(vNom, 1);
      if (!stabilised) {
        r.outputVoltageMinText[k] = FormatFixed(outputVoltage(r.primaryMin), 1);
        r.outputVoltageMaxText[k] = FormatFixed(outputVoltage(r.primaryMax), 1);
      }

      r.amplitudeMinText[k] = FormatFixed(r.primaryMin / np * n, 1);
      r.amplitudeNomText[k] = FormatFixed(r.primaryNom / np * n, 1);
      r.amplitudeMaxText[k] = FormatFixed(r.primaryMax / np * n, 1);

      // µH; the frequency as typed, not the model's clamped one.
      r.chokeText[k] = FormatFixed((vd + vNom) * 1000 * (0.5 - duty) / in.frequencyKHz / current * 5.0, 2);
    }

    const double d = in.outputWireDiameter[k];
    double windingCurrent = 0;
    double halves = 0;  // winding halves of N turns in the window
    bool known = true;
    switch (in.rectifierScheme[k]) {
      case UnipolarCenterTap:
        if (made) r.outputTurnsText[k] = TurnsPairText(n);
        windingCurrent = 0.5 * current * std::sqrt(2 * duty + 1);
        r.outputFactor[k] = std::sqrt((2 * duty + 1) / (2 * duty));
        halves = 2;
        break;
      case BipolarCenterTap:
        if (made) r.outputTurnsText[k] = TurnsPairText(n);
        windingCurrent = 0.5 * current * std::sqrt(2 * duty);
        halves = 2;
        break;
      case Bridge:
        if (made) r.outputTurnsText[k] = FormatFixed(n, 0);
        windingCurrent = current * std::sqrt(2 * duty);
        halves = 1;
        break;
      default:
        // No rectifier chosen: no turns text, wire or copper for this output.
        known = false;
        break;
    }
    if (known) {
      r.outputRequiredArea[k] = windingCurrent / r.currentDensity;
      r.outputStrands[k] = StrandCount(r.outputRequiredArea[k], r.strandArea[k + 1]);
      // The whole cross-section of the wire, whatever the skin effect.
      r.outputCopperArea[k] = halves * n * r.outputStrands[k] * kWirePi * (d * d) / 4;
    }
    if (made) r.outputWireText[k] = FormatFixed(d, 2) + " x " + FormatInt(r.outputStrands[k]);
  }
}

}  // namespace korvena
