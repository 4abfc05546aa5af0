// Shared pieces of the core database tests: a temporary folder per test, file
// bytes in and out, fixtures, and a record builder.
#pragma once

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "coredb/editing.h"
#include "engine/text.h"

namespace korvena::testing {

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string Fixture(const std::string& name) {
  std::string bytes = ReadBytes(std::string(KORVENA_SOURCE_DIR) + "/tests/coredb/fixtures/" + name);
  EXPECT_FALSE(bytes.empty()) << "fixture " << name;
  return bytes;
}

// A folder of its own for each test, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = ::testing::TempDir() + "korvena-coredb-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    char* made = ::mkdtemp(buf.data());
    if (made) path_ = made;
    EXPECT_FALSE(path_.empty());
  }
  ~TempFolder() { RemoveTree(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::string Catalogue() const { return File("BaseCores.txt"); }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(path_.c_str())) {
      while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
      }
      ::closedir(d);
    }
    return names;
  }

 private:
  static void RemoveTree(const std::string& path) {
    if (path.empty()) return;
    if (DIR* d = ::opendir(path.c_str())) {
      while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        std::string child = path + "/" + n;
        struct stat st {};
        if (::lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
          ::chmod(child.c_str(), 0700);
          RemoveTree(child);
        } else {
          ::unlink(child.c_str());
        }
      }
      ::closedir(d);
    }
    ::rmdir(path.c_str());
  }
  std::string path_;
};

// A record as the program writes it, in Windows-1251; name and values given in UTF-8.
inline std::string Rec(const std::string& name, const std::string& Ae, const std::string& An,
                       const std::string& le, const std::string& Ve, const std::string& mu) {
  return Cp1251FromUtf8(FormatCoreRecord(name, Ae, An, le, Ve, mu));
}

// Windows-1251 list entries as UTF-8, for readable comparisons.
inline std::vector<std::string> Utf8(const std::vector<std::string>& cp1251) {
  std::vector<std::string> out;
  for (const auto& s : cp1251) out.push_back(Utf8FromCp1251(s));
  return out;
}

}  // namespace korvena::testing
