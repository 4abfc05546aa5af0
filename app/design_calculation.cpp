#include "app/design_calculation.h"

#include <utility>

#include "base/messages.h"
#include "engine/text.h"

namespace korvena {
namespace {

// The box of one design warning.
std::string WarningText(const DesignWarning& w) {
  switch (w.code) {
    case DesignWarningCode::Overheat: return MessageText(Msg::Overheat);
    case DesignWarningCode::Overload: return MessageText(Msg::Overload);
    case DesignWarningCode::WindowFill: break;
  }
  static constexpr Msg kOutputWire[kOutputs] = {Msg::OutputWire1NotOptimal, Msg::OutputWire2NotOptimal,
                                                 Msg::OutputWire3NotOptimal, Msg::OutputWire4NotOptimal};
  std::string text = MessageText(Msg::WindowFillHead);
  if (w.primaryWire) text += MessageText(Msg::PrimaryWireNotOptimal);
  for (int k = 0; k < kOutputs; ++k)
    if (w.outputWire[k]) text += MessageText(kOutputWire[k]);
  text += MessageText(Msg::WindowFillTail);
  return text;
}

}  // namespace

DesignInput ReadDesignInput(MainFormState& s) {
  DesignInput in;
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
  return in;
}

DesignCalculation::DesignCalculation(MainFormState& state, CalculationHost& host) : state_(state), host_(host) {}

void DesignCalculation::OnCalculate() {
  host_.ReadWindow();
  input_ = ReadDesignInput(state_);
  result_ = PrepareDesign(input_, CarriedFrom(result_));
  searches_.clear();
  RunPass();

  // Up to two searches, each followed by a pass: the second search starts
  // from the core the first one took.
  if (input_.autoCoreSelection != 0) {
    for (int search = 0; search < 2; ++search)
      if (!AutoSelectCore()) return;  // catalogue not loaded: no refresh, no warnings
    // Without any entry tried (an empty list in both searches) there is no
    // candidate to call too small.
    bool tried = false;
    for (const CoreSearch& s : searches_) tried = tried || !s.passes.empty();
    if (tried && result_.loadPower > result_.candidateCapacity) host_.Prompt().Message(MessageText(Msg::BiggerCore));
  }
  ShowDesignWarnings();
}

void DesignCalculation::RunPass() {
  host_.SetCoreNameStatic(input_.core.name);
  RunDesignPass(input_, result_);
  host_.PassFinished();
}

void DesignCalculation::TakeCore(const CoreData& core) {
  SetCurrentCore(state_, core);
  input_.core = core;
  input_.core.shape = input_.coreShape;
}

bool DesignCalculation::AutoSelectCore() {
  CoreSource* cores = host_.Cores();
  if (cores == nullptr) return false;
  if (!cores->Open(input_.coreShape)) {
    cores->Close();
    return false;
  }
  const std::vector<CoreData>& entries = cores->Entries();
  CoreSearch search = SearchCores(input_, entries, result_);
  if (search.taken >= 0) {
    TakeCore(entries[static_cast<std::size_t>(search.taken)]);
    cores->Take(search.taken);
    // The window follows the search: it shows the core taken with the
    // results as they stood when that entry came up, and repaints the core
    // picture. Nothing else reaches the screen until the next pass is shown.
    std::swap(result_.inductionText, search.inductionTextBeforeTaken);
    host_.ShowRecord();
    std::swap(result_.inductionText, search.inductionTextBeforeTaken);
    host_.RepaintCorePicture();
  }
  searches_.push_back(std::move(search));
  cores->Close();
  RunPass();
  return true;
}

void DesignCalculation::ShowDesignWarnings() {
  host_.ShowRecord();
  UserPrompt& prompt = host_.Prompt();
  for (const DesignWarning& w : DesignWarnings(input_, result_)) prompt.Message(WarningText(w));
}

}  // namespace korvena
