#include "app/report_commands.h"

namespace korvena {
namespace {

const char* Extension(ReportKind kind) {
  switch (kind) {
    case ReportKind::Pdf: return ".pdf";
    case ReportKind::Html: return ".html";
    case ReportKind::Markdown: return ".md";
    case ReportKind::Unknown: break;
  }
  return "";
}

}  // namespace

std::string ReportCommands::SuggestedPath(ReportKind kind, const std::string& coreName, const std::string& date,
                                          const std::string& homeFolder) const {
  std::string folder = lastFolder_.empty() ? homeFolder : lastFolder_;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + SuggestedReportName(coreName, date) + Extension(kind);
}

std::string ReportCommands::WithExtension(const std::string& path, ReportKind kind) {
  if (path.empty() || ReportKindOf(path) == kind) return path;
  return path + Extension(kind);
}

std::string ReportCommands::Save(const std::string& path, const DesignReport& report, ReportKind kind,
                                 const WriteFunction& write) {
  const std::string file = WithExtension(path, kind);
  std::string error = write(file, report, kind);
  if (error.empty()) {
    const std::size_t slash = file.find_last_of('/');
    lastFolder_ = slash == std::string::npos ? std::string() : file.substr(0, slash == 0 ? 1 : slash);
  }
  return error;
}

}  // namespace korvena
