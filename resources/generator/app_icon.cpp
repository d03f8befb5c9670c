/*
 * Builds the application icon from one list of filled rectangles and ellipses on a 16-unit grid,
 * then renders that list two ways: as a supersampled raster at any pixel size, and as SVG text.
 * IconShapes rebuilds the same list for each path, so a changed shape shows in every PNG and in
 * the SVG alike. The raster path snaps each shape's bounds to whole pixels before painting, while
 * the SVG keeps grid units and lets its viewBox scale them. Shapes are painted in list order, so
 * later ones cover earlier ones: film, then perforations, then each frame's sky, grass, ball and
 * shine.
 */
#include "app_icon.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <array>
#include <cmath>
#include <vector>

#include "supersampled_drawing.h"

namespace flipstrip::pictures {
namespace {

// The shapes are laid out on this grid; at 16 pixels every straight edge falls on a pixel edge.
constexpr double kGridSize = 16.0;
// The SVG's nominal size: the largest PNG.
constexpr int kSvgSize = 256;

// Chooses how a Shape is drawn: drawEllipse or drawRoundedRect for the PNG, <ellipse> or <rect>
// for the SVG.
enum class ShapeKind {
  Box,    // a rectangle, its corners rounded by `cornerRadius`
  Round,  // the ellipse inside `bounds`
};

struct Shape {
  ShapeKind kind;
  QRectF bounds;  // in grid units
  QColor colour;
  // In grid units and used only by Box; the default zero gives square corners and, in the SVG, no
  // rx attribute.
  double cornerRadius = 0.0;
};

const QColor kFilmColour(38, 38, 48);
const QColor kPerforationColour(236, 230, 214);
const QColor kSkyColour(70, 110, 170);
const QColor kPlayingSkyColour(110, 175, 245);
const QColor kGrassColour(70, 170, 80);
const QColor kBallColour(255, 140, 30);
const QColor kBallShineColour(255, 214, 150);

constexpr int kPerforationsPerRow = 5;
// Hole lefts are 1, 4, 7, 10 and 13; each hole is 2 wide, so the last ends at 15, one unit inside
// the film's right edge.
constexpr double kPerforationPitch = 3.0;
constexpr int kFrameCount = 3;
// Frame lefts are 1, 6 and 11; each frame is 4 wide, leaving one-unit bars of film between them.
constexpr double kFramePitch = 5.0;
constexpr int kPlayingFrame = 1;
// The ball is up in the first frame, on the grass in the second, up again in the third.
constexpr std::array<double, kFrameCount> kBallTops = {5.5, 8.0, 5.5};

std::vector<Shape> IconShapes() {
  std::vector<Shape> shapes;
  // The film spans y 2 to 14, so the hole rows at y 3 and 12 sit one unit inside its top and
  // bottom edges.
  shapes.push_back({ShapeKind::Box, {0, 2, 16, 12}, kFilmColour, 1.5});
  for (int hole = 0; hole < kPerforationsPerRow; ++hole) {
    const double left = 1.0 + kPerforationPitch * hole;
    shapes.push_back({ShapeKind::Box, {left, 3, 2, 1}, kPerforationColour});
    shapes.push_back({ShapeKind::Box, {left, 12, 2, 1}, kPerforationColour});
  }
  for (int frame = 0; frame < kFrameCount; ++frame) {
    const double left = 1.0 + kFramePitch * frame;
    const double ballTop = kBallTops[static_cast<std::size_t>(frame)];
    shapes.push_back({ShapeKind::Box, {left, 5, 4, 6},
                      frame == kPlayingFrame ? kPlayingSkyColour : kSkyColour});
    // The grass covers the bottom unit of the sky (y 10 to 11); it must come after the sky in the
    // list to stay visible.
    shapes.push_back({ShapeKind::Box, {left, 10, 4, 1}, kGrassColour});
    // The 2-unit ball is centred in the 4-unit frame; with top 8 its bottom is 10, resting on the
    // grass, and with top 5.5 it hangs 2.5 units above.
    shapes.push_back({ShapeKind::Round, {left + 1, ballTop, 2, 2}, kBallColour});
    shapes.push_back({ShapeKind::Round, {left + 1.3, ballTop + 0.3, 0.7, 0.7}, kBallShineColour});
  }
  return shapes;
}

// Straight edges land on whole pixels at every size, so small icons stay crisp.
QRectF SnappedToPixels(const QRectF& gridBounds, double pixelsPerUnit) {
  // Each edge is rounded separately and the size is taken from the rounded edges, so two shapes
  // sharing an edge meet on the same pixel. At size 24 (1.5 pixels per unit), a hole from 1 to 3
  // gives 1.5 → 2 and 4.5 → 5, three pixels wide.
  const auto snap = [pixelsPerUnit](double unit) { return std::round(unit * pixelsPerUnit); };
  const double left = snap(gridBounds.left());
  const double top = snap(gridBounds.top());
  return {left, top, snap(gridBounds.right()) - left, snap(gridBounds.bottom()) - top};
}

// Six significant digits print whole numbers without a decimal point and fractions briefly, e.g.
// 16 as "16" and 1.3 as "1.3".
QString SvgNumber(double value) { return QString::number(value, 'g', 6); }

QString SvgElement(const Shape& shape) {
  const QRectF& box = shape.bounds;
  const QString fill = shape.colour.name();
  if (shape.kind == ShapeKind::Round) {
    return QString(R"(<ellipse cx="%1" cy="%2" rx="%3" ry="%4" fill="%5"/>)")
        .arg(SvgNumber(box.center().x()), SvgNumber(box.center().y()),
             SvgNumber(box.width() / 2), SvgNumber(box.height() / 2), fill);
  }
  const QString corners =
      shape.cornerRadius > 0 ? QString(R"( rx="%1")").arg(SvgNumber(shape.cornerRadius)) : "";
  return QString(R"(<rect x="%1" y="%2" width="%3" height="%4"%5 fill="%6"/>)")
      .arg(SvgNumber(box.x()), SvgNumber(box.y()), SvgNumber(box.width()),
           SvgNumber(box.height()), corners, fill);
}

}  // namespace

QImage DrawAppIcon(int size) {
  const double pixelsPerUnit = size / kGridSize;
  return DrawSupersampled({size, size}, [pixelsPerUnit](QPainter& painter) {
    for (const Shape& shape : IconShapes()) {
      const QRectF bounds = SnappedToPixels(shape.bounds, pixelsPerUnit);
      painter.setBrush(shape.colour);
      if (shape.kind == ShapeKind::Round) {
        painter.drawEllipse(bounds);
      } else {
        // Corner radii are scaled but not snapped; at size 16 the film's 1.5-unit radius stays 1.5
        // pixels.
        const double radius = shape.cornerRadius * pixelsPerUnit;
        painter.drawRoundedRect(bounds, radius, radius);
      }
    }
  });
}

QByteArray AppIconSvg() {
  // QString::arg fills every %1, so width and height are both 256; with a viewBox of 16 each grid
  // unit covers 16 pixels at the nominal size.
  QString svg = QString(R"(<svg xmlns="http://www.w3.org/2000/svg" width="%1" height="%1" )"
                        R"(viewBox="0 0 %2 %2">)")
                    .arg(kSvgSize)
                    .arg(SvgNumber(kGridSize)) +
                "\n";
  for (const Shape& shape : IconShapes()) {
    svg += "  " + SvgElement(shape) + "\n";
  }
  svg += "</svg>\n";
  return svg.toUtf8();
}

}  // namespace flipstrip::pictures
