#include "app/sweep_plots_model.h"

#include <algorithm>
#include <cctype>

#include "base/translate.h"
#include "base/cp1251.h"
#include "engine/text.h"

namespace korvena {

PlotFileKind PlotFileKindOf(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return PlotFileKind::Unknown;
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == "png") return PlotFileKind::Png;
  if (ext == "svg") return PlotFileKind::Svg;
  if (ext == "csv") return PlotFileKind::Csv;
  return PlotFileKind::Unknown;
}

void SweepPlotsModel::Recalculate(const MainFormState& state, const DesignResult& carried,
                                  const CoreCatalogue* catalogue) {
  frequency_ = RunSweep(DefaultFrequencySweep(), state, carried, catalogue);
  cores_ = RunSweep(SweepRange{SweepKind::Cores}, state, carried, catalogue);
  hoverText_.clear();
}

std::string PointText(const SweepResult& sweep, const SweepPoint& p) {
  std::string text;
  switch (sweep.range.kind) {
    case SweepKind::Frequency: text = FormatFixed(p.x, 1) + TrCp("Plots", " кГц"); break;
    case SweepKind::SupplyNom: text = FormatFixed(p.x, 1) + TrCp("Plots", " В"); break;
    case SweepKind::OutputPower: text = FormatFixed(p.x, 1) + TrCp("Plots", " Вт"); break;
    case SweepKind::Cores:
      text = SubstituteArgs(TrCp("Plots", "%1, Ve = %2 см3"), {p.coreName, FormatFixed(p.x, 3)});
      break;
  }
  if (!p.designed) return text + SubstituteArgs(TrCp("Plots", ": нет расчёта: %1"), {p.reason});
  text += SubstituteArgs(TrCp("Plots", ": потери %1 Вт, Bmax %2 Тл, витков %3, заполнение окна %4, перегрев %5"),
                         {FormatFixed(p.coreLoss, 3), FormatFixed(p.inductionMax, 3), FormatFixed(p.primaryTurns, 0),
                          FormatFixed(p.windowFill, 3), p.temperatureClass});
  if (sweep.range.kind != SweepKind::Cores) text += ", "_cp + p.coreName;
  if (p.extrapolated) text += TrCp("Plots", " (за пределами таблиц потерь: экстраполяция)");
  return text;
}

std::string SweepPlotsModel::HoverText(PlotTab t, int index) const {
  const SweepResult& s = sweep(t);
  if (index < 0) return TrCp("Plots", "Текущий расчёт: ") + PointText(s, s.current);
  if (static_cast<std::size_t>(index) >= s.points.size()) return {};
  return PointText(s, s.points[static_cast<std::size_t>(index)]);
}

}  // namespace korvena
