#include "coredb/catalogue.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "engine/design.h"
#include "engine/materials.h"
#include "base/file_replace.h"
#include "base/messages.h"
#include "engine/text.h"

namespace korvena {
namespace {

constexpr std::size_t npos = std::string::npos;

// Names longer than this are not put into the name-line index; they are looked
// up by a plain search instead. Real names are a few dozen bytes; the bound
// keeps indexing linear for a file of "[" without "]".
constexpr std::size_t kIndexedNameMax = 256;

// The scans compare some bytes as signed numbers, so 0x80..0xFF are negative.
int Signed(char c) { return static_cast<signed char>(c); }

// Byte i of the text, or the terminating zero past its end.
char At(const std::string& text, std::size_t i) { return i < text.size() ? text[i] : '\0'; }

}  // namespace

std::string MissingCatalogueMessage() { return MessageText(Msg::MissingCatalogue); }
std::string OversizedCatalogueMessage() { return MessageText(Msg::OversizedCatalogue); }
std::string CatalogueWriteFailedMessage() { return MessageText(Msg::CatalogueWriteFailed); }
std::string NotARecordMessage() { return MessageText(Msg::NotARecord); }

unsigned char FoldCoreNameByte(unsigned char b) {
  if (b >= 'A' && b <= 'Z') return static_cast<unsigned char>(b + 0x20);
  if (b >= 0xC0 && b <= 0xDF) return static_cast<unsigned char>(b + 0x20);
  if (b == 0xA8) return 0xB8;  // Ё -> ё
  return b;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (FoldCoreNameByte(static_cast<unsigned char>(text[i])) !=
        FoldCoreNameByte(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

bool CoreNameLess(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return FoldCoreNameByte(static_cast<unsigned char>(x)) < FoldCoreNameByte(static_cast<unsigned char>(y));
  });
}

void SortCoreNames(std::vector<std::string>& entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const std::string& a, const std::string& b) { return CoreNameLess(a, b); });
}

CoreCatalogue::CoreCatalogue(std::string path) : path_(std::move(path)) {}

CoreCatalogue::CoreCatalogue(const CoreCatalogue& other)
    : path_(other.path_), text_(other.text_), loaded_(other.loaded_), writeHook_(other.writeHook_) {
  IndexNameLines();
}

CoreCatalogue::CoreCatalogue(CoreCatalogue&& other)
    : path_(std::move(other.path_)),
      text_(std::move(other.text_)),
      loaded_(other.loaded_),
      writeHook_(std::move(other.writeHook_)) {
  IndexNameLines();
  other.text_.clear();
  other.IndexNameLines();
}

CoreCatalogue& CoreCatalogue::operator=(const CoreCatalogue& other) {
  if (this != &other) {
    path_ = other.path_;
    text_ = other.text_;
    loaded_ = other.loaded_;
    writeHook_ = other.writeHook_;
    IndexNameLines();
  }
  return *this;
}

CoreCatalogue& CoreCatalogue::operator=(CoreCatalogue&& other) {
  if (this != &other) {
    path_ = std::move(other.path_);
    text_ = std::move(other.text_);
    loaded_ = other.loaded_;
    writeHook_ = std::move(other.writeHook_);
    IndexNameLines();
    other.text_.clear();
    other.IndexNameLines();
  }
  return *this;
}

void CoreCatalogue::SetText(std::string text) {
  std::size_t zero = text.find('\0');
  if (zero != npos) text.resize(zero);
  text_ = std::move(text);
  IndexNameLines();
}

bool CoreCatalogue::LoadCatalogue(UserPrompt& prompt) {
  // Existing file only, for reading and writing, not shared: a missing,
  // read-only or locked file is refused like the absent one.
  int fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
  struct stat st {};
  bool usable = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                (st.st_mode & 0222) != 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (!usable) {
    if (fd >= 0) ::close(fd);
    loaded_ = false;
    prompt.Message(MissingCatalogueMessage());
    return false;
  }

  std::string content;
  bool oversized = static_cast<unsigned long long>(st.st_size) > kMaxCatalogueBytes;
  bool readFailed = false;
  if (!oversized) {
    content.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0) {
        if (errno == EINTR) continue;
        readFailed = true;
        break;
      }
      if (n == 0) break;
      content.append(buf, static_cast<std::size_t>(n));
      if (content.size() > kMaxCatalogueBytes) {  // grew while we read
        oversized = true;
        break;
      }
    }
  }
  ::close(fd);  // also releases the lock

  if (oversized) {
    loaded_ = false;
    prompt.Message(OversizedCatalogueMessage());
    return false;
  }
  if (readFailed) {
    loaded_ = false;
    prompt.Message(MissingCatalogueMessage());
    return false;
  }
  SetText(std::move(content));
  loaded_ = true;
  return true;
}

