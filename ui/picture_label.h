// A fixed picture control: a label that shows one picture at its own logical
// size, drawn for the device pixel ratio of the screen its window is on, and
// takes the pixels of another ratio when the window moves to a screen of that
// ratio, so the picture stays as sharp as the text around it.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <functional>

namespace korvena {

class PictureLabel : public QLabel {
  Q_OBJECT
 public:
  // The pixmap to show on a screen of a device pixel ratio, with that ratio
  // (or the one it was drawn for) set on it.
  using Source = std::function<QPixmap(qreal deviceRatio)>;

  PictureLabel(Source source, QWidget* parent);
  // A picture compiled into the program (Picture(name, ratio)).
  static PictureLabel* ForPicture(const QString& name, QWidget* parent);

  // The picture's size in logical pixels; empty without a picture.
  QSize PictureSize() const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Takes the pixmap for the ratio the label is shown at now, if it has not.
  void FollowScreen();

  Source source_;
  qreal shownRatio_ = 0;
};

}  // namespace korvena
