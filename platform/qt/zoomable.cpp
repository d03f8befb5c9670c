/*
 * Converts between a widget's logical pixels and the screen's device pixels, and turns Ctrl +
 * wheel turns and context-menu choices into zoom changes. Both ways end in SetZoom, which clamps
 * the factor and calls ZoomChanged only on a real change.
 */
#include "platform/qt/zoomable.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "platform/qt/system_actions.h"

namespace flipstrip {

int DevicePixelsPerPixel(int zoom, qreal scale) { return zoom * std::max(1, int(std::lround(scale))); }

QRect DeviceCovering(const QRect& logical, qreal scale) {
  if (logical.isEmpty()) return {};
  const QPoint from(int(std::floor(logical.left() * scale)), int(std::floor(logical.top() * scale)));
  // The exclusive far edge is scaled, then ceiled: logical (1,1) 2×2 at scale 1.5 gives from
  // (1,1), to ceil(3 × 1.5) = 5, so 4×4 device pixels.
  const QPoint to(int(std::ceil((logical.right() + 1) * scale)), int(std::ceil((logical.bottom() + 1) * scale)));
  return QRect(from, to - QPoint(1, 1));
}

QRect LogicalCovering(const QRect& device, qreal scale) {
  if (device.isEmpty()) return {};
  const QPoint from(int(std::floor(device.left() / scale)), int(std::floor(device.top() / scale)));
  const QPoint to(int(std::ceil((device.right() + 1) / scale)), int(std::ceil((device.bottom() + 1) / scale)));
  return QRect(from, to - QPoint(1, 1));
}

int Zoomable::DeviceBlock(const QWidget& area) const { return DevicePixelsPerPixel(zoom_, area.devicePixelRatioF()); }

void Zoomable::SetZoom(int factor) {
  const int clamped = std::clamp(factor, kMinZoom, kMaxZoom);
  if (clamped == zoom_) return;
  const int from = zoom_;
  zoom_ = clamped;
  ZoomChanged(from, clamped);
}

bool Zoomable::ZoomByWheel(QWheelEvent& event) {
  if (!(event.modifiers() & Qt::ControlModifier)) return false;
  // A turn under a notch adds 0, and SetZoom then returns without calling ZoomChanged; the event
  // is still taken.
  SetZoom(zoom_ + wheel_.Add(event.angleDelta().y()));
  event.accept();
  return true;
}

void Zoomable::ZoomByMenu(QWidget& area, QContextMenuEvent& event) {
  QMenu menu(&area);
  // The group makes the factors exclusive; it, the actions and their connections go with the stack
  // menu.
  QActionGroup factors(&menu);
  for (int factor = kMinZoom; factor <= kMaxZoom; ++factor) {
    QAction* action = menu.addAction(QStringLiteral("%1×").arg(factor));
    action->setCheckable(true);
    action->setChecked(factor == zoom_);
    factors.addAction(action);
    QObject::connect(action, &QAction::triggered, [this, factor] { SetZoom(factor); });
  }
  if (!area.actions().isEmpty()) {
    menu.addSeparator();
    // The area's actions are shown, not taken over: they stay the area's.
    menu.addActions(area.actions());
  }
  // The menu triggers the action chosen, whoever it belongs to.
  System().ChooseFromMenu(menu, event.globalPos());
  event.accept();
}

}  // namespace flipstrip
