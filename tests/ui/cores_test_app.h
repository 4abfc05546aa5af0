// The one QApplication of the ui test program, made on first use; other test
// files of the program may have made it already.
#pragma once

#include <QApplication>
#include <QtGlobal>

namespace korvena::testing {

inline void EnsureQtApplication() {
  if (QApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "korvena_ui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

}  // namespace korvena::testing
