#include "ui/about_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "qtsupport/translation.h"
#include "ui/app.h"
#include "qtsupport/dialog_units.h"
#include "ui/picture_label.h"
#include "version.h"

namespace korvena {
namespace {

// The object name of every control that has a numeric id.
const ControlName kControlNames[] = {
    {100, "aboutDialog"},
    {128, "programIcon"},
    {1, "okButton"},
};

}  // namespace

std::span<const ControlName> AboutDialogControlNames() { return kControlNames; }

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  NameControl(this, kControlNames, 100);
  setWindowTitle(Qtr("AboutDialog", "О програме"));
  // A fixed frame with a caption and the system menu.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFont(DialogUnits::DialogFont());
  const DialogUnits& du = DialogUnits::Standard();
  setFixedSize(du.X(260), du.Y(95));

  // An icon control takes the icon's own size, 32 x 32, at its position, in
  // the pixels of the screen the box is on.
  auto* icon = new PictureLabel([](qreal ratio) { return KorvenaIcon().pixmap(QSize(32, 32), ratio); }, this);
  NameControl(icon, kControlNames, 128);
  icon->setGeometry(du.X(11), du.Y(17), 32, 32);

  // The program and its version, centred between the icon and the right edge.
  auto* name = new QLabel(Qtr("AboutDialog", "Korvena, версия %1").arg(QStringLiteral(KORVENA_VERSION)), this);
  name->setObjectName(QStringLiteral("versionLabel"));
  name->setTextFormat(Qt::PlainText);
  name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  name->setGeometry(du.Rect(40, 22, 180, 8));

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  NameControl(ok, kControlNames, 1);
  ok->setGeometry(du.Rect(105, 72, 50, 16));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace korvena
