#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/byte_source.h"
#include "platform/sheet_data/sheet_data.h"

namespace flipstrip {

// The most bytes read as sheet data: some 60,000 frames as Aseprite writes them, far more than any
// sheet a bitmap holds is cut into in practice. A larger file is refused before any of it is read.
inline constexpr std::uint64_t kMaxSheetDataBytes = std::uint64_t{16} << 20;

// How many bytes at the start of a file tell whether it is sheet data.
inline constexpr std::size_t kSheetDataProbeBytes = 1024;

// Whether a file that starts with these bytes is sheet data rather than a picture: a JSON object,
// its first byte past an optional UTF-8 byte order mark and white space '{'.
bool StartsLikeSheetData(std::span<const std::uint8_t> start);

// Reads a sprite tool's JSON description of a sheet: Aseprite's --data output in either layout (a
// "frames" object keyed by the frames' names, taken in the order written, or a "frames" array) and
// TexturePacker's generic JSON hash and array, with or without durations. Fields it does not use
// are ignored. Refuses (with its reason, see messages.h) text that is no JSON, JSON without frames
// (a multi-atlas file among others), a frame or tag whose fields are missing, mistyped or disagree,
// a duration of 0 or less or past TTimer::kLongestPeriodMs, a tag outside the frames, and frames or
// canvases past what a bitmap holds (EOutOfResources). Never looks at the picture: see
// CheckSheetFitsPicture. The work and memory it takes grow with the bytes alone.
SheetData ReadSheetData(std::span<const std::uint8_t> bytes);

// ReadSheetData on the file at path, read whole. A file that cannot be opened throws EFOpenError
// (kCannotOpenFile); one of more than kMaxSheetDataBytes is refused (kSheetDataTooLarge).
SheetData ReadSheetDataFile(const std::string& path);

// Refuses (kSheetFrameOutside, naming it) the first frame that reaches past a picture of that size.
void CheckSheetFitsPicture(const SheetData& sheet, std::int32_t pictureWidth, std::int32_t pictureHeight);

// The picture of the sheet read from dataPath: its "meta.image" taken from the data file's folder
// (an absolute path as it is) when that is a file; otherwise the file of the data file's own name
// with ".png" beside it, which stands in for a path of another machine or an old name. When neither
// is there, throws EFOpenError with kSheetPictureMissing naming both (kCannotOpenFile naming the
// second, for data that names no picture).
std::string SheetPicturePath(const std::string& dataPath, const SheetData& sheet);

}  // namespace flipstrip
