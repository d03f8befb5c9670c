#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/decode_options.h"
#include "platform/rect.h"

namespace flipstrip {

// How a tag plays its frames, as the sprite tool names it in the file.
enum class TagDirection {
  kForward,          // "forward": from first to last
  kReverse,          // "reverse": from last to first
  kPingPong,         // "pingpong": first to last and back, each end shown once
  kPingPongReverse,  // "pingpong_reverse": last to first and back, each end shown once
};

// A named run of frames: an animation of the sheet.
struct SheetTag {
  std::string name;
  std::int32_t from = 0;  // the first frame's number, counted from 0 in the file's order
  std::int32_t to = 0;    // the last frame's number, included; never below from
  TagDirection direction = TagDirection::kForward;
  // How often the tool's timeline plays the tag before going on past it; 0 where the file says
  // nothing (the tool writes it only above 0). A tag that loops by itself plays on regardless.
  std::int32_t repeat = 0;

  friend bool operator==(const SheetTag&, const SheetTag&) = default;
};

// One frame: where its pixels lie in the picture and where they go in its canvas.
struct SheetFrame {
  std::string name;  // the key of a hash layout, an array layout's "filename"; may be empty
  // What the frame covers in the picture ("frame"): w × h, or h × w when rotated. It may be larger
  // than the sprite by an inner padding, the sprite being its centred part.
  TRect sheetRect;
  bool rotated = false;  // stored turned 90° clockwise
  // Where the sprite goes in the frame's canvas ("spriteSourceSize"), unturned; a packer that crops
  // a sprite but keeps its place may put part of it outside, which is not drawn.
  TRect spriteRect;
  PictureSize canvas;  // the size of the picture the sprite was cut from ("sourceSize")
  std::optional<std::uint32_t> durationMs;  // 1 to TTimer::kLongestPeriodMs; none in packers' files

  friend bool operator==(const SheetFrame&, const SheetFrame&) = default;
};

// What a sprite tool's JSON says of a sheet.
struct SheetData {
  std::vector<SheetFrame> frames;  // in the file's order; at least one
  std::vector<SheetTag> tags;      // in the file's order
  std::string image;               // the picture's path as the file writes it ("meta.image"); may be empty

  friend bool operator==(const SheetData&, const SheetData&) = default;
};

}  // namespace flipstrip
