// The settings file survives an exit whose save cannot finish: a process killed
// in the middle of the write, and a disk that is full from the first byte or
// fills up part-way. The next start finds the old file whole, or no file at
// all where there was none, never a cut one that would greet it with an error.
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "settings/settings.h"
#include "settings_fixtures.h"
#include "support/recording_prompt.h"

namespace korvena {
namespace {

namespace fs = std::filesystem;
using testing::Changed;
using testing::Pattern;
using testing::ReadFile;
using testing::RecordingPrompt;
using testing::ScratchFolder;
using testing::Stored;

// A record whose file is far longer than the space the tests leave.
MainFormState Big() {
  MainFormState s = Changed();
  s.coreName = Pattern(100000);
  return s;
}

// Saves `state` in a child whose files may not grow beyond `limit` bytes; with
// `killed` the kernel's SIGXFSZ ends the child inside write(2), otherwise
// write(2) fails as it does on a full disk. Returns the wait status.
int SaveInChild(const MainFormState& state, const std::string& path, rlim_t limit, bool killed) {
  pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
    struct rlimit l {limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &l) != 0) ::_exit(10);
    ::_exit(SaveSettings(state, path) ? 11 : 0);
  }
  int status = -1;
  EXPECT_GT(pid, 0);
  if (pid > 0) {
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
  }
  return status;
}

TEST(SettingsSurvive, AnExitWhoseSaveCannotFinish) {
  struct Case {
    const char* what;
    bool oldFile;
    rlim_t limit;  // bytes the disk still takes
    bool killed;   // the process dies in write(2) instead of seeing it fail
  };
  const Case cases[] = {
      {"killed half-way, old file", true, 4096, true},
      {"killed at the first byte, old file", true, 0, true},
      {"killed half-way, no old file", false, 4096, true},
      {"disk full at the first byte, old file", true, 0, false},
      {"disk full at the first byte, no old file", false, 0, false},
      {"disk full part-way, no old file", false, 4096, false},
  };
  const std::string old = EncodeSettings(Changed());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder dir;
    const std::string path = dir.File("Korvena.ini");
    if (c.oldFile) {
      std::ofstream(path, std::ios::binary) << old;
      ASSERT_EQ(ReadFile(path), old);
    }

    const int status = SaveInChild(Big(), path, c.limit, c.killed);
    if (c.killed) {
      ASSERT_TRUE(WIFSIGNALED(status)) << status;
      EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    } else {
      ASSERT_TRUE(WIFEXITED(status)) << status;
      EXPECT_EQ(WEXITSTATUS(status), 0) << "the save did not report its failure";
    }

    // The next start: the old record without a message, or no file and no message.
    MainFormState loaded;
    RecordingPrompt prompt;
    const SettingsStatus loadStatus = LoadSettings(loaded, prompt, path);
    EXPECT_TRUE(prompt.log.empty());
    if (c.oldFile) {
      EXPECT_EQ(ReadFile(path), old);
      EXPECT_EQ(loadStatus, SettingsStatus::Loaded);
      EXPECT_EQ(Stored(loaded), Stored(Changed()));
    } else {
      EXPECT_FALSE(fs::exists(path));
      EXPECT_EQ(loadStatus, SettingsStatus::NotLoaded);
      EXPECT_EQ(Stored(loaded), Stored(MainFormState()));
    }
    std::set<std::string> expected;
    if (c.oldFile) expected.insert("Korvena.ini");
    if (c.killed) {
      EXPECT_LE(dir.Names().size(), expected.size() + 1);  // the dead process's unfinished file may stay
    } else {
      EXPECT_EQ(dir.Names(), expected);
    }

    // The next exit saves as usual, whatever the dead one left.
    EXPECT_TRUE(SaveSettings(Big(), path));
    MainFormState again;
    EXPECT_EQ(LoadSettings(again, prompt, path), SettingsStatus::Loaded);
    EXPECT_EQ(Stored(again), Stored(Big()));
  }
}

}  // namespace
}  // namespace korvena
