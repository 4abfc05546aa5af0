// Korvena's message boxes in Qt: caption "Внимание!" with OK, questions with
// OK and Cancel, and the settings errors in a stop box with the program's name.
#pragma once

#include <functional>

#include <QWidget>

#include "base/prompt.h"

namespace korvena {

class QtPrompt : public UserPrompt {
 public:
  explicit QtPrompt(QWidget* owner = nullptr) : owner_(owner) {}
  void SetOwner(QWidget* owner) { owner_ = owner; }
  // Runs before every box, so the window shows what the program would show
  // while the box's event loop runs.
  void SetBeforeBox(std::function<void()> f) { beforeBox_ = std::move(f); }

  void Message(const std::string& text) override;
  bool Ask(const std::string& text) override;
  void Error(const std::string& text) override;

 private:
  QWidget* owner_;
  std::function<void()> beforeBox_;
};

}  // namespace korvena
