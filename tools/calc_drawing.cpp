// The drawing module of korvena-calc: the report and the plots, drawn
// offscreen, without a display.
#include "tools/calc_drawing.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <clocale>
#include <cstdio>
#include <optional>

#include "charts/sweep_plot.h"
#include "qtsupport/report_document.h"
#include "qtsupport/translation.h"

namespace korvena {
namespace {

// Standard error carries the message boxes; Qt's notes about the session (no
// runtime folder and the like) would read as one. A failed write is reported
// all the same.
void QuietQt() {
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
      std::fprintf(stderr, "korvena-calc: %s\n", text.toLocal8Bit().constData());
  });
}

// Fonts and pictures need a Qt Gui application; it runs offscreen, and the C
// locale the results were written in is put back after it took the
// environment's.
std::string WriteReportOffscreen(const std::string& path, const DesignReport& report, ReportKind kind) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QuietQt();
  int argc = 1;
  char name[] = "korvena-calc";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  std::setlocale(LC_ALL, "C");
  return WriteReport(path, report, kind);
}

bool WritePlotOffscreen(const SweepResult& sweep, const std::string& path, std::string& error) {
  QuietQt();
  return WriteSweepPlot(sweep, path, error);
}

bool SetDrawingLanguage(const char* code) {
  const std::optional<Language> language = LanguageFromCode(QString::fromLatin1(code));
  return language && SetLanguage(*language);
}

constexpr CalcDrawing kDrawing = {WriteReportOffscreen, WritePlotOffscreen, SetDrawingLanguage};

}  // namespace
}  // namespace korvena

extern "C" __attribute__((visibility("default"))) const korvena::CalcDrawing* KorvenaCalcDrawing() {
  return &korvena::kDrawing;
}
