// Rewriting a file whole without ever leaving it cut short: the catalogue and
// the settings file are both replaced this way.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace korvena {

// Writes the bytes to an open file; returns false on failure.
using WriteBytesFunction = std::function<bool(int fd, std::string_view bytes)>;

// write(2) until every byte is written; false on an error or a write of nothing.
bool WriteAllBytes(int fd, std::string_view bytes);

// Replaces the file at `path` with `bytes`: a fresh temporary file beside it
// (so the rename stays in one file system), the bytes written through `write`
// (WriteAllBytes when empty), `mode` given to it when set, flushed to disk,
// renamed over `path` in one step, and the folder flushed so that the rename
// lasts. Returns false when any step up to the rename fails; the temporary
// file is then removed and `path` is as it was.
bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::optional<mode_t> mode,
                         const WriteBytesFunction& write = {});

}  // namespace korvena
