// The Windows-1251 code page.
//
// Inside Korvena every text is a Windows-1251 byte string, as the files hold
// them; UTF-8 appears only where text meets the screen or the terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvena {

// UTF-8 -> Windows-1251. Characters the code page lacks become '?'.
std::string Cp1251FromUtf8(std::string_view utf8);
// Windows-1251 -> UTF-8.
std::string Utf8FromCp1251(std::string_view cp1251);
// One UTF-16 code unit -> Windows-1251 byte ('?' when the code page lacks it).
char Cp1251FromUtf16Unit(char16_t unit);

// Readable literals: "Россия"_cp is the Windows-1251 byte string.
inline std::string operator""_cp(const char* utf8, std::size_t n) {
  return Cp1251FromUtf8(std::string_view(utf8, n));
}

}  // namespace korvena