void CoreCatalogue::IndexNameLines() {
  for (auto& index : shapeIndex_) index.reset();
  nameLines_.clear();
  std::string_view text(text_);
  std::size_t close = 0;  // the first "]" after the current "["
  for (std::size_t q = text.find('['); q != npos; q = text.find('[', q + 1)) {
    if (close <= q) close = text.find(']', q + 1);
    if (close == npos) break;  // no later "[" has a "]" either
    std::size_t len = close - (q + 1);
    if (len <= kIndexedNameMax) nameLines_.emplace(text.substr(q + 1, len), q);  // keeps the first
  }
}

std::size_t CoreCatalogue::FindNameLine(std::string_view name) const {
  auto it = nameLines_.find(name);
  if (it != nameLines_.end()) return it->second;
  // Names the index cannot hold: too long, or with a "]" of their own.
  if (name.size() > kIndexedNameMax || name.find(']') != npos) {
    std::string line;
    line.reserve(name.size() + 2);
    line.push_back('[');
    line.append(name);
    line.push_back(']');
    return text_.find(line);
  }
  return npos;
}

std::vector<std::string> CoreCatalogue::ListCoreNames(int shape) const { return Index(shape).names; }

const CoreIndex& CoreCatalogue::Index(int shape) const {
  static const CoreIndex kNone;
  if (shape < 0 || static_cast<std::size_t>(shape) >= shapeIndex_.size()) return kNone;
  std::optional<CoreIndex>& slot = shapeIndex_[static_cast<std::size_t>(shape)];
  if (slot) return *slot;
  CoreIndex index;
  index.names = ScanCoreNames(shape);
  std::vector<std::size_t> order(index.names.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return CoreNameLess(index.names[a], index.names[b]); });
  index.cores.reserve(order.size());
  index.texts.reserve(order.size());
  for (std::size_t i : order) {
    CoreRecordTexts texts = ReadCoreRecord(index.names[i]);
    CoreData core;
    core.name = index.names[i];
    core.shape = shape;
    core.material = texts.material;
    // The numbers as the dialog reads its fields when a core is applied.
    std::string value;
    double* numbers[] = {&core.Ae, &core.An, &core.le, &core.Ve, &core.mu};
    const std::string* values[] = {&texts.Ae, &texts.An, &texts.le, &texts.Ve, &texts.mu};
    for (std::size_t k = 0; k < 5; ++k) {
      value = *values[k];
      *numbers[k] = ParseNumberText(value);
    }
    index.cores.push_back(std::move(core));
    index.texts.push_back(std::move(texts));
  }
  slot = std::move(index);
  return *slot;
}

std::vector<std::string> CoreCatalogue::ScanCoreNames(int shape) const {
  std::vector<std::string> out;
  const std::string& t = text_;
  std::size_t pos = 0;
  // An entry runs to the next "]". A name that is never closed is no core:
  // it would lead to another record's values. It ends the scan.
  auto addEntry = [&](std::size_t start) {
    std::size_t close = t.find(']', start);
    if (close == npos) return false;
    out.push_back(t.substr(start, close - start));
    pos = close;
    return true;
  };

  switch (shape) {
    case ShapeE:
      for (;;) {
        std::size_t i = t.find('E', pos);
        if (i == npos) break;
        if (Signed(At(t, i + 1)) > 0x41) {  // EF.., EP.., EI.., ER.. belong elsewhere
          pos = i + 1;
          continue;
        }
        if (!addEntry(i)) break;
      }
      break;
    case ShapeEI:
    case ShapeER:
    case ShapeETD: {
      const char* token = shape == ShapeEI ? "EI" : shape == ShapeER ? "ER" : "ETD";
      for (;;) {
        std::size_t i = t.find(token, pos);
        if (i == npos) break;
        if (!addEntry(i)) break;
      }
      break;
    }
    case ShapeR:
      for (;;) {
        std::size_t i = t.find('R', pos);
        if (i == npos) break;
        if (i == 0 || t[i - 1] != '[' || Signed(At(t, i + 1)) > 0x41) {
          pos = i + 1;
          continue;
        }
        if (!addEntry(i)) break;
      }
      break;
    case ShapeRM:
      for (;;) {
        std::size_t i = t.find('[', pos);
        if (i == npos) break;
        char b = At(t, i + 1);
        if (b == 'E') {
          pos = i + 1;
          continue;
        }
        if (b == 'R' && Signed(At(t, i + 2)) < 0x41) {  // a ring
          pos = i + 2;
          continue;
        }
        if (!addEntry(i + 1)) break;
      }
      break;
    default:
      break;
  }
  return out;
}

