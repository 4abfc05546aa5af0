// The plots: a 400-point frequency sweep of the default design over the
// shipped catalogue, and the window "Графики" from its command to its charts
// on screen.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QtCharts/QChartView>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/main_window_model.h"
#include "app/sweep.h"
#include "bench_support.h"
#include "ui/app.h"
#include "ui/main_window.h"
#include "ui/plots_window.h"

namespace korvena::bench {
namespace {

constexpr double kSweepTargetSeconds = 2e-3;
constexpr double kWindowTargetSeconds = 0.150;
constexpr int kSweepPoints = 400;

// A folder with a copy of the shipped catalogue.
struct ShippedFolder {
  TempFolder dir;
  bool ok = false;
  ShippedFolder() {
    std::string bytes;
    ok = dir.ok() && ReadBytes(std::string(KORVENA_SOURCE_DIR) + "/data/BaseCores.txt", bytes) &&
         WriteBytes(dir.File("BaseCores.txt"), bytes);
  }
};

void Sweep(benchmark::State& state, bool automatic, int threads) {
  ShippedFolder folder;
  CountingPrompt prompt;
  HeadlessMainWindowView view;
  MainWindowModel model(prompt, view, folder.dir.File("Korvena.ini"), folder.dir.File("BaseCores.txt"));
  model.state().autoCoreSelection = automatic ? 1 : 0;
  model.state().coreMaterial = "Россия"_cp;
  model.ShowRecord();
  model.OnCalculate();
  CoreCatalogue catalogue(folder.dir.File("BaseCores.txt"));
  if (!folder.ok || !catalogue.LoadCatalogue(prompt)) {
    state.SkipWithError("no catalogue");
    return;
  }
  const SweepRange range{SweepKind::Frequency, 0, 10, 400, kSweepPoints, true};
  // The figure counts only if every point is a design.
  const SweepResult first = RunSweep(range, model.state(), model.result(), &catalogue, threads);
  int designed = 0;
  for (const SweepPoint& p : first.points) designed += p.designed ? 1 : 0;
  if (first.points.size() != kSweepPoints || designed != kSweepPoints) {
    state.SkipWithError("the sweep did not design every point");
    return;
  }
  for (auto _ : state) {
    SweepResult sweep = RunSweep(range, model.state(), model.result(), &catalogue, threads);
    benchmark::DoNotOptimize(sweep.points.back().coreLoss);
  }
}
// As the window and korvena-calc run it: on as many threads as the machine
// runs at once, so the figure is the time the user waits (wall clock), and the
// CPU time beside it is the whole process's.
void BM_FrequencySweep400(benchmark::State& state) { Sweep(state, true, 0); }
void BM_FrequencySweep400CoreByHand(benchmark::State& state) { Sweep(state, false, 0); }
// The same on one thread: the cost of the calculation itself.
void BM_FrequencySweep400OneThread(benchmark::State& state) { Sweep(state, true, 1); }
BENCHMARK(BM_FrequencySweep400)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_FrequencySweep400CoreByHand)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_FrequencySweep400OneThread)->Unit(benchmark::kMillisecond);

// Notes the first paint of a chart in the plots window.
class ChartPainted : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->parent() != nullptr &&
        qobject_cast<QChartView*>(watched->parent()) != nullptr)
      painted = true;
    return false;
  }
};

void BM_PlotsWindowShown(benchmark::State& state) {
  ShippedFolder folder;
  if (!folder.ok) {
    state.SkipWithError("no catalogue");
    return;
  }
  CountingPrompt prompt;  // a box would wait for a click
  ChartPainted watch;
  qApp->installEventFilter(&watch);
  for (auto _ : state) {
    auto window = std::make_unique<CKorvenaDlg>(&prompt, folder.dir.File("Korvena.ini"), folder.dir.File("BaseCores.txt"));
    window->show();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    QAction* command = window->findChild<QAction*>(QStringLiteral("menuPlots"));
    watch.painted = false;
    QElapsedTimer clock;
    clock.start();
    command->trigger();
    while (!watch.painted && clock.elapsed() < 5000) QCoreApplication::processEvents();
    QCoreApplication::processEvents();  // the paint itself
    const double seconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
    if (!watch.painted || window->plots() == nullptr || !window->plots()->isVisible()) {
      state.SkipWithError("the plots were not shown");
      break;
    }
    state.SetIterationTime(seconds);
    window.reset();
    QCoreApplication::processEvents();
  }
  qApp->removeEventFilter(&watch);
}
BENCHMARK(BM_PlotsWindowShown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

std::vector<Row> Rows(const Results& results) {
  std::vector<Row> rows;
  Row sweep{"Frequency sweep, 400 points, default design, automatic selection over the shipped catalogue", "",
            "<= 2 ms", ""};
  if (!Missing(results, "BM_FrequencySweep400", sweep)) {
    const double s = results.at("BM_FrequencySweep400").MedianSeconds();
    sweep.measured = Duration(s) + " (" + std::to_string(std::max(1u, std::thread::hardware_concurrency())) +
                     " cores; CPU " + Duration(results.at("BM_FrequencySweep400").MedianCpuSeconds()) + ")";
    sweep.verdict = Verdict(s <= kSweepTargetSeconds);
  }
  rows.push_back(sweep);
  Row one{"  the same on one thread (CPU time)", "", "", "-"};
  if (!Missing(results, "BM_FrequencySweep400OneThread", one))
    one.measured = Duration(results.at("BM_FrequencySweep400OneThread").MedianCpuSeconds());
  rows.push_back(one);
  Row hand{"  the same, core chosen by hand", "", "", "-"};
  if (!Missing(results, "BM_FrequencySweep400CoreByHand", hand))
    hand.measured = Duration(results.at("BM_FrequencySweep400CoreByHand").MedianSeconds());
  rows.push_back(hand);
  Row window{"Plots window (\"Графики…\") from the command to its charts painted", "", "<= 150 ms", ""};
  if (!Missing(results, "BM_PlotsWindowShown", window)) {
    const double s = results.at("BM_PlotsWindowShown").MedianSeconds();
    window.measured = Duration(s);
    window.verdict = Verdict(s <= kWindowTargetSeconds);
  }
  rows.push_back(window);
  return rows;
}

}  // namespace
}  // namespace korvena::bench

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  korvena::ConfigureApplication(app);
  return korvena::bench::RunWithTargets(argc, argv, korvena::bench::Rows);
}
