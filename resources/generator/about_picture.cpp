#include "about_picture.h"

#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>

#include "spaceship.h"
#include "supersampled_drawing.h"

namespace flipstrip::pictures {
namespace {

constexpr QSize kPictureSize(181, 161);
// Cards and arrow turn about a point below the picture, as a hand holds a fan of cards.
constexpr QPointF kFanPivot(90.5, 197.0);
constexpr double kFanRadius = 115.0;
constexpr int kCardCount = 4;
constexpr double kDegreesBetweenCards = 18.0;
constexpr double kFirstCardDegrees = -(kCardCount - 1) * kDegreesBetweenCards / 2;
// The ship turns as it does from one cell of the sample strip to the next.
constexpr double kShipDegreesPerCard = 20.0;

// A card in its own units, centred on the origin, drawn at kCardScale: a frame of film with a pale
// rim that keeps overlapping cards apart.
constexpr double kCardScale = 0.75;
constexpr QRectF kCardRim(-30.5, -37.5, 61.0, 75.0);
constexpr QRectF kCard(-29.0, -36.0, 58.0, 72.0);
constexpr QRectF kWindow(-25.0, -25.0, 50.0, 50.0);
constexpr double kPerforationTop = -33.0;
constexpr double kPerforationBottom = 28.0;
constexpr QSizeF kPerforationSize(7.0, 5.0);
constexpr int kPerforationsPerRow = 4;
constexpr double kPerforationPitch = 13.0;
constexpr double kShipScale = 1.65;

// The arrow over the fan, from the first card's side to the last: the direction of play.
constexpr double kArrowRadius = 163.0;
constexpr double kArrowStartDegrees = -28.0;
constexpr double kArrowEndDegrees = 25.0;
constexpr double kArrowWidth = 6.0;
constexpr double kArrowHeadLength = 12.0;
constexpr double kArrowHeadHalfWidth = 9.0;

const QColor kRimColour(200, 200, 210);
const QColor kFilmColour(38, 38, 48);
const QColor kPerforationColour(236, 230, 214);
const QColor kArrowColour(255, 140, 30);

// Leaves the painter scaled and clipped to the card's window: call it between save and restore.
void DrawCard(QPainter& painter, double shipDegrees) {
  painter.scale(kCardScale, kCardScale);
  painter.setBrush(kRimColour);
  painter.drawRoundedRect(kCardRim, 4.5, 4.5);
  painter.setBrush(kFilmColour);
  painter.drawRoundedRect(kCard, 3.0, 3.0);
  painter.setBrush(kPerforationColour);
  const double firstLeft =
      -(kPerforationsPerRow - 1) * kPerforationPitch / 2 - kPerforationSize.width() / 2;
  for (int hole = 0; hole < kPerforationsPerRow; ++hole) {
    const double left = firstLeft + hole * kPerforationPitch;
    painter.drawRoundedRect(QRectF({left, kPerforationTop}, kPerforationSize), 1.0, 1.0);
    painter.drawRoundedRect(QRectF({left, kPerforationBottom}, kPerforationSize), 1.0, 1.0);
  }
  painter.setBrush(Qt::black);
  painter.drawRect(kWindow);
  painter.setClipRect(kWindow, Qt::IntersectClip);
  DrawSpaceship(painter, {0.0, 0.0}, kShipScale, shipDegrees);
}

// Angles are measured as on the fan: from straight up, clockwise. QPainterPath counts from
// three o'clock, anticlockwise.
void DrawArrow(QPainter& painter) {
  const QRectF circle(-kArrowRadius, -kArrowRadius, 2 * kArrowRadius, 2 * kArrowRadius);
  QPainterPath arc;
  arc.arcMoveTo(circle, 90.0 - kArrowStartDegrees);
  arc.arcTo(circle, 90.0 - kArrowStartDegrees, kArrowStartDegrees - kArrowEndDegrees);
  painter.strokePath(arc, QPen(kArrowColour, kArrowWidth, Qt::SolidLine, Qt::FlatCap));

  painter.save();
  painter.rotate(kArrowEndDegrees);
  painter.setBrush(kArrowColour);
  painter.drawPolygon(QPolygonF({{0.0, -kArrowRadius - kArrowHeadHalfWidth},
                                 {kArrowHeadLength, -kArrowRadius},
                                 {0.0, -kArrowRadius + kArrowHeadHalfWidth}}));
  painter.restore();
}

}  // namespace

QImage DrawAboutPicture() {
  return DrawSupersampled(kPictureSize, [](QPainter& painter) {
    painter.translate(kFanPivot);
    for (int card = 0; card < kCardCount; ++card) {
      painter.save();
      painter.rotate(kFirstCardDegrees + card * kDegreesBetweenCards);
      painter.translate(0.0, -kFanRadius);
      DrawCard(painter, card * kShipDegreesPerCard);
      painter.restore();
    }
    DrawArrow(painter);
  });
}

}  // namespace flipstrip::pictures
