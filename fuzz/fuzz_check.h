// The one assertion the fuzz targets use: a failed invariant aborts, which
// libFuzzer reports as a crash and keeps the input that caused it. Also the
// message boxes of code that only ever shows messages.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/prompt.h"

#define FUZZ_CHECK(cond)                                                              \
  do {                                                                                \
    if (!(cond)) {                                                                    \
      std::fprintf(stderr, "invariant failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      std::abort();                                                                   \
    }                                                                                 \
  } while (0)

// Keeps every message; a question or an error box fails the input.
struct MessagesOnlyPrompt : korvena::UserPrompt {
  std::vector<std::string> messages;
  void Message(const std::string& text) override { messages.push_back(text); }
  bool Ask(const std::string&) override {
    FUZZ_CHECK(false);
    return false;
  }
  void Error(const std::string&) override { FUZZ_CHECK(false); }
};
