#include "ui/app.h"

#include <QApplication>
#include <QImage>
#include <QProxyStyle>
#include <QResource>
#include <QStyleFactory>
#include <map>
#include <utility>

#include "qtsupport/dialog_units.h"
#include "ui/main_window.h"
#include "qtsupport/picture_file.h"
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
  // The menu bar asks for its overflow arrow when it is made; its one entry
  // never overflows the fixed window, and the arrow's image file would have
  // every image format plugin loaded (the SVG library with them) at start-up.
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) return {};
    return QProxyStyle::standardIcon(icon, option, widget);
  }
};

}  // namespace

const QPixmap& Picture(const QString& name) {
  // Decoded once per process and only when first shown: the pictures never
  // change. A map, so the references handed out stay valid.
  static std::map<QString, QPixmap> cache;
  auto it = cache.find(name);
  if (it == cache.end()) {
    InitResources();
    QPixmap pixmap;
    const QResource resource(QStringLiteral(":/") + name + QStringLiteral(".argb"));
    if (resource.isValid()) {
      QImage image = DecodePicture(resource.uncompressedData());
      if (!image.isNull()) pixmap = QPixmap::fromImage(std::move(image));
    }
    it = cache.emplace(name, std::move(pixmap)).first;
  }
  return it->second;
}

QIcon KorvenaIcon() {
  QIcon icon;
  for (int side : {16, 24, 32, 48, 64}) {
    const QPixmap& pixmap = Picture(QStringLiteral("korvena-%1").arg(side));
    if (!pixmap.isNull()) icon.addPixmap(pixmap);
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
