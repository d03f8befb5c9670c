/*
 * Paints the panel from the outside in, shrinking one rectangle as it goes: the optional win-panel
 * border, the outer bevel, the border-width gap, then the inner bevel. Each setter stores its
 * value and schedules a repaint.
 */
#include "platform/qt/bevel_panel.h"

#include <QPainter>
#include <qdrawutil.h>

namespace flipstrip {

namespace {

// Draws a bevel of the given width just inside area and returns what lies within it.
QRect DrawBevel(QPainter& painter, const QRect& area, BevelPanel::Bevel bevel, int width, const QPalette& palette) {
  // None draws nothing and takes no width, so the gap starts right at the area's edge.
  if (bevel == BevelPanel::None) return area;
  qDrawShadePanel(&painter, area, palette, bevel == BevelPanel::Lowered, width);
  // Each side moves in by width: a 100×50 area with width 2 leaves 96×46 at (2, 2).
  return area.adjusted(width, width, -width, -width);
}

}  // namespace

void BevelPanel::setBevelOuter(Bevel bevel) {
  bevelOuter_ = bevel;
  update();
}

void BevelPanel::setBevelInner(Bevel bevel) {
  bevelInner_ = bevel;
  update();
}

void BevelPanel::setBevelWidth(int width) {
  bevelWidth_ = width;
  update();
}

void BevelPanel::setBorderWidth(int width) {
  borderWidth_ = width;
  update();
}

void BevelPanel::setSingleBorder(bool on) {
  singleBorder_ = on;
  update();
}

void BevelPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect area = rect();
  if (singleBorder_) {
    qDrawWinPanel(&painter, area, palette(), true);
    area.adjust(kSingleBorderWidth, kSingleBorderWidth, -kSingleBorderWidth, -kSingleBorderWidth);
  }
  area = DrawBevel(painter, area, bevelOuter_, bevelWidth_, palette());
  // The gap is only stepped over, not painted. What lies inside the inner bevel is not needed, so
  // its return goes unused.
  area.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
  DrawBevel(painter, area, bevelInner_, bevelWidth_, palette());
}

}  // namespace flipstrip
