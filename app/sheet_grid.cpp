#include "app/sheet_grid.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/qt/image_widget.h"

namespace flipstrip {

// An area of device pixels, both ends included, in 64 bits: a cell may reach far past the view.
struct DeviceArea {
  std::int64_t left, top, right, bottom;

  DeviceArea Inside(const DeviceArea& clip) const {
    return {std::max(left, clip.left), std::max(top, clip.top), std::min(right, clip.right),
            std::min(bottom, clip.bottom)};
  }
  bool IsEmpty() const { return right < left || bottom < top; }
};

namespace {

// The first device pixel whose centre lies at or after a position: the device pixels that show a
// picture pixel's block are those whose centres lie inside it, so an edge drawn there stands on
// the cell's own pixels at any desktop scale.
std::int64_t FirstFrom(double position) { return std::int64_t(std::ceil(position - 0.5)); }

// The device pixels of a rectangle of picture pixels, with f device pixels to a picture pixel.
DeviceArea OnDevice(const TRect& pixels, double f) {
  return {FirstFrom(pixels.Left * f), FirstFrom(pixels.Top * f), FirstFrom(pixels.Right * f) - 1,
          FirstFrom(pixels.Bottom * f) - 1};
}

// The one-pixel frame just inside area, cut to clip, in the painter's brush: its four sides in one
// call, which costs the painter less than four.
void DrawFrame(QPainter& painter, const DeviceArea& area, const DeviceArea& clip) {
  if (area.IsEmpty()) return;
  const DeviceArea sides[] = {{area.left, area.top, area.right, area.top},
                              {area.left, area.bottom, area.right, area.bottom},
                              {area.left, area.top, area.left, area.bottom},
                              {area.right, area.top, area.right, area.bottom}};
  QRect shown[4];
  int count = 0;
  for (const DeviceArea& side : sides) {
    const DeviceArea inside = side.Inside(clip);
    if (inside.IsEmpty()) continue;
    shown[count++] = QRect(int(inside.left), int(inside.top), int(inside.right - inside.left + 1),
                           int(inside.bottom - inside.top + 1));
  }
  if (count > 0) painter.drawRects(shown, count);
}

// In floating point: a cell cut at the 32-bit range's ends may be 2^32 pixels each way.
double Area(const TRect& rect) { return rect.IsEmpty() ? 0 : double(rect.Width()) * double(rect.Height()); }

// The smallest rectangle that holds both; an empty one adds nothing.
TRect Bounds(const TRect& a, const TRect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return Rect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom));
}

}  // namespace

SheetGrid::SheetGrid(const ViewerState& viewer, ImageWidget& view) : viewer_(viewer), view_(view) {
  view_.SetOverlay(this);
}

SheetGrid::~SheetGrid() { view_.SetOverlay(nullptr); }

void SheetGrid::SetShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  view_.update();
}

void SheetGrid::CellsChanged() {
  if (shown_) view_.update();
}

void SheetGrid::FollowShownCell() { Outline(viewer_.CellRect); }

void SheetGrid::AreaCleared() { Outline(TRect{}); }

void SheetGrid::Outline(const TRect& cell) {
  // Followed while the grid is off too, so that switching it on outlines the right cell.
  const TRect before = outlined_;
  outlined_ = cell;
  if (!shown_ || outlined_ == before) return;
  // Only the two outlines change. Large cells repaint along their edges alone: four thin bands
  // cost less than an inside. Two small cells side by side with nothing between them, as one
  // tick's two mostly are, repaint as the one rectangle they make, which costs less than two.
  const TRect both = Bounds(before, outlined_);
  if (IsLarge(before) || IsLarge(outlined_)) {
    view_.UpdateEdges(before);
    view_.UpdateEdges(outlined_);
  } else if (Area(both) == Area(before) + Area(outlined_)) {
    view_.UpdatePixels(both);
  } else {
    view_.UpdatePixels(before);
    view_.UpdatePixels(outlined_);
  }
}

bool SheetGrid::IsLarge(const TRect& cell) const {
  const int zoom = view_.Zoom();
  return cell.Width() * zoom >= kLargeCellSide && cell.Height() * zoom >= kLargeCellSide;
}

void SheetGrid::PaintOver(QPainter& painter, const QRect& pixels, int block) {
  if (!shown_) return;
  // The painter draws in device pixels, so every line is whole ones.
  const double f = block;
  const TRect area = Rect(pixels.left(), pixels.top(), pixels.right() + 1, pixels.bottom() + 1);
  const DeviceArea clip = OnDevice(area, f);
  const DeviceArea reach{clip.left - 1, clip.top - 1, clip.right + 1, clip.bottom + 1};

  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(kLineColour));
  if (viewer_.Sheet)
    OutlineFrames(painter, area, f, reach);
  else
    OutlineCells(painter, area, f, reach);
  painter.setBrush(QColor(kShownCellColour));
  DrawFrame(painter, OnDevice(outlined_, f), reach);
}

void SheetGrid::OutlineFrames(QPainter& painter, const TRect& area, double f, const DeviceArea& reach) const {
  const StateCells cells = CellsOf(viewer_);
  for (std::int32_t index = 0; index < cells.Count(); ++index) {
    const TRect frame = cells.Cell(index);
    const bool touches = frame.Left < area.Right && area.Left < frame.Right && frame.Top < area.Bottom &&
                         area.Top < frame.Bottom;
    if (touches && frame != outlined_) DrawFrame(painter, OnDevice(frame, f), reach);
  }
}

void SheetGrid::OutlineCells(QPainter& painter, const TRect& area, double f, const DeviceArea& reach) const {
  const SheetCut cut = CutOf(viewer_);
  const CellSpan cells = cut.CellsTouching(area, viewer_.Counted);
  for (std::int32_t row = cells.First.Row; row <= cells.Last.Row; ++row)
    for (std::int32_t column = cells.First.Column; column <= cells.Last.Column; ++column) {
      const TRect cell = cut.Cell({column, row});
      // The outline covers this frame exactly.
      if (cell != outlined_) DrawFrame(painter, OnDevice(cell, f), reach);
    }
}

}  // namespace flipstrip
