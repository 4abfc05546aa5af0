// The automatic core selection's search over a list of cores, and the design
// warnings.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/calculation.h"
#include "engine/input_check.h"

namespace korvena {
namespace {

// The working induction of one material at the input's frequency, as the
// ferrite model gives it for the target loss.
// A material the model does not know is remembered too, so each material
// text is matched against the registry once per search, not once per entry.
struct WorkingInduction {
  std::string_view material;  // in the list searched
  bool known;
  double induction;
  std::string inductionText;
};

}  // namespace

CoreSearch SearchCores(const DesignInput& in, std::span<const CoreData> cores, DesignResult& r, PassTexts texts) {
  const bool made = texts == PassTexts::Made;
  CoreSearch search;
  search.passes.reserve(cores.size());
  // The induction for the target loss depends on the material and the
  // frequency alone, so each material is evaluated once per search. A
  // material the model does not know leaves the induction as it was.
  std::vector<WorkingInduction> seen;
  seen.reserve(4);  // a shape's list rarely holds more materials
  std::size_t last = 0;  // the entry of `seen` the previous core used
  const double dutyRoot = std::sqrt(2 * r.dutyWork);
  DesignInput candidate = in;
  for (std::size_t i = 0; i < cores.size(); ++i) {
    const CoreData& core = cores[i];
    // A record whose numbers cannot carry a design is never tried.
    if (BadCoreNumber(core) != nullptr) continue;
    if (made) search.inductionTextBeforeTaken = r.inductionText;
    r.specificLoss = kTargetLoss;
    // Neighbours in a list mostly share their material: the last one first.
    const WorkingInduction* found = last < seen.size() && seen[last].material == core.material ? &seen[last] : nullptr;
    for (std::size_t k = 0; found == nullptr && k < seen.size(); ++k)
      if (seen[k].material == core.material) found = &seen[k];
    if (found == nullptr) {
      if (IsKnownMaterial(core.material)) {
        candidate.core.material = core.material;
        EvaluateCoreModel(InductionForLoss, candidate, r, texts);
        seen.push_back({core.material, true, r.induction, made ? r.inductionText : std::string()});
      } else {
        seen.push_back({core.material, false, 0, std::string()});
      }
      found = &seen.back();
    }
    last = static_cast<std::size_t>(found - seen.data());
    if (found->known) {
      r.induction = found->induction;
      if (made) r.inductionText = found->inductionText;
    }
    // No ring minimum for the candidate.
    const double turns = PrimaryTurnsAt(r.primaryMax, in.frequencyKHz, r.induction, core.Ae);
    // Unlike the overall power, the core loss is not subtracted.
    r.candidateCapacity = (r.primaryNom / turns) * core.An * r.currentDensity * kWindowCopperShare *
                          dutyRoot / r.overallPowerRatio;
    search.passes.push_back({static_cast<int>(i), r.candidateCapacity});
    search.taken = static_cast<int>(i);
    // The list order, not the size: the first entry that passes the load
    // stays; without one the last entry stays.
    if (r.candidateCapacity > r.loadPower) break;
  }
  return search;
}

std::vector<DesignWarning> DesignWarnings(const DesignInput& in, const DesignResult& r) {
  std::vector<DesignWarning> warnings;
  if (r.specificLoss > 360) warnings.push_back({DesignWarningCode::Overheat});
  if (r.loadPower > r.overallPower) warnings.push_back({DesignWarningCode::Overload});
  if (r.windowFill > 0.3) {
    // A wire is not optimal when its strands together carry more than 1.2
    // times the copper area the winding needs.
    DesignWarning fill{DesignWarningCode::WindowFill};
    fill.primaryWire = r.primaryStrands * r.strandArea[0] > 1.2 * r.primaryRequiredArea;
    for (int k = 0; k < kOutputs; ++k) {
      const bool calculated = in.outputVoltage[k] != 0;
      fill.outputWire[k] = calculated && r.outputStrands[k] * r.strandArea[k + 1] > 1.2 * r.outputRequiredArea[k];
    }
    warnings.push_back(fill);
  }
  return warnings;
}

}  // namespace korvena
