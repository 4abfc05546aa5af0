// One tooltip control per window, with control tools (a widget) and rectangle
// tools (an area of the window with an id): shown 100 ms after the pointer
// rests, again 100 ms after it moves to another tool, hidden after 30 s,
// wrapped at 250 px, on a pale yellow background (255, 240, 160). It watches
// the mouse on the window and all its children without touching their own
// event handling.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <vector>

class QLabel;
class QWidget;

namespace korvena {

class ToolTipController : public QObject {
  Q_OBJECT
 public:
  static constexpr int kInitialDelayMs = 100;
  static constexpr int kReshowDelayMs = 100;
  static constexpr int kAutoPopMs = 30000;
  static constexpr int kMaxWidthPx = 250;

  explicit ToolTipController(QWidget* window);
  ~ToolTipController() override;

  void AddControlTool(QWidget* control, const QString& text);
  void AddRectTool(int id, const QRect& rectInWindow, const QString& text);
  // Replaces the text of a rectangle tool (by id) or of a control tool (by the
  // control's object name "<kind><id>" is not needed: use the widget).
  void SetToolText(int id, const QString& text);
  // A control tool's text (a new language).
  void SetControlToolText(QWidget* control, const QString& text);
  QString ToolText(int id) const;
  QRect ToolRect(int id) const;

  // The text of the tool under a point of the window, empty for none; the
  // control tools win over the rectangle tools, as they are registered first.
  QString ToolTextAt(const QPoint& windowPos) const;
  // The tip window while it is shown, else null (for tests and screenshots).
  QLabel* TipWindow() const;
  // Shows the tip of the tool at a window point at once (for screenshots).
  void ShowTipAt(const QPoint& windowPos);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Tool {
    QPointer<QWidget> control;  // null for a rectangle tool
    int id = 0;
    QRect rect;
    QString text;
  };
  int ToolAt(const QPoint& windowPos) const;
  void Show();
  void Hide();

  QWidget* window_;
  std::vector<Tool> tools_;
  QTimer showTimer_;
  QTimer hideTimer_;
  QLabel* tip_ = nullptr;
  int current_ = -1;  // tool under the pointer
  int shown_ = -1;    // tool whose tip is up
  QPoint lastGlobal_;
};

}  // namespace korvena
