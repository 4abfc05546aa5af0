// A test double for the message boxes: records every text and answers the
// questions from a queue (OK when the queue is empty).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "base/prompt.h"

namespace korvena::testing {

struct RecordingPrompt : UserPrompt {
  enum Kind { kMessage, kAsk, kError };
  struct Entry {
    Kind kind;
    std::string text;
  };
  std::vector<Entry> log;
  std::deque<bool> answers;

  void Message(const std::string& text) override { log.push_back({kMessage, text}); }
  bool Ask(const std::string& text) override {
    log.push_back({kAsk, text});
    if (answers.empty()) return true;
    bool a = answers.front();
    answers.pop_front();
    return a;
  }
  void Error(const std::string& text) override { log.push_back({kError, text}); }

  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& e : log) t.push_back(e.text);
    return t;
  }
};

}  // namespace korvena::testing
