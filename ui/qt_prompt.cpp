#include "ui/qt_prompt.h"

#include <QMessageBox>

#include "ui/qt_text.h"

namespace korvena {
namespace {

QString Caption() { return QStringLiteral("Внимание!"); }

}  // namespace

void QtPrompt::Message(const std::string& text) {
  if (beforeBox_) beforeBox_();
  QMessageBox box(QMessageBox::NoIcon, Caption(), Qs(text), QMessageBox::Ok, owner_);
  box.exec();
}

bool QtPrompt::Ask(const std::string& text) {
  if (beforeBox_) beforeBox_();
  QMessageBox box(QMessageBox::NoIcon, Caption(), Qs(text), QMessageBox::Ok | QMessageBox::Cancel, owner_);
  box.setDefaultButton(QMessageBox::Ok);
  return box.exec() == QMessageBox::Ok;
}

void QtPrompt::Error(const std::string& text) {
  if (beforeBox_) beforeBox_();
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Korvena"), Qs(text), QMessageBox::Ok, owner_);
  box.exec();
}

}  // namespace korvena
