// What follows each pass: the automatic core selection over the catalogue
// entries of the chosen shape, and the design warnings.
#include <cmath>

#include "engine/calculation.h"
#include "engine/input_check.h"
#include "engine/text.h"

namespace korvena {

void DesignCalculation::FollowPasses() {
  static const std::string kBiggerCore =
      "  Для заданной потребляемой мощности требуется сердечник больших\n"
      "размеров выбранной формы, чем те, что имеются в базе сердечников."_cp;
  for (;;) {
    if (input_.autoCoreSelection == 0) break;
    if (result_.selectionPass == 0) {
      // Without any entry tried (an empty list in both searches) there is no
      // candidate to call too small.
      if (candidateTried_ && result_.loadPower > result_.candidateCapacity) host_.Prompt().Message(kBiggerCore);
      break;
    }
    result_.selectionPass = (result_.selectionPass == 1) ? 2 : 0;
    if (!AutoSelectCore()) return;  // no catalogue or no usable core: no results, no warnings
  }
  ShowDesignWarnings();
}

void DesignCalculation::TakeCore(const CoreData& core) {
  SetCurrentCore(state_, core);
  input_.core = core;
  input_.core.shape = input_.coreShape;
}

bool DesignCalculation::AutoSelectCore() {
  CoreSource* cores = host_.Cores();
  if (cores == nullptr || !cores->Open(input_.coreShape)) {
    if (cores != nullptr) cores->Close();
    EndWithoutResults(CalculationOutcome::NoCatalogue, std::string());
    return false;
  }
  DesignResult& r = result_;
  // The list order, not the size: the first entry that passes the load stays.
  // The count is asked again after every entry.
  const int listed = cores->Count();
  bool taken = false;
  for (int i = 0, count = listed; i < count; ++i, count = cores->Count()) {
    const CoreData entry = cores->Entry(i);
    // A record whose numbers cannot carry a design is never taken.
    if (BadCoreNumber(entry) != nullptr) continue;
    TakeCore(entry);
    taken = true;
    host_.ShowRecord();  // the window follows the search
    host_.RepaintCorePicture();

    // No ring minimum for the candidate.
    const double turns = TurnsAtWorkingInduction();
    // Unlike the overall power, the core loss is not subtracted.
    r.candidateCapacity = (r.primaryNom / turns) * input_.core.An * r.currentDensity * kWindowCopperShare *
                          std::sqrt(2 * r.dutyWork) / r.overallPowerRatio;
    candidateTried_ = true;
    if (r.candidateCapacity > r.loadPower) break;
  }  // without a core big enough, the last one tried stays
  cores->Close();
  if (!taken) {
    // No design on a core that is not in the catalogue's family.
    EndWithoutResults(CalculationOutcome::NoCoreOfShape, NoCoreOfShapeMessage(listed));
    return false;
  }
  RunCalculationPass();
  return true;
}

void DesignCalculation::ShowDesignWarnings() {
  static const std::string kOverheat = "Ожидаемый перегрев сердечника более 50 градусов.\nСнизте частоту!"_cp;
  static const std::string kOverload =
      "Потребляемая мощность больше габаритной мощности.\nПроверьте размещаемость обмоток."_cp;
  static const std::string kFillHead = "Заполнение окна сердечника слишком велико.\n\n"_cp;
  static const std::string kPrimaryWire = "Диаметр провода первичной обмотки не оптимален.\n\n"_cp;
  static const std::string kOutputWire[kOutputs] = {
      "Диаметр провода вторичной обмотки 1 не оптимален.\n"_cp,
      "Диаметр провода вторичной обмотки 2 не оптимален.\n"_cp,
      "Диаметр провода вторичной обмотки 3 не оптимален.\n"_cp,
      "Диаметр провода вторичной обмотки 4 не оптимален.\n"_cp,
  };
  static const std::string kFillTail = "\nПод указанный диаметр провода вручную подберите сердечник большего размера."_cp;

  host_.ShowRecord();
  const DesignResult& r = result_;
  UserPrompt& prompt = host_.Prompt();
  if (r.specificLoss > 360) prompt.Message(kOverheat);
  if (r.loadPower > r.overallPower) prompt.Message(kOverload);
  if (r.windowFill > 0.3) {
    // A wire is not optimal when its strands together carry more than 1.2
    // times the copper area the winding needs.
    std::string text = kFillHead;
    if (r.primaryStrands * r.strandArea[0] > 1.2 * r.primaryRequiredArea) text += kPrimaryWire;
    for (int k = 0; k < kOutputs; ++k) {
      const bool calculated = input_.outputVoltage[k] != 0;
      if (calculated && r.outputStrands[k] * r.strandArea[k + 1] > 1.2 * r.outputRequiredArea[k])
        text += kOutputWire[k];
    }
    text += kFillTail;
    prompt.Message(text);
  }
}

}  // namespace korvena
