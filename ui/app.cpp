#include "ui/app.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QSvgRenderer>

#include "ui/dialog_units.h"
#include "ui/main_window.h"
#include "ui/resources_init.h"

namespace korvena {
namespace {

// Fusion, with the check and radio boxes of the dialog manager: Fusion's own
// 14 px box and 6 px gap would push the longer Russian labels past their
// rectangles.
class DialogStyle : public QProxyStyle {
 public:
  DialogStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    switch (metric) {
      case PM_IndicatorWidth:
      case PM_IndicatorHeight:
      case PM_ExclusiveIndicatorWidth:
      case PM_ExclusiveIndicatorHeight:
        return 13;
      case PM_CheckBoxLabelSpacing:
      case PM_RadioButtonLabelSpacing:
        return 4;
      default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }
};

}  // namespace

QPixmap RenderPicture(const QString& resource) {
  // Rendered once per process: the pictures never change.
  static QHash<QString, QPixmap> cache;
  auto it = cache.constFind(resource);
  if (it != cache.constEnd()) return *it;
  InitResources();
  QPixmap pixmap;
  QSvgRenderer renderer(resource);
  const QSize size = renderer.defaultSize();
  if (renderer.isValid() && !size.isEmpty()) {
    pixmap = QPixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  }
  cache.insert(resource, pixmap);
  return pixmap;
}

QIcon KorvenaIcon() {
  InitResources();
  QIcon icon;
  QSvgRenderer renderer(QStringLiteral(":/korvena.svg"));
  if (!renderer.isValid()) return icon;
  for (int side : {16, 24, 32, 48, 64}) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(0, 0, side, side));
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

void ConfigureApplication(QApplication& app) {
  InitResources();
  app.setStyle(new DialogStyle);  // the application takes ownership
  app.setFont(DialogUnits::DialogFont());
  app.setWindowIcon(KorvenaIcon());
  app.setApplicationName(QStringLiteral("Korvena"));
  // The desktop entry korvena.desktop, so the window manager finds the icon.
  app.setDesktopFileName(QStringLiteral("korvena"));
}

CKorvenaApp::CKorvenaApp(int& argc, char** argv) : app_(std::make_unique<QApplication>(argc, argv)) {
  ConfigureApplication(*app_);
}

CKorvenaApp::~CKorvenaApp() = default;

int CKorvenaApp::InitInstance() {
  // The settings and the catalogue are opened by bare name in the current folder.
  CKorvenaDlg window;
  window.exec();
  return 0;
}

}  // namespace korvena
