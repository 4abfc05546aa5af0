#include "app/sweep_plots_model.h"

#include <algorithm>
#include <cctype>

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
    case SweepKind::Frequency: text = FormatFixed(p.x, 1) + " кГц"_cp; break;
    case SweepKind::SupplyNom: text = FormatFixed(p.x, 1) + " В"_cp; break;
    case SweepKind::OutputPower: text = FormatFixed(p.x, 1) + " Вт"_cp; break;
    case SweepKind::Cores: text = p.coreName + ", Ve = "_cp + FormatFixed(p.x, 3) + " см3"_cp; break;
  }
  if (!p.designed) return text + ": нет расчёта: "_cp + p.reason;
  text += ": потери "_cp + FormatFixed(p.coreLoss, 3) + " Вт, Bmax "_cp + FormatFixed(p.inductionMax, 3) +
          " Тл, витков "_cp + FormatFixed(p.primaryTurns, 0) + ", заполнение окна "_cp + FormatFixed(p.windowFill, 3) +
          ", перегрев "_cp + p.temperatureClass;
  if (sweep.range.kind != SweepKind::Cores) text += ", "_cp + p.coreName;
  if (p.extrapolated) text += " (за пределами таблиц потерь: экстраполяция)"_cp;
  return text;
}

std::string SweepPlotsModel::HoverText(PlotTab t, int index) const {
  const SweepResult& s = sweep(t);
  if (index < 0) return "Текущий расчёт: "_cp + PointText(s, s.current);
  if (static_cast<std::size_t>(index) >= s.points.size()) return {};
  return PointText(s, s.points[static_cast<std::size_t>(index)]);
}

}  // namespace korvena
