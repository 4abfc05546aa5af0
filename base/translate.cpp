#include "base/translate.h"

#include <mutex>
#include <vector>

#include "base/cp1251.h"

namespace korvena {
namespace {
Translator gTranslator = nullptr;
// A sweep makes its points on several threads, and a translator need not be
// safe to call from two at once.
std::mutex gTranslating;
}  // namespace

void SetTranslator(Translator translator) { gTranslator = translator; }
bool HasTranslator() { return gTranslator != nullptr; }

std::string Tr(const char* context, const char* sourceUtf8) {
  if (gTranslator == nullptr) return sourceUtf8;
  const std::lock_guard lock(gTranslating);
  return gTranslator(context, sourceUtf8);
}

std::string TrCp(const char* context, const char* sourceUtf8) { return Cp1251FromUtf8(Tr(context, sourceUtf8)); }

std::string SubstituteArgs(const std::string& pattern, std::initializer_list<std::string> args) {
  const std::vector<std::string> list(args);
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (n < list.size()) {
        out += list[n];
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace korvena
