#pragma once

#include <QRgb>

#include "engine/viewer_state.h"
#include "platform/qt/image_overlay.h"
#include "platform/rect.h"

namespace flipstrip {

class ImageWidget;
struct DeviceArea;

// The grid over the strip view, off at first: a thin line along the edges of every cell the applied
// size and the layout cut, or while a data file's sheet plays of every frame of its animation, and
// the cell the drawing area shows (CellRect, as the frame it shows was cut) outlined in a second,
// contrasting colour. It is drawn over the picture, never into StripBitmap, on whole
// device pixels without smoothing, so it stays crisp at every zoom and desktop scale.
class SheetGrid : public ImageOverlay {
 public:
  static constexpr QRgb kLineColour = qRgb(0x00, 0xFF, 0xFF);
  static constexpr QRgb kShownCellColour = qRgb(0xFF, 0x00, 0x00);

  // Draws over view from now on, for as long as both live.
  SheetGrid(const ViewerState& viewer, ImageWidget& view);
  ~SheetGrid() override;
  SheetGrid(const SheetGrid&) = delete;
  SheetGrid& operator=(const SheetGrid&) = delete;

  bool Shown() const { return shown_; }
  void SetShown(bool shown);
  // After the cells were cut anew (a size applied, a layout changed): the whole view is repainted.
  void CellsChanged();
  // After the drawing area showed a frame (a tick, a pick, a step): the frame's cell is outlined,
  // and only it and the cell outlined before are repainted. Allocates nothing.
  void FollowShownCell();
  // The drawing area shows no frame any more: no cell is outlined.
  void AreaCleared();

  void PaintOver(QPainter& painter, const QRect& pixels, int block) override;

 private:
  // From this many pixels each way on the screen, a cell's outline is repainted by its edges alone.
  static constexpr int kLargeCellSide = 64;

  void Outline(const TRect& cell);
  // The lines over area of the view, f device pixels to a picture pixel, drawn within reach.
  void OutlineFrames(QPainter& painter, const TRect& area, double f, const DeviceArea& reach) const;
  void OutlineCells(QPainter& painter, const TRect& area, double f, const DeviceArea& reach) const;
  bool IsLarge(const TRect& cell) const;

  const ViewerState& viewer_;
  ImageWidget& view_;
  bool shown_ = false;
  TRect outlined_{};
};

}  // namespace flipstrip
