// The charts of a sweep (Qt Charts), shared by the window "Графики" and
// korvena-calc --plot, so both draw the same plot.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/sweep.h"

class QChart;
class QPainter;
class QRectF;

namespace korvena {

// Called with the index of the point under the mouse (-1: the window's own
// design), or with -2 when the mouse leaves a point.
using PointHover = std::function<void(int index)>;

// A frequency, supply or output power sweep: core loss (W) and maximum
// induction (T), the overheat classes of the points as coloured bands, the
// window's design marked; extrapolated stretches dashed, gaps left open.
QChart* MakeLossChart(const SweepResult& sweep, const PointHover& hover = {});
// Primary turns against the swept value, as steps.
QChart* MakeTurnsChart(const SweepResult& sweep, const PointHover& hover = {});
// A core sweep: core loss and window fill against the core volume; the core
// the automatic selection takes marked; each point's core name in its tooltip.
QChart* MakeCoresChart(const SweepResult& sweep, const PointHover& hover = {});

// The charts of a sweep, top to bottom.
std::vector<QChart*> MakeSweepCharts(const SweepResult& sweep);

// Deletes a chart with its series and axes at once: the chart alone would
// leave them to deleteLater, which no event loop may ever run.
void DeleteChart(QChart* chart);

// Draws `charts` one under the other into `painter` over `area`.
void PaintCharts(const std::vector<QChart*>& charts, QPainter& painter, const QRectF& area);

// Writes the charts as a PNG or SVG file (by the extension). Needs a
// QApplication. Returns false with `error` set when the file cannot be written.
bool WriteChartsFile(const std::vector<QChart*>& charts, const std::string& path, std::string& error);

// korvena-calc --plot: the sweep's charts into a file, without a display
// (starts an offscreen QApplication when none runs).
bool WriteSweepPlot(const SweepResult& sweep, const std::string& path, std::string& error);

}  // namespace korvena
