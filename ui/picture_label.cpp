#include "ui/picture_label.h"

#include <QEvent>
#include <utility>

#include "qtsupport/translation.h"
#include "ui/app.h"

namespace korvena {

PictureLabel::PictureLabel(Source source, QWidget* parent) : QLabel(parent), source_(std::move(source)) {
  // A window not shown yet reports the ratio of the screen it will open on.
  FollowScreen();
}

PictureLabel* PictureLabel::ForPicture(const QString& name, QWidget* parent) {
  return new PictureLabel([name](qreal ratio) { return Picture(LocalPictureName(name), ratio); }, parent);
}

QSize PictureLabel::PictureSize() const {
  // 225 x 176 pixels at 1.5 are 150 x 117.3: the picture's own 150 x 117.
  return pixmap().deviceIndependentSize().toSize();
}

bool PictureLabel::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
      FollowScreen();
      break;
    case QEvent::LanguageChange:  // a picture with words has a copy per language
      shownRatio_ = 0;
      FollowScreen();
      break;
    default:
      break;
  }
  return QLabel::event(event);
}

void PictureLabel::paintEvent(QPaintEvent* event) {
  // Should a ratio change reach the window without an event to the label
  // (the scale of the screen changed under it), the paint that follows it
  // still finds the right pixels.
  FollowScreen();
  QLabel::paintEvent(event);
}

void PictureLabel::FollowScreen() {
  const qreal ratio = devicePixelRatioF();
  if (ratio == shownRatio_) return;
  shownRatio_ = ratio;
  setPixmap(source_(ratio));
}

}  // namespace korvena
