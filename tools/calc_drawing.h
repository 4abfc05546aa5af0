// korvena-calc's drawing. The design report and the sweep's plots need Qt Gui,
// Svg, Widgets and Charts, which a calculation never uses, and loading those
// libraries would double the memory of every run. They live in a module that
// korvena-calc loads only when --report or --plot asks for it.
#pragma once

#include <string>

namespace korvena {

struct DesignReport;
struct SweepResult;
enum class ReportKind;

struct CalcDrawing {
  // Writes the report (UTF-8 message when it failed, empty when written).
  std::string (*writeReport)(const std::string& path, const DesignReport& report, ReportKind kind);
  // Draws the sweep's plots into a PNG or SVG file.
  bool (*writePlot)(const SweepResult& sweep, const std::string& path, std::string& error);
  // The language of the texts and pictures it draws ("ru" or "en"): the
  // module has its own copy of the translation, set apart from korvena-calc's.
  bool (*setLanguage)(const char* code);
};

// The module's file name, found beside korvena-calc in the build and in
// ../lib/korvena/modules when installed, and the one function it exports.
constexpr const char* kCalcDrawingModule = "korvena-calc-draw.so";
constexpr const char* kCalcDrawingEntry = "KorvenaCalcDrawing";
using CalcDrawingEntry = const CalcDrawing* (*)();

}  // namespace korvena
