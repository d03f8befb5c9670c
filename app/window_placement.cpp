#include "app/window_placement.h"

#include <QDialog>
#include <QEvent>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "platform/qt/exception_box.h"

namespace flipstrip {

namespace {

// How far the outer frame reaches beyond the window on each side; none while the window system has
// not told.
QMargins FrameMargins(const QWidget& window) {
  const QRect outer = window.frameGeometry();
  const QRect inner = window.geometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

void CentreOnScreen(QWidget& window) {
  window.move(CentredPosition(window.screen()->geometry(), window.frameGeometry().size()));
}

// Centres its window when it is first shown and again when a frame first turns up, then goes. Only
// a frame's arrival moves the window, never the user's moving or widening it.
class FrameCentring : public QObject {
 public:
  explicit FrameCentring(QWidget& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    RunGuarded([&] {
      if (watched != &window_) return;
      switch (event->type()) {
        case QEvent::Show:
          if (!shown_) Centre();
          shown_ = true;
          break;
        // Whichever comes first once the window system has framed the window.
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Paint:
          if (shown_ && FrameMargins(window_) != centredBy_) Centre();
          break;
        default:
          break;
      }
    });
    return false;
  }

 private:
  void Centre() {
    centredBy_ = FrameMargins(window_);
    CentreOnScreen(window_);
    if (!centredBy_.isNull()) {
      window_.removeEventFilter(this);
      deleteLater();
    }
  }

  QWidget& window_;
  bool shown_ = false;
  QMargins centredBy_;
};

}  // namespace

QPoint CentredPosition(const QRect& area, const QSize& window) {
  // Integer division truncates toward zero, also for a window larger than the area.
  const int left = area.left() + (area.width() - window.width()) / 2;
  const int top = area.top() + (area.height() - window.height()) / 2;
  return QPoint(std::max(left, 0), std::max(top, 0));
}

void FixHeightAndCentreOnScreen(QWidget& window) {
  // A window without a layout keeps the height it has.
  const QSize needed = window.minimumSizeHint();
  window.setFixedHeight(needed.isValid() ? needed.height() : window.height());
  // Placed already, so that a window system that places windows itself leaves it where it is meant to
  // be; the first showing centres it again by what the frame is known to be by then.
  CentreOnScreen(window);
  new FrameCentring(window);
}

void ShowModalCentredOn(QDialog& window, const QWidget& owner) {
  // Until a window has been shown, the window system has not told its frame; it gives it a frame
  // like the owner's, which is what the centring assumes.
  const QSize ownerFrame = owner.frameGeometry().size() - owner.size();
  window.move(CentredPosition(owner.frameGeometry(), window.size() + ownerFrame));
  // Made at the window system now rather than when shown, so it can be told whose it is first.
  window.winId();
  window.windowHandle()->setTransientParent(owner.window()->windowHandle());
  window.exec();
}

}  // namespace flipstrip
