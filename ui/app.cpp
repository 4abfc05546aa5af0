#include "qtsupport/translation.h"
#include "ui/app.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QResource>
#include <QStyleFactory>
#include <algorithm>
#include <iterator>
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

qreal PictureRatio(qreal deviceRatio) {
  // A hair of tolerance: a ratio worked out by the platform may miss 1.5 in
  // its last bit, and 1.5 must still be copied pixel for pixel.
  for (qreal ratio : kPictureRatios)
    if (ratio >= deviceRatio - 1e-3) return ratio;
  return kPictureRatios[std::size(kPictureRatios) - 1];
}

namespace {
QStringList& ReadSoFar() {
  static QStringList names;
  return names;
}
}  // namespace

QStringList PicturesRead() { return ReadSoFar(); }

const QPixmap& Picture(const QString& name, qreal deviceRatio) {
  // Decoded once per process and only when first shown: the pictures never
  // change. A map, so the references handed out stay valid.
  static std::map<QString, QPixmap> cache;
  const qreal ratio = PictureRatio(deviceRatio);
  const QString resourceName =
      ratio == 1.0 ? name : name + QLatin1Char('@') + QString::number(ratio) + QLatin1Char('x');
  auto it = cache.find(resourceName);
  if (it == cache.end()) {
    InitResources();
    QPixmap pixmap;
    const QResource resource(QStringLiteral(":/") + resourceName + QStringLiteral(".argb"));
    if (resource.isValid()) {
      QImage image = DecodePicture(resource.uncompressedData());
      if (!image.isNull()) {
        pixmap = QPixmap::fromImage(std::move(image));
        pixmap.setDevicePixelRatio(ratio);
      }
    }
    ReadSoFar().append(resourceName);
    it = cache.emplace(resourceName, std::move(pixmap)).first;
  }
  return it->second;
}

namespace {

constexpr int kIconSides[] = {16, 24, 32, 48, 64, 96, 128};

QString IconPictureName(int side) { return QStringLiteral("korvena-%1").arg(side); }

// The icon without its pixels: a window manager or a view asks for one size
// and gets that side alone, so a window that shows no icon (or shows it at 1x)
// reads none of the larger ones.
class KorvenaIconEngine : public QIconEngine {
 public:
  QIconEngine* clone() const override { return new KorvenaIconEngine; }
  QString key() const override { return QStringLiteral("korvena"); }
  bool isNull() override {
    InitResources();
    return !QResource(QStringLiteral(":/") + IconPictureName(kIconSides[0]) + QStringLiteral(".argb")).isValid();
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (int side : kIconSides) sizes.append(QSize(side, side));
    return sizes;
  }
  // Like an icon of pixmaps: never larger than asked, never larger than its
  // largest side, square.
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = std::min({size.width(), size.height(), kIconSides[std::size(kIconSides) - 1]});
    return side > 0 ? QSize(side, side) : QSize();
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    const QSize wanted = actualSize(size, mode, state);
    if (wanted.isEmpty()) return {};
    int side = kIconSides[std::size(kIconSides) - 1];
    for (int s : kIconSides) {
      if (s >= wanted.width()) {
        side = s;
        break;
      }
    }
    const QPixmap& drawn = Picture(IconPictureName(side));
    if (drawn.isNull() || drawn.size() == wanted) return drawn;
    return drawn.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const QPixmap drawn = pixmap(rect.size() * painter->device()->devicePixelRatio(), mode, state);
    if (!drawn.isNull()) painter->drawPixmap(rect, drawn);
  }
};

}  // namespace

QIcon KorvenaIcon() { return QIcon(new KorvenaIconEngine); }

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
  // The language the user chose last time (Russian when none).
  SetLanguage(SavedLanguage());
  // The settings and the catalogue are opened by bare name in the current folder.
  CKorvenaDlg window;
  window.exec();
  return 0;
}

}  // namespace korvena
