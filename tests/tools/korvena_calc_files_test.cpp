// korvena-calc over catalogue files shared with other runs, and over a
// catalogue an editor saved in UTF-8.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "coredb/catalogue.h"
#include "coredb/editing.h"
#include "base/prompt.h"
#include "engine/text.h"

extern char** environ;

namespace korvena {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct SilentPrompt : UserPrompt {
  std::vector<std::string> texts;
  void Message(const std::string& text) override { texts.push_back(text); }
  bool Ask(const std::string& text) override {
    texts.push_back(text);
    return true;
  }
  void Error(const std::string& text) override { texts.push_back(text); }
};

class KorvenaCalcFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("korvena-calc-files-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  fs::path Folder(const std::string& name, const std::string& catalogue) {
    const fs::path dir = root_ / name;
    fs::create_directories(dir);
    std::ofstream(dir / "BaseCores.txt", std::ios::binary) << catalogue;
    return dir;
  }

  // Starts the program in `cwd`; its output goes to files named by `tag`.
  pid_t Start(const fs::path& cwd, std::vector<std::string> args, const std::string& tag) {
    args.insert(args.begin(), KORVENA_CALC_PATH);
    std::vector<char*> argv;
    for (std::string& w : args) argv.push_back(w.data());
    argv.push_back(nullptr);
    const std::string out = (root_ / (tag + ".out")).string();
    const std::string err = (root_ / (tag + ".err")).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }
  int Wait(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Out(const std::string& tag) const { return Slurp(root_ / (tag + ".out")); }
  std::string Err(const std::string& tag) const { return Slurp(root_ / (tag + ".err")); }

  // One run to its end: exit status, output and error.
  std::tuple<int, std::string, std::string> Run(const fs::path& cwd, const std::vector<std::string>& args) {
    static int n = 0;
    const std::string tag = "run" + std::to_string(n++);
    const int status = Wait(Start(cwd, args, tag));
    return {status, Out(tag), Err(tag)};
  }

  static std::string Shipped() { return Slurp(fs::path(KORVENA_SOURCE_DIR) / "data" / "BaseCores.txt"); }

  fs::path root_;
};

// Many runs at once beside another run that keeps adding and deleting a
// core: every run finds the catalogue and prints the whole design, the same
// as a run alone.
TEST_F(KorvenaCalcFiles, ParallelRunsBesideAWriterAllGetTheWholeResult) {
  const fs::path dir = Folder("shared", Shipped());
  const std::vector<std::string> args{"--set", "frequency=30"};
  const auto [status, reference, referenceErr] = Run(dir, args);
  ASSERT_EQ(status, 0) << referenceErr;
  ASSERT_EQ(referenceErr, "");

  // Of a family the runs do not use, so their designs stay as they are.
  const std::string extra = FormatCoreRecord("RM 99 N87", "9", "9", "9", "9", "9");
  std::atomic<bool> running{true};
  int changes = 0;
  std::thread writer([&] {
    CoreCatalogue cat((dir / "BaseCores.txt").string());
    SilentPrompt prompt;
    while (running) {
      changes += cat.AppendCoreRecord(extra, prompt);
      changes += cat.RemoveCoreRecord("RM 99 N87", prompt) == CoreCatalogue::RemoveResult::Removed;
    }
    EXPECT_TRUE(prompt.texts.empty());
  });
  constexpr int kRuns = 32;
  std::vector<pid_t> pids;
  for (int i = 0; i < kRuns; ++i) pids.push_back(Start(dir, args, "p" + std::to_string(i)));
  std::vector<int> statuses;
  for (pid_t pid : pids) statuses.push_back(Wait(pid));
  running = false;
  writer.join();
  EXPECT_GT(changes, 0);
  for (int i = 0; i < kRuns; ++i) {
    const std::string tag = "p" + std::to_string(i);
    EXPECT_EQ(statuses[i], 0) << tag;
    EXPECT_EQ(Err(tag), "") << tag;
    EXPECT_EQ(Out(tag), reference) << tag;
  }
}

// The shipped catalogue as Windows-1251, as UTF-8 and as UTF-8 with a
// byte-order mark: the same lists and the same designs, by automatic
// selection and with a Russian core chosen by name.
TEST_F(KorvenaCalcFiles, AUtf8CatalogueGivesTheSameListsAndDesigns) {
  const std::string cp1251 = Shipped();
  const std::string utf8 = Utf8FromCp1251(cp1251);
  const fs::path dirs[] = {Folder("cp1251", cp1251), Folder("utf8", utf8), Folder("bom", "\xEF\xBB\xBF" + utf8)};
  const std::vector<std::vector<std::string>> commands = {
      {"--list", "R", "--json"},
      {"--list", "E"},
      {"--json"},
      {"--set", "coreShape=0", "--json"},
      {"--set", "autoCoreSelection=0", "--set", "coreName=R 40.0/25.0/11.0 Россия", "--json"},
  };
  for (const auto& command : commands) {
    const auto [status, reference, referenceErr] = Run(dirs[0], command);
    ASSERT_EQ(status, 0) << command[1];
    ASSERT_FALSE(reference.empty());
    for (int d = 1; d < 3; ++d) {
      const auto [s, out, err] = Run(dirs[d], command);
      EXPECT_EQ(s, status) << dirs[d] << " " << command[1];
      EXPECT_EQ(out, reference) << dirs[d] << " " << command[1];
      EXPECT_EQ(err, referenceErr) << dirs[d] << " " << command[1];
    }
  }
  // Russian names are taken as they are, not as N87.
  EXPECT_NE(std::get<1>(Run(dirs[1], {"--list", "R"})).find("Россия\t"), std::string::npos);
}

}  // namespace
}  // namespace korvena
