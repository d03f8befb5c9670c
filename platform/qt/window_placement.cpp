#include "platform/qt/window_placement.h"

#include <QDialog>
#include <algorithm>

namespace flipstrip {

QPoint CentredPosition(const QRect& area, const QSize& window) {
  // Integer division truncates toward zero, also for a window larger than the area.
  const int left = area.left() + (area.width() - window.width()) / 2;
  const int top = area.top() + (area.height() - window.height()) / 2;
  return QPoint(std::max(left, 0), std::max(top, 0));
}

void ShowModalCentredOn(QDialog& window, const QWidget& owner) {
  // Until a window has been shown, the window system has not told its frame; it gives it a frame
  // like the owner's, which is what the centring assumes.
  const QSize ownerFrame = owner.frameGeometry().size() - owner.size();
  window.move(CentredPosition(owner.frameGeometry(), window.size() + ownerFrame));
  window.exec();
}

}  // namespace flipstrip
