#include "platform/sheet_data/sheet_data_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/bitmap.h"
#include "platform/exceptions.h"
#include "platform/file_source.h"
#include "platform/sheet_data/sheet_json.h"
#include "platform/timer.h"

namespace flipstrip {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::int64_t kMaxCoordinate = std::numeric_limits<std::int32_t>::max();

// The member of that name of an object (the first, were it written twice); nullptr when there is
// none or value is no object.
const Json* Member(const Json& value, std::string_view name) {
  if (!value.is_object()) return nullptr;
  const auto found = value.find(name);
  return found == value.end() ? nullptr : &*found;
}

// A whole number from low to high, as an integer or as a fraction-free number written with a
// point or an exponent; none for anything else.
std::optional<std::int64_t> WholeNumber(const Json& value, std::int64_t low, std::int64_t high) {
  // Whole numbers of 0 and above are parsed as unsigned, and may pass the signed range.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > std::uint64_t(high) || std::int64_t(number) < low) return std::nullopt;
    return std::int64_t(number);
  }
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (number < low || number > high) return std::nullopt;
    return number;
  }
  if (value.is_number_float()) {
    const double number = value.get<double>();
    if (!(number >= double(low) && number <= double(high)) || std::floor(number) != number) return std::nullopt;
    return std::int64_t(number);
  }
  return std::nullopt;
}

// The whole numbers of an object's named members, each from low to kMaxCoordinate; none when the
// object is missing or any of them is.
template <std::size_t N>
std::optional<std::array<std::int32_t, N>> Coordinates(const Json* object, const std::array<const char*, N>& names,
                                                       const std::array<std::int64_t, N>& low) {
  if (object == nullptr || !object->is_object()) return std::nullopt;
  std::array<std::int32_t, N> numbers{};
  for (std::size_t i = 0; i < N; ++i) {
    const Json* member = Member(*object, names[i]);
    const auto number = member ? WholeNumber(*member, low[i], kMaxCoordinate) : std::nullopt;
    if (!number) return std::nullopt;
    numbers[i] = std::int32_t(*number);
  }
  return numbers;
}

// A rectangle written as {x, y, w, h}, its far edges within the 32-bit range. Only a sprite's place
// in its canvas may lie left of or above it: a packer that keeps the sprite's place when it crops
// writes that.
std::optional<TRect> RectangleOf(const Json* object, std::int64_t lowest = 0) {
  const auto xywh = Coordinates(object, std::array{"x", "y", "w", "h"}, std::array<std::int64_t, 4>{lowest, lowest, 0, 0});
  if (!xywh) return std::nullopt;
  const auto [x, y, w, h] = *xywh;
  if (std::int64_t{x} + w > kMaxCoordinate || std::int64_t{y} + h > kMaxCoordinate) return std::nullopt;
  return Rect(x, y, x + w, y + h);
}

std::optional<PictureSize> SizeOf(const Json* object) {
  const auto wh = Coordinates(object, std::array{"w", "h"}, std::array<std::int64_t, 2>{0, 0});
  if (!wh) return std::nullopt;
  return PictureSize{(*wh)[0], (*wh)[1]};
}

std::int32_t WidthOf(const TRect& rect) { return std::int32_t(rect.Width()); }
std::int32_t HeightOf(const TRect& rect) { return std::int32_t(rect.Height()); }

