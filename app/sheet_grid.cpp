#include "app/sheet_grid.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/qt/image_widget.h"

namespace flipstrip {

namespace {

// An area of device pixels, both ends included, in 64 bits: a cell may reach far past the view.
struct DeviceArea {
  std::int64_t left, top, right, bottom;

  DeviceArea Inside(const DeviceArea& clip) const {
    return {std::max(left, clip.left), std::max(top, clip.top), std::min(right, clip.right),
            std::min(bottom, clip.bottom)};
  }
  bool IsEmpty() const { return right < left || bottom < top; }
};

// The first device pixel whose centre lies at or after a position: the device pixels that show a
// picture pixel's block are those whose centres lie inside it, so an edge drawn there stands on
// the cell's own pixels at any desktop scale.
std::int64_t FirstFrom(double position) { return std::int64_t(std::ceil(position - 0.5)); }

// The device pixels of a rectangle of picture pixels, with f device pixels to a picture pixel.
DeviceArea OnDevice(const TRect& pixels, double f) {
  return {FirstFrom(pixels.Left * f), FirstFrom(pixels.Top * f), FirstFrom(pixels.Right * f) - 1,
          FirstFrom(pixels.Bottom * f) - 1};
}

// The one-pixel frame just inside area, cut to clip.
void DrawFrame(QPainter& painter, const DeviceArea& area, const DeviceArea& clip, QRgb colour) {
  if (area.IsEmpty()) return;
  const DeviceArea sides[] = {{area.left, area.top, area.right, area.top},
                              {area.left, area.bottom, area.right, area.bottom},
                              {area.left, area.top, area.left, area.bottom},
                              {area.right, area.top, area.right, area.bottom}};
  for (const DeviceArea& side : sides) {
    const DeviceArea shown = side.Inside(clip);
    if (shown.IsEmpty()) continue;
    painter.fillRect(QRect(int(shown.left), int(shown.top), int(shown.right - shown.left + 1),
                           int(shown.bottom - shown.top + 1)),
                     QColor::fromRgb(colour));
  }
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
  view_.UpdatePixels(before);
  view_.UpdatePixels(outlined_);
}

void SheetGrid::PaintOver(QPainter& painter, const QRect& pixels, int zoom) {
  if (!shown_) return;
  // Drawn in device pixels, so every line is whole ones.
  const double scale = painter.device()->devicePixelRatioF();
  const double f = zoom * scale;
  painter.save();
  painter.setWorldTransform(QTransform::fromScale(1 / scale, 1 / scale));
  const TRect area = Rect(pixels.left(), pixels.top(), pixels.right() + 1, pixels.bottom() + 1);
  const DeviceArea clip = OnDevice(area, f);
  const DeviceArea reach{clip.left - 1, clip.top - 1, clip.right + 1, clip.bottom + 1};

  const SheetCut cut = CutOf(viewer_);
  const CellSpan cells = cut.CellsTouching(area, viewer_.Counted);
  for (std::int32_t row = cells.First.Row; row <= cells.Last.Row; ++row)
    for (std::int32_t column = cells.First.Column; column <= cells.Last.Column; ++column)
      DrawFrame(painter, OnDevice(cut.Cell({column, row}), f), reach, kLineColour);
  DrawFrame(painter, OnDevice(outlined_, f), reach, kShownCellColour);
  painter.restore();
}

}  // namespace flipstrip
