#include "engine/calculation.h"

#include <cmath>

#include "engine/input_check.h"
#include "engine/text.h"

namespace korvena {

DesignCalculation::DesignCalculation(MainFormState& state, CalculationHost& host)
    : state_(state), host_(host) {}

void DesignCalculation::OnCalculate() {
  host_.ReadWindow();
  PrepareCalculation();
  outcome_ = CalculationOutcome::Designed;
  if (const std::string refusal = RefusedInputMessage(input_); !refusal.empty()) {
    EndWithoutResults(CalculationOutcome::InputRefused, refusal);
    return;
  }
  // A core chosen by hand; the automatic selection never takes such a core.
  if (input_.autoCoreSelection == 0) {
    if (const char* key = BadCoreNumber(input_.core)) {
      EndWithoutResults(CalculationOutcome::CoreRefused, DamagedCoreMessage(input_.core.name, key));
      return;
    }
  }
  RunCalculationPass();
  FollowPasses();
}

void DesignCalculation::EndWithoutResults(CalculationOutcome outcome, const std::string& message) {
  outcome_ = outcome;
  DesignResult& r = result_;
  for (std::string* t : {&r.inductionText, &r.coreLossText, &r.overheatText, &r.windowFillText, &r.loadPowerText,
                         &r.skinDiameterText, &r.primaryTurnsText, &r.primaryWireText, &r.inductanceText,
                         &r.inductanceUnitText, &r.magnetisingCurrentText, &r.supplyCurrentText})
    t->clear();
  for (int k = 0; k < kOutputs; ++k) {
    for (auto* texts : {&r.outputTurnsText, &r.outputWireText, &r.outputVoltageMinText, &r.outputVoltageNomText,
                        &r.outputVoltageMaxText, &r.amplitudeMinText, &r.amplitudeNomText, &r.amplitudeMaxText,
                        &r.chokeText})
      (*texts)[k].clear();
  }
  r.temperatureClass.clear();
  BuildListTexts();
  host_.PassFinished();  // the tooltips follow the emptied lists
  host_.ShowRecord();
  if (!message.empty()) host_.Prompt().Message(message);
}

void DesignCalculation::PrepareCalculation() {
  MainFormState& s = state_;
  DesignInput& in = input_;
  in.topology = s.topology;
  in.supplyKind = s.supplyKind;
  in.controllerKind = s.controllerKind;
  in.stabilization = s.stabilization;
  in.forcedCooling = s.forcedCooling;
  in.autoCoreSelection = s.autoCoreSelection;
  in.coreShape = s.coreShape;
  in.rectifierScheme = s.rectifierScheme;

  // The seventeen texts, in this order; the fields keep the point form.
  in.frequencyKHz = ParseNumberText(s.frequencyText);
  in.supplyMin = ParseNumberText(s.supplyText[0]);
  in.supplyNom = ParseNumberText(s.supplyText[1]);
  in.supplyMax = ParseNumberText(s.supplyText[2]);
  for (int k = 0; k < kOutputs; ++k) in.outputVoltage[k] = ParseNumberText(s.outputVoltageText[k]);
  for (int k = 0; k < kOutputs; ++k) in.outputPower[k] = ParseNumberText(s.outputPowerText[k]);
  in.primaryWireDiameter = ParseNumberText(s.wireDiameterText[0]);
  for (int k = 0; k < kOutputs; ++k) in.outputWireDiameter[k] = ParseNumberText(s.wireDiameterText[k + 1]);

  in.core = CurrentCore(s);

  // Starting values, once per calculation: further passes of the automatic
  // selection keep what an unused output has here.
  DesignResult& r = result_;
  for (int k = 0; k < kOutputs; ++k) {
    r.outputCurrent[k] = 0.0;
    r.outputTurns[k] = 0.0;
    r.outputVoltageNom[k] = 0.0;
    r.outputRequiredArea[k] = 0.0;
    r.outputCopperArea[k] = 0.0;
    r.outputFactor[k] = 1.0;
    r.outputStrands[k] = 1;
    r.outputTurnsText[k].clear();
    r.outputWireText[k].clear();
    r.outputVoltageMinText[k].clear();
    r.outputVoltageNomText[k].clear();
    r.outputVoltageMaxText[k].clear();
    r.amplitudeMinText[k].clear();
    r.amplitudeNomText[k].clear();
    r.amplitudeMaxText[k].clear();
    r.chokeText[k].clear();
  }
  r.primaryFactor = 1.0;
  r.selectionPass = 1;
  candidateTried_ = false;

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
}

}  // namespace korvena
