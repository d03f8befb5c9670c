// The sheet data reader on any bytes: data or a clean refusal with its reason, never a crash or a
// stray exception; what it reads keeps the promises the rest relies on, and every frame of it draws
// within a small bitmap from a small sheet, however its rectangles lie.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/tag_cycle.h"
#include "platform/exceptions.h"
#include "platform/sheet_data/sheet_data_reader.h"
#include "platform/sheet_frame_drawing.h"
#include "platform/timer.h"

namespace {

using namespace flipstrip;

void CheckRead(const SheetData& sheet) {
  if (sheet.frames.empty()) __builtin_trap();
  for (const SheetFrame& frame : sheet.frames) {
    if (frame.sheetRect.Left < 0 || frame.sheetRect.Top < 0 || frame.sheetRect.Width() < 0 ||
        frame.sheetRect.Height() < 0)
      __builtin_trap();
    if (frame.durationMs && (*frame.durationMs == 0 || *frame.durationMs > TTimer::kLongestPeriodMs)) __builtin_trap();
  }
  for (const SheetTag& tag : sheet.tags)
    for (const std::int32_t frame : TagCycle(tag))
      if (frame < 0 || std::size_t(frame) >= sheet.frames.size()) __builtin_trap();
}

void DrawEach(const SheetData& sheet) {
  static TBitmap picture, canvas;
  if (picture.Width() == 0) {
    picture.SetSize(32, 32);
    picture.ScanLine(0)[0] = 0x80402010u;
    picture.SetOpaque(false);
    canvas.SetSize(48, 48);
  }
  for (const SheetFrame& frame : sheet.frames)
    DrawSheetFrame(canvas, Rect(8, 8, 56, 56), TBackdrop::Checker(), picture, frame);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const SheetData sheet = ReadSheetData(std::span(data, size));
    CheckRead(sheet);
    DrawEach(sheet);
    CheckSheetFitsPicture(sheet, 32, 32);
  } catch (const Exception& error) {
    if (error.Reason() == Refusal::kNone) __builtin_trap();
  }
  return 0;
}