// One frame, named as messages name it.
SheetFrame ReadFrame(const Json& entry, std::string name) {
  const Json* frameField = Member(entry, "frame");
  const auto frame = RectangleOf(frameField);
  if (!frame) Refuse(Refusal::kSheetFrameFields, name);

  bool rotated = false;
  if (const Json* field = Member(entry, "rotated")) {
    if (!field->is_boolean()) Refuse(Refusal::kSheetFrameFields, name);
    rotated = field->get<bool>();
  }
  // Untrimmed, the sprite is the whole frame, and its canvas the sprite.
  TRect sprite = Rect(0, 0, WidthOf(*frame), HeightOf(*frame));
  if (const Json* field = Member(entry, "spriteSourceSize")) {
    const auto written = RectangleOf(field, -kMaxCoordinate);
    if (!written) Refuse(Refusal::kSheetFrameFields, name);
    sprite = *written;
  }
  PictureSize canvas{std::max(sprite.Right, 0), std::max(sprite.Bottom, 0)};
  if (const Json* field = Member(entry, "sourceSize")) {
    const auto written = SizeOf(field);
    if (!written) Refuse(Refusal::kSheetFrameFields, name);
    canvas = *written;
  }
  // An inner padding makes the frame larger than its sprite, never smaller. Whatever of the sprite
  // lies outside its canvas is not drawn.
  if (sprite.Width() > frame->Width() || sprite.Height() > frame->Height())
    Refuse(Refusal::kSheetSpriteLargerThanFrame, name);

  std::optional<std::uint32_t> duration;
  if (const Json* field = Member(entry, "duration")) {
    const auto written = WholeNumber(*field, 1, TTimer::kLongestPeriodMs);
    if (!written) Refuse(Refusal::kSheetDurationInvalid, name);
    duration = std::uint32_t(*written);
  }

  // Stored turned, the frame covers its height across and its width down.
  TRect covered = *frame;
  if (rotated) {
    if (std::int64_t{frame->Left} + frame->Height() > kMaxCoordinate ||
        std::int64_t{frame->Top} + frame->Width() > kMaxCoordinate)
      Refuse(Refusal::kSheetFrameFields, name);
    covered = Rect(frame->Left, frame->Top, frame->Left + HeightOf(*frame), frame->Top + WidthOf(*frame));
  }
  return SheetFrame{std::move(name), covered, rotated, sprite, canvas, duration};
}

std::vector<SheetFrame> ReadFrames(const Json& root) {
  const Json* frames = Member(root, "frames");
  if (frames == nullptr || !(frames->is_object() || frames->is_array()) || frames->empty())
    Refuse(Refusal::kSheetNoFrames);
  std::vector<SheetFrame> read;
  read.reserve(frames->size());
  if (frames->is_object()) {
    for (const auto& [key, entry] : frames->items()) read.push_back(ReadFrame(entry, key));
    return read;
  }
  for (const Json& entry : *frames) {
    const Json* filename = Member(entry, "filename");
    read.push_back(ReadFrame(entry, filename && filename->is_string() ? filename->get<std::string>()
                                                                      : std::to_string(read.size())));
  }
  return read;
}

std::optional<TagDirection> DirectionOf(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const auto& text = value.get_ref<const std::string&>();
  if (text == "forward") return TagDirection::kForward;
  if (text == "reverse") return TagDirection::kReverse;
  if (text == "pingpong") return TagDirection::kPingPong;
  if (text == "pingpong_reverse") return TagDirection::kPingPongReverse;
  return std::nullopt;
}

