#include "platform/qt/zoomable.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QWheelEvent>
#include <algorithm>

#include "platform/qt/system_actions.h"

namespace flipstrip {

void Zoomable::SetZoom(int factor) {
  const int clamped = std::clamp(factor, kMinZoom, kMaxZoom);
  if (clamped == zoom_) return;
  const int from = zoom_;
  zoom_ = clamped;
  ZoomChanged(from, clamped);
}

bool Zoomable::ZoomByWheel(QWheelEvent& event) {
  if (!(event.modifiers() & Qt::ControlModifier)) return false;
  SetZoom(zoom_ + wheel_.Add(event.angleDelta().y()));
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
    factors.addAction(action);
    QObject::connect(action, &QAction::triggered, [this, factor] { SetZoom(factor); });
  }
  if (!area.actions().isEmpty()) {
    menu.addSeparator();
    menu.addActions(area.actions());
  }
  // The menu triggers the action chosen, whoever it belongs to.
  System().ChooseFromMenu(menu, event.globalPos());
  event.accept();
}

}  // namespace flipstrip
