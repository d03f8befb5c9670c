#pragma once

#include <QPainter>
#include <QPointF>

namespace flipstrip::pictures {

// The sprite of the sample strip: a small ship seen from above, nose up at angle 0, turned
// clockwise by `angleDegrees` around `centre`. At scale 1 it lies within 14.2 units of `centre`
// whichever way it points. The light stays fixed at the top left of the screen while the ship
// turns, so each facet brightens and darkens as it faces the light and away: the turn reads as
// turning, not as a flat picture rotated.
void DrawSpaceship(QPainter& painter, QPointF centre, double scale, double angleDegrees);

}  // namespace flipstrip::pictures