// Aseprite writes the count as text ("repeat": "3"); a number is taken too.
std::optional<std::int32_t> RepeatOf(const Json& value) {
  constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
  if (!value.is_string()) {
    const auto number = WholeNumber(value, 0, kMost);
    return number ? std::optional(std::int32_t(*number)) : std::nullopt;
  }
  const auto& text = value.get_ref<const std::string&>();
  std::int32_t count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (text.empty() || text[0] == '-' || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return count;
}

SheetTag ReadTag(const Json& entry, std::size_t number, std::size_t frameCount) {
  const Json* nameField = Member(entry, "name");
  const bool named = nameField != nullptr && nameField->is_string();
  // A tag without a name is named in messages by its place among the tags.
  const std::string name = named ? nameField->get<std::string>() : std::to_string(number);
  const Json* from = Member(entry, "from");
  const Json* to = Member(entry, "to");
  constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
  const auto first = from ? WholeNumber(*from, std::numeric_limits<std::int32_t>::min(), kMost) : std::nullopt;
  const auto last = to ? WholeNumber(*to, std::numeric_limits<std::int32_t>::min(), kMost) : std::nullopt;
  if (!named || !first || !last) Refuse(Refusal::kSheetTagFields, name);

  SheetTag tag{name, std::int32_t(*first), std::int32_t(*last)};
  if (const Json* field = Member(entry, "direction")) {
    const auto direction = DirectionOf(*field);
    if (!direction) Refuse(Refusal::kSheetTagFields, name);
    tag.direction = *direction;
  }
  if (const Json* field = Member(entry, "repeat")) {
    const auto repeat = RepeatOf(*field);
    if (!repeat) Refuse(Refusal::kSheetTagFields, name);
    tag.repeat = *repeat;
  }
  if (tag.from < 0 || tag.from > tag.to || std::uint64_t(tag.to) >= frameCount) Refuse(Refusal::kSheetTagOutside, name);
  return tag;
}

// The picture's path and the tags, from "meta"; a file without it names no picture and no tags.
void ReadMeta(const Json& root, SheetData& sheet) {
  const Json* meta = Member(root, "meta");
  if (meta == nullptr) return;
  if (!meta->is_object()) Refuse(Refusal::kSheetMetaInvalid);
  if (const Json* image = Member(*meta, "image")) {
    if (!image->is_string()) Refuse(Refusal::kSheetMetaInvalid);
    sheet.image = image->get<std::string>();
  }
  const Json* tags = Member(*meta, "frameTags");
  if (tags == nullptr) return;
  if (!tags->is_array()) Refuse(Refusal::kSheetMetaInvalid);
  sheet.tags.reserve(tags->size());
  for (const Json& entry : *tags) sheet.tags.push_back(ReadTag(entry, sheet.tags.size(), sheet.frames.size()));
}

// Every canvas of an animation is drawn on one as wide and as high as its largest: no two frames
// together may ask for a canvas a bitmap cannot be.
void CheckCanvases(const std::vector<SheetFrame>& frames) {
  std::int64_t width = 0, height = 0;
  for (const SheetFrame& frame : frames) {
    width = std::max<std::int64_t>(width, frame.canvas.width);
    height = std::max<std::int64_t>(height, frame.canvas.height);
  }
  try {
    TBitmap::CheckSize(width, height);
  } catch (const EOutOfResources&) {
    Refuse(Refusal::kSheetCanvasTooLarge);
  }
}

bool IsFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

bool StartsLikeSheetData(std::span<const std::uint8_t> start) {
  constexpr std::uint8_t kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
  std::size_t at = 0;
  if (start.size() >= 3 && std::equal(std::begin(kByteOrderMark), std::end(kByteOrderMark), start.begin())) at = 3;
  while (at < start.size() && (start[at] == ' ' || start[at] == '\t' || start[at] == '\n' || start[at] == '\r')) ++at;
  return at < start.size() && start[at] == '{';
}

SheetData ReadSheetData(std::span<const std::uint8_t> bytes) {
  const Json root = ParseSheetJson(bytes);
  SheetData sheet;
  sheet.frames = ReadFrames(root);
  CheckCanvases(sheet.frames);
  ReadMeta(root, sheet);
  return sheet;
}

SheetData ReadSheetDataFile(const std::string& path) {
  FileSource source(path);
  if (source.Size() > kMaxSheetDataBytes) Refuse(Refusal::kSheetDataTooLarge);
  std::vector<std::uint8_t> bytes(std::size_t(source.Size()));
  // A file that shrank since it was opened is parsed as far as it goes, and is then mostly cut JSON.
  bytes.resize(source.ReadAt(0, bytes));
  return ReadSheetData(bytes);
}

void CheckSheetFitsPicture(const SheetData& sheet, std::int32_t pictureWidth, std::int32_t pictureHeight) {
  for (const SheetFrame& frame : sheet.frames)
    if (frame.sheetRect.Right > pictureWidth || frame.sheetRect.Bottom > pictureHeight)
      Refuse(Refusal::kSheetFrameOutside, frame.name);
}

std::string SheetPicturePath(const std::string& dataPath, const SheetData& sheet) {
  const std::filesystem::path data(dataPath);
  const std::filesystem::path beside = std::filesystem::path(data).replace_extension(".png");
  if (sheet.image.empty()) {
    if (IsFile(beside)) return beside.string();
    throw EFOpenError(FormatMessage(messages::kCannotOpenFile, beside.string()));
  }
  // An absolute path replaces the folder it is joined to.
  const std::filesystem::path named = data.parent_path() / std::filesystem::path(sheet.image);
  if (IsFile(named)) return named.string();
  if (IsFile(beside)) return beside.string();
  throw EFOpenError(FormatMessage(messages::kSheetPictureMissing, named.string(), beside.string()));
}

}  // namespace flipstrip
