// Where Korvena's Windows-1251 texts meet Qt's Unicode.
#pragma once

#include <QString>
#include <string>

#include "base/cp1251.h"

namespace korvena {

inline QString Qs(const std::string& cp1251) { return QString::fromStdString(Utf8FromCp1251(cp1251)); }
// Characters the code page lacks become '?'.
inline std::string Cp(const QString& text) { return Cp1251FromUtf8(text.toStdString()); }

}  // namespace korvena
