/*
 * Emits clicked when the left button is released inside the label, after QLabel's own release
 * handling has run.
 */
#include "platform/qt/click_label.h"

#include <QMouseEvent>

namespace flipstrip {

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace flipstrip
