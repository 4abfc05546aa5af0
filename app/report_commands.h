// The main window's report commands without a window: where the save dialog
// opens, the name it suggests, the extension a chosen name gets, and the
// folder remembered for next time (only after a report was written there).
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "app/design_report.h"

namespace korvena {

class ReportCommands {
 public:
  // `lastFolder`: the folder remembered from an earlier run, or empty.
  explicit ReportCommands(std::string lastFolder = {}) : lastFolder_(std::move(lastFolder)) {}

  // What the save dialog starts with: the last folder (`homeFolder` before
  // any report was saved) and "Korvena <core> <date>" with the kind's
  // extension. Texts UTF-8.
  std::string SuggestedPath(ReportKind kind, const std::string& coreName, const std::string& date,
                            const std::string& homeFolder) const;

  // The chosen path with the kind's extension added when it has none of
  // the kind (a name typed without ".pdf" still gives a PDF file).
  static std::string WithExtension(const std::string& path, ReportKind kind);

  // Writes `report` as `kind` to `path` (its extension added) through
  // `write`, which returns the user's message on failure or empty. Remembers
  // the folder when written. Returns the message, empty when written.
  using WriteFunction = std::function<std::string(const std::string& path, const DesignReport&, ReportKind)>;
  std::string Save(const std::string& path, const DesignReport& report, ReportKind kind, const WriteFunction& write);

  const std::string& lastFolder() const { return lastFolder_; }

 private:
  std::string lastFolder_;
};

}  // namespace korvena
