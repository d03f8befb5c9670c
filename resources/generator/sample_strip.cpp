#include "sample_strip.h"

#include "spaceship.h"
#include "supersampled_drawing.h"

namespace flipstrip::pictures {
namespace {

constexpr double kDegreesPerCell = 360.0 / kSampleCellCount;
// Keeps the wing tips inside their cell whichever way the ship points.
constexpr double kShipScale = 0.98;

}  // namespace

QImage DrawSampleStrip() {
  const QSize size(kSampleCellCount * kSampleCellSize + kSampleSpareColumns, kSampleCellSize);
  const QImage strip = DrawSupersampled(size, [&size](QPainter& painter) {
    painter.fillRect(QRectF(0, 0, size.width(), size.height()), Qt::black);
    for (int cell = 0; cell < kSampleCellCount; ++cell) {
      const QRectF bounds(cell * kSampleCellSize, 0, kSampleCellSize, kSampleCellSize);
      // Each cell is a frame of its own: a ship must never reach into its neighbour.
      painter.setClipRect(bounds);
      DrawSpaceship(painter, bounds.center(), kShipScale, cell * kDegreesPerCell);
    }
  });
  return strip.convertToFormat(QImage::Format_RGB32);
}

}  // namespace flipstrip::pictures
