// Shared pieces of Korvena's benchmark programs: a temporary folder, the
// generated worst-case catalogue, a prompt that only counts, starting a child
// process the same way for every program measured, and the table of targets.
//
// Every benchmark program ends by printing one line per figure:
//   KORVENA-TARGET <tab> figure <tab> measured <tab> target <tab> verdict
// where the verdict is "met", "NOT met", "-" (a figure without a target),
// "skipped" or "error". bench.sh gathers these lines into its table.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "coredb/editing.h"
#include "base/prompt.h"
#include "engine/text.h"

extern char** environ;

namespace korvena::bench {

// ---------------------------------------------------------------------------
// Files

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvena-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }
  std::string File(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

inline bool ReadBytes(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// ---------------------------------------------------------------------------
// The worst-case catalogue

// The largest catalogue the reader takes whole.
constexpr std::size_t kLargestCatalogueBytes = 99999;

struct GeneratedCatalogue {
  std::string text;
  std::vector<std::string> names;  // in file order, which is also their sorted order
};

// Ring cores of material N87, named "R 10.000/6/4 N87", "R 10.001/6/4 N87" ...,
// filling exactly `bytes` bytes. Every core has a window of 0.01 mm², so none
// can pass any real load: the automatic selection tries every entry in both
// of its searches. The names have one width, so the text order of the list is
// the file order. The last record's mu carries trailing zeros ("2000.000")
// to land on the exact size.
inline GeneratedCatalogue WorstCaseRingCatalogue(std::size_t bytes = kLargestCatalogueBytes) {
  GeneratedCatalogue c;
  for (int i = 0;; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "R %d.%03d/6/4 N87", 10 + i / 1000, i % 1000);
    std::string record = FormatCoreRecord(name, "2", "0.01", "20", "0.04", "2000");
    if (c.text.size() + record.size() > bytes || i >= 89999) break;
    c.text += record;
    c.names.emplace_back(name);
  }
  const std::size_t missing = bytes - c.text.size();
  if (missing > 0 && !c.names.empty()) {
    // "mu = 2000\r\n\r\n" closes the text: widen the number in place.
    std::string widened = "2000.";
    widened.append(missing - 1, '0');
    c.text.replace(c.text.size() - 8, 4, widened);
  }
  return c;
}

// ---------------------------------------------------------------------------
// Message boxes

// Answers OK and counts; nothing is shown, so a measured command never waits
// for a user.
class CountingPrompt : public UserPrompt {
 public:
  void Message(const std::string& text) override {
    ++messages;
    ++byText[text];
    last = text;
  }
  bool Ask(const std::string& text) override {
    ++questions;
    last = text;
    return true;
  }
  void Error(const std::string& text) override {
    ++errors;
    last = text;
  }
  // How many messages so far contained `part`.
  int MessagesContaining(const std::string& part) const {
    int n = 0;
    for (const auto& [text, count] : byText)
      if (text.find(part) != std::string::npos) n += count;
    return n;
  }
  int messages = 0;
  int questions = 0;
  int errors = 0;
  std::map<std::string, int> byText;
  std::string last;
};

// The start of the message the calculation shows when the search found no core
// big enough for the load.
inline std::string NoCoreBigEnoughPart() {
  return Cp1251FromUtf8("Для заданной потребляемой мощности требуется сердечник больших");
}

// ---------------------------------------------------------------------------
// Child processes

// The CPU time this process has used, in seconds.
inline double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline long long MonotonicNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

struct ChildRun {
  bool started = false;
  std::string error;       // why it could not be started or waited for
  int status = 0;          // as waitpid gives it
  rusage usage{};          // wait4's account of the child
  std::string out;         // standard output, when captured
  long long startNs = 0;   // monotonic clock just before posix_spawn
  long long endNs = 0;     // monotonic clock when wait4 returned
  bool ExitedWith(int code) const { return started && WIFEXITED(status) && WEXITSTATUS(status) == code; }
  double Seconds() const { return static_cast<double>(endNs - startNs) * 1e-9; }
};

// Starts a program the same way for every measurement (posix_spawn, standard
// input and error on /dev/null, standard output on a pipe or /dev/null, in
// folder `dir` when given), reads its output and waits with wait4.
inline ChildRun RunChild(const std::vector<std::string>& args, const std::string& dir, bool captureOutput) {
  ChildRun run;
  int pipeFds[2] = {-1, -1};
  if (captureOutput && pipe2(pipeFds, O_CLOEXEC) != 0) {
    run.error = std::string("pipe: ") + std::strerror(errno);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (captureOutput)
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  else
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());

  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  pid_t pid = -1;
  run.startNs = MonotonicNanoseconds();
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (captureOutput) close(pipeFds[1]);
  if (rc != 0) {
    if (captureOutput) close(pipeFds[0]);
    run.error = args[0] + ": " + std::strerror(rc);
    return run;
  }
  run.started = true;
  if (captureOutput) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
      if (n > 0) {
        run.out.append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        break;
      }
    }
    close(pipeFds[0]);
  }
  while (wait4(pid, &run.status, 0, &run.usage) < 0) {
    if (errno != EINTR) {
      run.error = std::string("wait4: ") + std::strerror(errno);
      run.started = false;
      break;
    }
  }
  run.endNs = MonotonicNanoseconds();
  return run;
}

