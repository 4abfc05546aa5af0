#include "ui/qt_prompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include "qtsupport/translation.h"
#include "qtsupport/qt_text.h"

namespace korvena {
namespace {

QString Caption() { return Qtr("MessageBox", "Внимание!"); }

// A box stands over the dialog that asked: the core selection dialog shares
// the main window's prompt.
QWidget* BoxParent(QWidget* owner) {
  QWidget* modal = QApplication::activeModalWidget();
  return modal ? modal : owner;
}

// The buttons speak the program's language, whatever Qt translations the
// machine has: the question itself tells the user to press "Отмена".
void NameButtons(QMessageBox& box) {
  if (QAbstractButton* ok = box.button(QMessageBox::Ok)) ok->setText(QStringLiteral("OK"));
  if (QAbstractButton* cancel = box.button(QMessageBox::Cancel)) cancel->setText(Qtr("MessageBox", "Отмена"));
}

}  // namespace

void QtPrompt::Message(const std::string& text) {
  if (beforeBox_) beforeBox_();
  QMessageBox box(QMessageBox::NoIcon, Caption(), Qs(text), QMessageBox::Ok, BoxParent(owner_));
  NameButtons(box);
  box.exec();
}

bool QtPrompt::Ask(const std::string& text) {
  if (beforeBox_) beforeBox_();
  QMessageBox box(QMessageBox::NoIcon, Caption(), Qs(text), QMessageBox::Ok | QMessageBox::Cancel, BoxParent(owner_));
  NameButtons(box);
  box.setDefaultButton(QMessageBox::Ok);
  return box.exec() == QMessageBox::Ok;
}

void QtPrompt::Error(const std::string& text) {
  if (beforeBox_) beforeBox_();
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Korvena"), Qs(text), QMessageBox::Ok, BoxParent(owner_));
  NameButtons(box);
  box.exec();
}

}  // namespace korvena
