#pragma once

#include <cstdint>
#include <string>

#include "platform/bitmap.h"
#include "platform/rect.h"

namespace flipstrip {

// What the platform's controls offer to whoever drives them: a text, an enabled flag, a drawing
// area. The Qt controls implement them; the engine's tests use plain fakes.

// An entry field's text or a label's caption.
class TextControl {
 public:
  virtual ~TextControl() = default;
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
};

// A control that can be enabled and disabled.
class EnableControl {
 public:
  virtual ~EnableControl() = default;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
};

// The drawing area of the tick. It paints nothing of its own: a frame is visible only as a tick
// drew it.
class DrawingArea {
 public:
  virtual ~DrawingArea() = default;
  // Copies rect of frame onto the same rectangle of the area, clipped to the area.
  virtual void DrawFrame(const TBitmap& frame, const TRect& rect) = 0;
  // Size requests. The area is laid out to fill its panel, so its size never changes; a request
  // that differs from the current size only has the area repainted empty.
  virtual void RequestWidth(std::int32_t width) = 0;
  virtual void RequestHeight(std::int32_t height) = 0;
};

}  // namespace flipstrip