// ---------------------------------------------------------------------------
// Results and targets

inline double Median(std::vector<double> s) {
  std::sort(s.begin(), s.end());
  const std::size_t n = s.size();
  if (n == 0) return 0;
  return n % 2 == 1 ? s[n / 2] : 0.5 * (s[n / 2 - 1] + s[n / 2]);
}

// What one benchmark measured in this run: per repetition the time per
// iteration (wall clock, or the benchmark's manual time), the process's CPU
// time per iteration, and the value of each counter.
struct Measured {
  std::vector<double> seconds;
  std::vector<double> cpuSeconds;
  std::map<std::string, std::vector<double>> counters;  // one value per repetition
  std::string error;

  // Medians over the repetitions; one repetition is its own median.
  double MedianSeconds() const { return Median(seconds); }
  // For work done inside this process: on a shared machine the wall clock
  // also counts the time spent waiting for a core.
  double MedianCpuSeconds() const { return Median(cpuSeconds); }
  double CounterMax(const std::string& name) const {
    auto it = counters.find(name);
    if (it == counters.end() || it->second.empty()) return 0;
    return *std::max_element(it->second.begin(), it->second.end());
  }
  double CounterMedian(const std::string& name) const {
    auto it = counters.find(name);
    return it == counters.end() ? 0 : Median(it->second);
  }
};

using Results = std::map<std::string, Measured>;

// The console output as usual, and every repetition kept by function name.
class TargetReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so a log or a pipe reads plain.
  TargetReporter() : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration) continue;
      Measured& m = results_[r.run_name.function_name];
      if (r.error_occurred) {
        m.error = r.error_message;
        continue;
      }
      const double unit = benchmark::GetTimeUnitMultiplier(r.time_unit);
      m.seconds.push_back(r.GetAdjustedRealTime() / unit);
      m.cpuSeconds.push_back(r.GetAdjustedCPUTime() / unit);
      for (const auto& [name, counter] : r.counters) m.counters[name].push_back(counter.value);
    }
  }
  const Results& results() const { return results_; }

 private:
  Results results_;
};

struct Row {
  std::string figure;
  std::string measured;
  std::string target;
  std::string verdict;  // met, NOT met, -, skipped, error
};

inline std::string Printf(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A time with a unit that keeps three or four significant digits.
inline std::string Duration(double seconds) {
  if (!(seconds >= 0)) return "n/a";
  if (seconds < 1e-6) return Printf("%.1f ns", seconds * 1e9);
  if (seconds < 1e-3) return Printf("%.3g µs", seconds * 1e6);
  if (seconds < 1) return Printf("%.3g ms", seconds * 1e3);
  return Printf("%.3g s", seconds);
}

// A row for a benchmark that did not produce a figure; nullopt-like empty
// verdict when it did.
inline bool Missing(const Results& results, const std::string& name, Row& row) {
  auto it = results.find(name);
  if (it == results.end()) {
    row.measured = "not run (filtered out or skipped)";
    row.verdict = "skipped";
    return true;
  }
  if (!it->second.error.empty()) {
    row.measured = it->second.error;
    row.verdict = "error";
    return true;
  }
  return false;
}

inline const char* Verdict(bool met) { return met ? "met" : "NOT met"; }

inline void PrintRows(const std::vector<Row>& rows) {
  std::fflush(stdout);
  for (const Row& r : rows)
    std::printf("KORVENA-TARGET\t%s\t%s\t%s\t%s\n", r.figure.c_str(), r.measured.c_str(), r.target.c_str(),
                r.verdict.c_str());
  std::fflush(stdout);
}

// The main of every benchmark program: runs the benchmarks the command line
// selects, then prints the rows that `rows` builds from what was measured.
// Exits with 1 when a row is in error, so a broken measurement is not taken
// for a slow one.
inline int RunWithTargets(int argc, char** argv, const std::function<std::vector<Row>(const Results&)>& rows) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  TargetReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const std::vector<Row> table = rows(reporter.results());
  PrintRows(table);
  for (const Row& r : table)
    if (r.verdict == "error") return 1;
  return 0;
}

}  // namespace korvena::bench
