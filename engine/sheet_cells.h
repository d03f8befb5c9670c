#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/cell_source.h"
#include "engine/play_settings.h"
#include "platform/decode_options.h"
#include "platform/sheet_data/sheet_data.h"

namespace flipstrip {

// The cells of a sheet a sprite tool's data file describes: the frames one of its animations shows,
// in the order it shows them (its cycle of frame numbers). A cell is its frame's rectangle in the
// picture, drawn as the file says (trimmed, turned, padded) into the animation's canvas; it shows
// for the frame's own duration while FileDurations is on and the file gives one, else for the pause.
class SheetCells final : public CellSource {
 public:
  // cycle: frame numbers of sheet, each below its frame count.
  SheetCells(const SheetData& sheet, std::span<const std::int32_t> cycle, const PlaySettings& settings)
      : sheet_(sheet), cycle_(cycle), settings_(settings) {}

  std::int32_t Count() const override { return std::int32_t(cycle_.size()); }
  // Nothing outside the cycle.
  TRect Cell(std::int32_t index) const override;
  std::uint32_t DurationMs(std::int32_t index) const override;
  // The frame over the backdrop in the sprite's area (DrawSheetFrame); outside the cycle the
  // backdrop alone.
  void Draw(TBitmap& frame, const TRect& frameRect, const PlaySettings& settings, const TBitmap& strip,
            std::int32_t index) const override;

 private:
  const SheetFrame* FrameAt(std::int32_t index) const;

  const SheetData& sheet_;
  std::span<const std::int32_t> cycle_;
  const PlaySettings& settings_;
};

// An animation of a sheet as it plays: its cycle of frame numbers and the canvas it is drawn on,
// the largest of its frames' canvases.
struct SheetAnimation {
  std::optional<std::string> tag;  // the tag that plays; none: every frame
  std::vector<std::int32_t> cycle;
  PictureSize canvas;
};

// The tag named (the first of that name, looped as the tool loops it: TagCycle), or every frame in
// the file's order when tag is none or no tag has that name.
SheetAnimation AnimationOf(const SheetData& sheet, const std::optional<std::string>& tag);

}  // namespace flipstrip
