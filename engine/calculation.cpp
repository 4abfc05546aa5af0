#include "engine/calculation.h"

#include <cmath>

#include "engine/text.h"

namespace korvena {

CarriedState CarriedFrom(const DesignResult& r) {
  CarriedState c;
  c.induction = r.induction;
  c.specificLoss = r.specificLoss;
  c.coreLoss = r.coreLoss;
  c.coreLossText = r.coreLossText;
  c.temperatureClass = r.temperatureClass;
  c.primaryMin = r.primaryMin;
  c.primaryNom = r.primaryNom;
  c.primaryMax = r.primaryMax;
  c.dutyMax = r.dutyMax;
  c.primaryRmsCurrent = r.primaryRmsCurrent;
  c.supplyCurrent = r.supplyCurrent;
  c.candidateCapacity = r.candidateCapacity;
  return c;
}

DesignResult PrepareDesign(const DesignInput& in, const CarriedState& carried) {
  DesignResult r;
  r.induction = carried.induction;
  r.specificLoss = carried.specificLoss;
  r.coreLoss = carried.coreLoss;
  r.coreLossText = carried.coreLossText;
  r.temperatureClass = carried.temperatureClass;
  r.primaryMin = carried.primaryMin;
  r.primaryNom = carried.primaryNom;
  r.primaryMax = carried.primaryMax;
  r.dutyMax = carried.dutyMax;
  r.primaryRmsCurrent = carried.primaryRmsCurrent;
  r.supplyCurrent = carried.supplyCurrent;
  r.candidateCapacity = carried.candidateCapacity;

  if (in.supplyKind == MainsSupply) {
    r.busMin = in.supplyMin * MAINS_TO_DC_FACTOR;
    r.busNom = in.supplyNom * MAINS_TO_DC_FACTOR;
    r.busMax = in.supplyMax * MAINS_TO_DC_FACTOR;
  } else {
    r.busMin = in.supplyMin;
    r.busNom = in.supplyNom;
    r.busMax = in.supplyMax;
  }
  r.currentDensity = (in.forcedCooling == 1) ? 8 : 5;
  for (int k = 0; k < kOutputs; ++k) r.rectifierDrop[k] = (in.rectifierScheme[k] == Bridge) ? 1.2 : 0.6;
  r.skinDepth = 2.0871 / std::sqrt(in.frequencyKHz);
  r.skinDiameter = 2 * r.skinDepth;
  r.primaryWireArea = (in.primaryWireDiameter * in.primaryWireDiameter) * kWirePi * 0.25;
  return r;
}

DesignResult CalculateDesign(const DesignInput& input, const CarriedState& carried) {
  DesignResult r = PrepareDesign(input, carried);
  RunDesignPass(input, r);
  return r;
}

}  // namespace korvena
