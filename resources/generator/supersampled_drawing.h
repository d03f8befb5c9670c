#pragma once

#include <QImage>
#include <QPainter>
#include <QSize>
#include <functional>

namespace flipstrip::pictures {

// Draws a picture with smooth edges: `draw` paints at `size` on a transparent canvas that is really
// kSupersampling times larger and painted without anti-aliasing; each block of subpixels is then
// averaged into one pixel. QPainter's own anti-aliasing would leave dark seams where two shapes
// meet, and its blending may round differently from one processor to another; the average is ours
// and gives the same bytes everywhere. Paint with opaque colours only: edges get their alpha from
// the average. Returns a Format_ARGB32 image.
inline constexpr int kSupersampling = 8;
QImage DrawSupersampled(QSize size, const std::function<void(QPainter&)>& draw);

}  // namespace flipstrip::pictures
