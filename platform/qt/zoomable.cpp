#include "platform/qt/zoomable.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QWheelEvent>
#include <algorithm>

#include "platform/qt/system_actions.h"

namespace flipstrip {

namespace {

constexpr int kNotch = 120;  // QWheelEvent's angle of one notch

}  // namespace

void Zoomable::SetZoom(int factor) {
  const int clamped = std::clamp(factor, kMinZoom, kMaxZoom);
  if (clamped == zoom_) return;
  const int from = zoom_;
  zoom_ = clamped;
  ZoomChanged(from, clamped);
}

bool Zoomable::ZoomByWheel(QWheelEvent& event) {
  if (!(event.modifiers() & Qt::ControlModifier)) return false;
  wheelRest_ += event.angleDelta().y();
  const int notches = wheelRest_ / kNotch;
  wheelRest_ -= notches * kNotch;
  SetZoom(zoom_ + notches);
  event.accept();
  return true;
}

void Zoomable::ZoomByMenu(QWidget& area, QContextMenuEvent& event) {
  QMenu menu(&area);
  QActionGroup factors(&menu);
  for (int factor = kMinZoom; factor <= kMaxZoom; ++factor) {
    QAction* action = menu.addAction(QStringLiteral("%1×").arg(factor));
    action->setCheckable(true);
    action->setChecked(factor == zoom_);
    action->setData(factor);
    factors.addAction(action);
  }
  if (const QAction* chosen = System().ChooseFromMenu(menu, event.globalPos())) SetZoom(chosen->data().toInt());
  event.accept();
}

}  // namespace flipstrip
