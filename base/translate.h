// The program's texts in another language. Sources stay the Russian UTF-8
// texts; a front end that has a translation (the Qt programs, through Qt's
// own translator) installs one function, and every room below reads its
// words through Tr(). With none installed every text is its source, so
// Russian stays byte for byte what it was.
//
// Tables of texts mark their entries with QT_TRANSLATE_NOOP(context, text)
// (a no-op here) so that lupdate finds them; Tr() and TrCp() calls are found
// by lupdate as aliases of QCoreApplication::translate.
#pragma once

#include <string>

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace korvena {

// Returns the translation (UTF-8) of `sourceUtf8` in `context`, or the source.
using Translator = std::string (*)(const char* context, const char* sourceUtf8);

// Installs the translator (nullptr: none). Not thread-safe: set once at start
// and when the user changes the language, between calculations. Tr() may be
// called from several threads at once; it calls the translator from one at a
// time.
void SetTranslator(Translator translator);
bool HasTranslator();

// The text in the current language, UTF-8.
std::string Tr(const char* context, const char* sourceUtf8);
// The same in Windows-1251 (a character the code page lacks becomes '?').
std::string TrCp(const char* context, const char* sourceUtf8);

// Qt-style "%1".."%9" replaced by args in one pass: an argument's own "%1" is
// never replaced again.
std::string SubstituteArgs(const std::string& pattern, std::initializer_list<std::string> args);

}  // namespace korvena