std::string CoreCatalogue::LookupCoreValue(std::string_view name, std::string_view key) const {
  const std::string& t = text_;
  // The record whose name line is exactly this name; only an entry that no
  // name line carries falls back to the first occurrence anywhere.
  std::size_t line = FindNameLine(name);
  std::size_t p = line != npos ? line + 1 : t.find(name);
  std::size_t start = 0;
  if (p != npos) {
    std::size_t k = t.find(key, p);
    if (k != npos) {
      std::size_t eq = t.find('=', k);
      if (eq != npos) start = eq + 1;
    }
  }
  while (start < t.size() && t[start] == ' ') ++start;
  std::size_t end = start;
  while (end < t.size() && Signed(t[end]) > 0x20) ++end;
  return t.substr(std::min(start, t.size()), end - std::min(start, t.size()));
}

CoreRecordTexts CoreCatalogue::ReadCoreRecord(std::string_view name) const {
  CoreRecordTexts r;
  r.Ae = LookupCoreValue(name, "Ae");
  r.An = LookupCoreValue(name, "An");
  r.le = LookupCoreValue(name, "le");
  r.Ve = LookupCoreValue(name, "Ve");
  r.mu = LookupCoreValue(name, "mu");
  r.material = DeriveMaterial(name);
  return r;
}

std::string CoreCatalogue::DeriveMaterial(std::string_view name) { return MaterialOfCoreName(name); }

bool CoreCatalogue::AppendCoreRecord(std::string_view recordText, UserPrompt& prompt) {
  text_.append(recordText);
  IndexNameLines();
  return SaveCatalogue(prompt);
}

CoreCatalogue::RemoveResult CoreCatalogue::RemoveCoreRecord(std::string_view name,
                                                          UserPrompt& prompt) {
  std::size_t line = FindNameLine(name);
  if (line == npos) {
    // The entry was cut out of another record's name: removing from its first
    // occurrence would cut that other record apart.
    prompt.Message(NotARecordMessage());
    return RemoveResult::NotARecord;
  }
  // From the "[" to the next record's "[" (or the end of the text).
  std::size_t end = text_.find('[', line + name.size() + 2);
  if (end == npos) end = text_.size();
  text_.erase(line, end - line);
  IndexNameLines();
  return SaveCatalogue(prompt) ? RemoveResult::Removed : RemoveResult::RemovedNotSaved;
}

bool CoreCatalogue::SaveCatalogue(UserPrompt& prompt) {
  // A catalogue reached through a symbolic link is replaced where it lies,
  // and the link stays.
  std::string path = path_;
  if (char* real = ::realpath(path_.c_str(), nullptr)) {
    path = real;
    std::free(real);
  }
  struct stat target {};
  const bool exists = ::stat(path.c_str(), &target) == 0;
  // A read-only catalogue stays as it is, as it would when opened for
  // writing; a replacement keeps the old file's permissions.
  const bool writable = !exists || (S_ISREG(target.st_mode) && (target.st_mode & 0222) != 0);
  if (writable && ReplaceFileContents(path, text_, exists ? std::optional<mode_t>(target.st_mode & 07777) : std::nullopt,
                                      writeHook_))
    return true;
  prompt.Message(CatalogueWriteFailedMessage());
  return false;
}

}  // namespace korvena
