// The whole transformer calculation, as "Рассчитать!" runs it.
#pragma once

#include "engine/core_source.h"
#include "engine/design.h"
#include "engine/prompt.h"

namespace korvena {

// What the calculation needs of the window it runs in.
class CalculationHost {
 public:
  virtual ~CalculationHost() = default;
  // Read the window: controls -> record (inputs and result texts).
  virtual void ReadWindow() = 0;
  // Show the record: record -> controls (inputs and result texts).
  virtual void ShowRecord() = 0;
  // Static 1047, written directly at the start of every pass.
  virtual void SetCoreNameStatic(const std::string& name) = 0;
  // Repaint the core shape picture (with erasing).
  virtual void RepaintCorePicture() = 0;
  virtual UserPrompt& Prompt() = 0;
  // The catalogue for the automatic selection; may be null (then it counts as
  // a catalogue that cannot be loaded, without a message).
  virtual CoreSource* Cores() = 0;
};

enum CoreModelMode : int { InductionForLoss = 0, LossAtInduction = 1 };

// The ferrite model: reads frequencyKHz, core material and Ve; reads/writes
// induction, specificLoss, coreLoss and their texts.
void EvaluateCoreModel(CoreModelMode mode, const DesignInput& input, DesignResult& result);

// Primary turns rounding: truncate; one more when N exceeds the truncated value
// by more than 5 %; N between 0 and 1 gives 1. No ring minimum here.
double RoundPrimaryTurns(double n);

class DesignCalculation {
 public:
  DesignCalculation(MainFormState& state, CalculationHost& host);

  // The whole command: read the window, parse, prepare, pass(es), selection,
  // show the record, warnings.
  void OnCalculate();

  // One pass for the current core (input().core).
  void RunCalculationPass();
  void CalculateOutputs();
  void AutoSelectCore();
  void ShowDesignWarnings();

  const DesignInput& input() const { return input_; }
  const DesignResult& result() const { return result_; }
  DesignResult& result() { return result_; }

 private:
  // Decides what follows a pass (automatic selection or warnings). Returns
  // false when the calculation must end at once (catalogue not loaded).
  void AfterPass();

  MainFormState& state_;
  CalculationHost& host_;
  DesignInput input_;
  DesignResult result_;
};

}  // namespace korvena
