// The files and the processes: loading and saving the settings file, and the
// headless command korvena-calc run end to end, with its time against a bare
// process start measured the same way and its peak memory.
#include <string>
#include <vector>

#include "bench_support.h"
#include "settings/settings.h"

namespace korvena::bench {
namespace {

constexpr double kPeakMemoryLimitKiB = 16e6 / 1024;  // 16 MB, counted in decimal megabytes

void BM_LoadSettings(benchmark::State& state) {
  TempFolder dir;
  const std::string path = dir.File("Korvena.ini");
  if (!dir.ok() || !SaveSettings(MainFormState(), path)) {
    state.SkipWithError("could not write the default settings file");
    return;
  }
  CountingPrompt prompt;
  for (auto _ : state) {
    MainFormState form;
    if (LoadSettings(form, prompt, path) != SettingsStatus::Loaded) {
      state.SkipWithError("the default settings file did not load");
      break;
    }
    benchmark::DoNotOptimize(form.coreName.data());
  }
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMicrosecond);

// Every save writes a temporary file, flushes it to the disk and renames it:
// the figure is mostly the disk's.
void BM_SaveSettings(benchmark::State& state) {
  TempFolder dir;
  const std::string path = dir.File("Korvena.ini");
  const MainFormState form;
  for (auto _ : state) {
    if (!SaveSettings(form, path)) {
      state.SkipWithError("the settings file could not be written");
      break;
    }
  }
  std::string bytes;
  if (!ReadBytes(path, bytes) || bytes != EncodeSettings(form)) state.SkipWithError("the saved file is not the record");
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Runs `args` once per iteration in `dir`, timing from posix_spawn to the end
// of wait4, and keeps the largest peak memory the child reached.
void SpawnLoop(benchmark::State& state, const std::vector<std::string>& args, const std::string& dir) {
  double peakKiB = 0;
  for (auto _ : state) {
    ChildRun run = RunChild(args, dir, false);
    if (!run.ExitedWith(0)) {
      state.SkipWithError((args[0] + " did not run to a clean exit " + run.error).c_str());
      return;
    }
    state.SetIterationTime(run.Seconds());
    if (static_cast<double>(run.usage.ru_maxrss) > peakKiB) peakKiB = static_cast<double>(run.usage.ru_maxrss);
  }
  state.counters["peak_rss_KiB"] = peakKiB;
  // What this process itself had reached by then: a child's maximum can never
  // be reported below the memory of the process that started it.
  rusage self{};
  getrusage(RUSAGE_SELF, &self);
  state.counters["spawner_rss_KiB"] = static_cast<double>(self.ru_maxrss);
}

// The shipped catalogue, when the tree has one, in a folder of its own: the
// default design then runs its automatic selection over it, as a user's
// first start does.
void BM_KorvenaCalcDefaultDesign(benchmark::State& state) {
#ifdef KORVENA_CALC_PATH
  TempFolder dir;
  std::string catalogue;
  bool shipped = ReadBytes(std::string(KORVENA_SOURCE_DIR) + "/data/BaseCores.txt", catalogue);
  if (!dir.ok() || (shipped && !WriteBytes(dir.File("BaseCores.txt"), catalogue))) {
    state.SkipWithError("could not prepare the working folder");
    return;
  }
  SpawnLoop(state, {KORVENA_CALC_PATH, "-C", dir.path().string()}, "");
  state.counters["shipped_catalogue"] = shipped ? 1 : 0;
#else
  state.SkipWithError("korvena-calc is not built in this tree");
#endif
}
BENCHMARK(BM_KorvenaCalcDefaultDesign)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ProcessStartTrue(benchmark::State& state) {
  TempFolder dir;
  SpawnLoop(state, {"/bin/true"}, "");
}
BENCHMARK(BM_ProcessStartTrue)->Unit(benchmark::kMillisecond)->UseManualTime();

std::vector<Row> Rows(const Results& results) {
  std::vector<Row> rows;

  Row load{"LoadSettings, default file", "", "", "-"};
  if (!Missing(results, "BM_LoadSettings", load)) load.measured = Duration(results.at("BM_LoadSettings").MedianCpuSeconds());
  rows.push_back(load);

  Row save{"SaveSettings, default file (temporary file, fsync, rename)", "", "", "-"};
  if (!Missing(results, "BM_SaveSettings", save)) save.measured = Duration(results.at("BM_SaveSettings").MedianSeconds());
  rows.push_back(save);

  Row calc{"korvena-calc end to end, default design", "", "", "-"};
  Row memory{"korvena-calc peak memory (wait4 ru_maxrss)", "", "< 16 MB", ""};
  if (!Missing(results, "BM_KorvenaCalcDefaultDesign", calc)) {
    const Measured& m = results.at("BM_KorvenaCalcDefaultDesign");
    if (m.CounterMax("shipped_catalogue") == 0) calc.figure += " (no shipped catalogue)";
    calc.measured = Duration(m.MedianSeconds());
    const double peak = m.CounterMax("peak_rss_KiB");
    memory.measured = Printf("%.1f MB", peak * 1024 / 1e6) + Printf(" (%.0f KiB", peak) +
                      Printf("; starting process %.0f KiB)", m.CounterMax("spawner_rss_KiB"));
    memory.verdict = Verdict(peak > 0 && peak < kPeakMemoryLimitKiB);
  } else {
    memory.measured = calc.measured;
    memory.verdict = calc.verdict;
  }
  Row start{"  process start and exit of /bin/true, measured the same way", "", "", "-"};
  if (!Missing(results, "BM_ProcessStartTrue", start)) {
    const Measured& m = results.at("BM_ProcessStartTrue");
    start.measured = Duration(m.MedianSeconds()) + Printf(" (peak %.0f KiB)", m.CounterMax("peak_rss_KiB"));
  }
  rows.push_back(calc);
  rows.push_back(start);
  rows.push_back(memory);
  return rows;
}

}  // namespace
}  // namespace korvena::bench

int main(int argc, char** argv) { return korvena::bench::RunWithTargets(argc, argv, korvena::bench::Rows); }
