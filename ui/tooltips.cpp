#include "ui/tooltips.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

#include "qtsupport/dialog_units.h"

namespace korvena {

ToolTipController::ToolTipController(QWidget* window) : QObject(window), window_(window) {
  showTimer_.setSingleShot(true);
  hideTimer_.setSingleShot(true);
  connect(&showTimer_, &QTimer::timeout, this, &ToolTipController::Show);
  connect(&hideTimer_, &QTimer::timeout, this, &ToolTipController::Hide);
  // Every queued input event of the application passes here first; only those
  // of this window and its children are looked at.
  qApp->installEventFilter(this);
}

ToolTipController::~ToolTipController() {
  if (qApp) qApp->removeEventFilter(this);
  delete tip_;
}

void ToolTipController::AddControlTool(QWidget* control, const QString& text) {
  tools_.push_back(Tool{control, 0, QRect(), text});
}

void ToolTipController::AddRectTool(int id, const QRect& rect, const QString& text) {
  tools_.push_back(Tool{nullptr, id, rect, text});
}

void ToolTipController::SetControlToolText(QWidget* control, const QString& text) {
  for (Tool& tool : tools_)
    if (tool.control == control) tool.text = text;
}

void ToolTipController::SetToolText(int id, const QString& text) {
  for (std::size_t i = 0; i < tools_.size(); ++i) {
    if (!tools_[i].control && tools_[i].id == id) {
      tools_[i].text = text;
      if (shown_ == static_cast<int>(i) && tip_) {
        tip_->setText(text);
        tip_->adjustSize();
      }
    }
  }
}

QString ToolTipController::ToolText(int id) const {
  for (const Tool& t : tools_)
    if (!t.control && t.id == id) return t.text;
  return {};
}

QRect ToolTipController::ToolRect(int id) const {
  for (const Tool& t : tools_)
    if (!t.control && t.id == id) return t.rect;
  return {};
}

int ToolTipController::ToolAt(const QPoint& p) const {
  for (std::size_t i = 0; i < tools_.size(); ++i) {
    const Tool& t = tools_[i];
    if (t.control) {
      if (t.control->isVisible() && QRect(t.control->mapTo(window_, QPoint(0, 0)), t.control->size()).contains(p))
        return static_cast<int>(i);
    } else if (t.rect.contains(p)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

QString ToolTipController::ToolTextAt(const QPoint& p) const {
  int i = ToolAt(p);
  return i < 0 ? QString() : tools_[static_cast<std::size_t>(i)].text;
}

QLabel* ToolTipController::TipWindow() const { return (tip_ && tip_->isVisible()) ? tip_ : nullptr; }

void ToolTipController::ShowTipAt(const QPoint& p) {
  current_ = ToolAt(p);
  lastGlobal_ = window_->mapToGlobal(p);
  Show();
}

bool ToolTipController::eventFilter(QObject* watched, QEvent* event) {
  QWidget* w = qobject_cast<QWidget*>(watched);
  if (!w || !(w == window_ || window_->isAncestorOf(w))) return false;
  switch (event->type()) {
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(event);
      lastGlobal_ = me->globalPosition().toPoint();
      int tool = ToolAt(window_->mapFromGlobal(lastGlobal_));
      if (tool != current_) {
        const bool wasShown = shown_ >= 0;
        Hide();
        current_ = tool;
        if (tool >= 0) showTimer_.start(wasShown ? kReshowDelayMs : kInitialDelayMs);
      } else if (shown_ < 0 && tool >= 0) {
        showTimer_.start(kInitialDelayMs);  // the pointer comes to rest
      }
      break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
      Hide();
      showTimer_.stop();
      break;
    case QEvent::Leave:
      if (w == window_) {
        Hide();
        showTimer_.stop();
        current_ = -1;
      }
      break;
    case QEvent::Hide:
      if (w == window_) Hide();
      break;
    default:
      break;
  }
  return false;
}

void ToolTipController::Show() {
  if (current_ < 0 || current_ >= static_cast<int>(tools_.size())) return;
  const QString& text = tools_[static_cast<std::size_t>(current_)].text;
  if (text.isEmpty()) return;
  if (!tip_) {
    tip_ = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    tip_->setObjectName(QStringLiteral("tooltip"));
    tip_->setFont(DialogUnits::DialogFont());
    tip_->setTextFormat(Qt::PlainText);
    tip_->setStyleSheet(QStringLiteral(
        "QLabel { background-color: rgb(255, 240, 160); color: black; border: 1px solid rgb(118, 118, 118); "
        "padding: 2px; }"));
  }
  tip_->setText(text);
  // Wrap only what is wider than the tip may be.
  tip_->setWordWrap(false);
  tip_->adjustSize();
  if (tip_->width() > kMaxWidthPx) {
    tip_->setWordWrap(true);
    tip_->setFixedWidth(kMaxWidthPx);
    tip_->setFixedHeight(tip_->heightForWidth(kMaxWidthPx));
  } else {
    tip_->setMinimumSize(0, 0);
    tip_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  QPoint pos = lastGlobal_ + QPoint(2, 20);
  if (QScreen* s = window_->screen()) {
    QRect avail = s->availableGeometry();
    if (pos.x() + tip_->width() > avail.right()) pos.setX(avail.right() - tip_->width());
    if (pos.y() + tip_->height() > avail.bottom()) pos.setY(lastGlobal_.y() - tip_->height() - 4);
  }
  tip_->move(pos);
  tip_->show();
  shown_ = current_;
  hideTimer_.start(kAutoPopMs);
}

void ToolTipController::Hide() {
  hideTimer_.stop();
  if (tip_) tip_->hide();
  shown_ = -1;
}

}  // namespace korvena
