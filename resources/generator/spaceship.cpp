#include "spaceship.h"

#include <QColor>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace flipstrip::pictures {
namespace {

struct Vector3 {
  double x;
  double y;
  double z;  // towards the viewer
};

// A flat piece of the ship: its outline in ship units (y grows towards the tail), its colour in
// full light, and the direction its surface faces before the ship turns.
struct Facet {
  QPolygonF outline;
  QColor colour;
  Vector3 normal;
};

// Up and to the left of the screen, in front of it.
constexpr Vector3 kTowardsLight{-0.55, -0.6, 0.58};
constexpr double kAmbient = 0.3;

const QColor kHullColour(240, 130, 40);
const QColor kWingColour(70, 140, 230);
const QColor kStripeColour(235, 50, 60);
const QColor kCanopyColour(150, 235, 255);
const QColor kFlameColour(255, 215, 80);

// Only the left half is listed; the right half is its mirror image.
const std::vector<Facet>& LeftHalf() {
  static const std::vector<Facet> facets = {
      {{{-2.4, -2.0}, {-10.5, 4.0}, {-10.5, 7.5}, {-2.4, 6.5}}, kWingColour, {-0.45, 0.15, 0.88}},
      {{{-10.5, 4.0}, {-11.6, 4.6}, {-11.6, 8.2}, {-10.5, 7.5}}, kStripeColour, {-0.8, 0.0, 0.6}},
      {{{0.0, -12.5}, {-3.2, -2.5}, {-2.7, 7.5}, {0.0, 8.5}}, kHullColour, {-0.75, -0.2, 0.63}},
  };
  return facets;
}

Facet Mirrored(const Facet& facet) {
  Facet mirror = facet;
  for (QPointF& point : mirror.outline) {
    point.setX(-point.x());
  }
  mirror.normal.x = -mirror.normal.x;
  return mirror;
}

double Length(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Lambert shading of a facet whose normal has been turned with the ship.
QColor Shaded(const QColor& colour, const Vector3& normal, double angleRadians) {
  const double cosine = std::cos(angleRadians);
  const double sine = std::sin(angleRadians);
  const Vector3 turned{normal.x * cosine - normal.y * sine, normal.x * sine + normal.y * cosine,
                       normal.z};
  const double facing = (turned.x * kTowardsLight.x + turned.y * kTowardsLight.y +
                         turned.z * kTowardsLight.z) /
                        (Length(turned) * Length(kTowardsLight));
  const double light = kAmbient + (1.0 - kAmbient) * std::max(0.0, facing);
  const auto channel = [light](int value) {
    return std::clamp(static_cast<int>(std::lround(value * light)), 0, 255);
  };
  return {channel(colour.red()), channel(colour.green()), channel(colour.blue())};
}

void DrawFacet(QPainter& painter, const Facet& facet, double angleRadians) {
  painter.setBrush(Shaded(facet.colour, facet.normal, angleRadians));
  painter.drawPolygon(facet.outline);
}

}  // namespace

void DrawSpaceship(QPainter& painter, QPointF centre, double scale, double angleDegrees) {
  const double angleRadians = angleDegrees * std::numbers::pi / 180.0;
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.translate(centre);
  painter.rotate(angleDegrees);
  painter.scale(scale, scale);

  // The engine flames glow by themselves, so they are not shaded.
  painter.setBrush(kFlameColour);
  for (const double side : {-1.0, 1.0}) {
    painter.drawPolygon(
        QPolygonF({{side * 0.4, 8.0}, {side * 2.4, 8.0}, {side * 1.4, 11.8}}));
  }
  for (const Facet& facet : LeftHalf()) {
    DrawFacet(painter, facet, angleRadians);
    DrawFacet(painter, Mirrored(facet), angleRadians);
  }
  painter.setBrush(Shaded(kCanopyColour, {0.0, -0.3, 0.95}, angleRadians));
  painter.drawEllipse(QPointF(0.0, -4.5), 1.5, 3.2);
  painter.restore();
}

}  // namespace flipstrip::pictures
