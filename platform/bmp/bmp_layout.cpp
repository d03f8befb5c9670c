#include "platform/bmp/bmp_layout.h"

#include <algorithm>
#include <limits>

#include "platform/bmp/bmp_bytes.h"
#include "platform/exceptions.h"

namespace flipstrip::bmp {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kPixelOffsetField = 10;

// Info header sizes. OS/2 2.x headers may stop after any field from the 16th byte on; the sizes
// 40, 52 and 56 are both a Windows header and a possible OS/2 2.x one.
constexpr std::uint32_t kCoreHeaderSize = 12;  // OS/2 1.x
constexpr std::uint32_t kOs2MinHeaderSize = 16;
constexpr std::uint32_t kOs2MaxHeaderSize = 64;
constexpr std::uint32_t kInfoHeaderSize = 40;  // Windows 3
constexpr std::uint32_t kV2HeaderSize = 52;    // adds the colour masks
constexpr std::uint32_t kV3HeaderSize = 56;    // adds the alpha mask
constexpr std::uint32_t kV4HeaderSize = 108;
constexpr std::uint32_t kV5HeaderSize = 124;

// Offsets inside an info header of 16 bytes or more.
constexpr std::size_t kWidthField = 4;
constexpr std::size_t kHeightField = 8;
constexpr std::size_t kPlanesField = 12;
constexpr std::size_t kBitCountField = 14;
constexpr std::size_t kCompressionField = 16;
constexpr std::size_t kImageSizeField = 20;
constexpr std::size_t kColorsUsedField = 32;
constexpr std::size_t kMasksField = 40;
// Offsets inside an OS/2 1.x core header, whose sizes are 16-bit and unsigned.
constexpr std::size_t kCoreWidthField = 4;
constexpr std::size_t kCoreHeightField = 6;
constexpr std::size_t kCorePlanesField = 8;
constexpr std::size_t kCoreBitCountField = 10;

// The compression word. Its values 3 and 4 mean different things to Windows and to OS/2 2.x.
constexpr std::uint32_t kCompressionNone = 0;
constexpr std::uint32_t kCompressionRle8 = 1;
constexpr std::uint32_t kCompressionRle4 = 2;
constexpr std::uint32_t kCompressionBitFields = 3;  // OS/2 2.x: Huffman 1D, for 1-bit images
constexpr std::uint32_t kCompressionRle24 = 4;      // Windows: JPEG, whose bit count is 0
constexpr std::uint32_t kCompressionPng = 5;        // Windows only
constexpr std::uint32_t kCompressionAlphaBitFields = 6;

constexpr std::size_t kRgbMasksSize = 12;
constexpr std::size_t kRgbaMasksSize = 16;
constexpr std::size_t kCorePaletteEntrySize = 3;
constexpr std::size_t kPaletteEntrySize = 4;
constexpr std::size_t kMaxPaletteEntries = 256;

constexpr ChannelMasks kDefault16BitMasks{0x7C00, 0x03E0, 0x001F};  // 5-5-5
constexpr ChannelMasks kDefault32BitMasks{0xFF0000, 0x00FF00, 0x0000FF};

// Which family an info header belongs to, known from its size alone. Where the families share a
// size, the bit count settles what compressions 3 and 4 mean: OS/2's Huffman 1D is for 1-bit images
// and bit fields for 16 or 32 bits; Windows' JPEG has a bit count of 0 and OS/2's RLE24 one of 24.
enum class HeaderFamily {
  kOs2Core,       // 12 bytes: 16-bit sizes, 3-byte palette entries, no compression
  kOs2,           // OS/2 2.x only: no bit fields
  kWindowsOrOs2,  // 40, 52 or 56 bytes
  kWindows,       // 108 or 124 bytes
};

struct FileHeader {
  std::uint64_t pixelOffset = 0;
};

struct InfoHeader {
  HeaderFamily family = HeaderFamily::kOs2Core;
  std::uint32_t size = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;  // negative for top-down rows
  std::uint32_t planes = 0;
  std::uint32_t bitsPerPixel = 0;
  std::uint32_t compression = kCompressionNone;
  std::uint32_t colorsUsed = 0;  // 0: as many as the bit count allows
  std::uint32_t imageSize = 0;   // bytes of compressed data; 0 when not given
};

// The file's first bytes and its size. Every read of the header stages is first checked against
// the size; head holds all of the file up to kMaxHeadBytes, so a checked read is inside it.
struct Head {
  std::span<const std::uint8_t> bytes;
  std::uint64_t fileSize;
};

FileHeader ReadFileHeader(const Head& head) {
  if (head.fileSize < 2 || head.bytes[0] != 'B' || head.bytes[1] != 'M') Refuse(Refusal::kNoSignature);
  if (head.fileSize < kFileHeaderSize) Refuse(Refusal::kBmpFileHeaderCut);
  // The other words (the file's size, OS/2's hot spot) are ignored: writers fill them carelessly.
  return FileHeader{Load32(head.bytes.data() + kPixelOffsetField)};
}

HeaderFamily FamilyOf(std::uint32_t headerSize) {
  switch (headerSize) {
    case kCoreHeaderSize:
      return HeaderFamily::kOs2Core;
    case kInfoHeaderSize:
    case kV2HeaderSize:
    case kV3HeaderSize:
      return HeaderFamily::kWindowsOrOs2;
    case kV4HeaderSize:
    case kV5HeaderSize:
      return HeaderFamily::kWindows;
    default:
      if (headerSize >= kOs2MinHeaderSize && headerSize <= kOs2MaxHeaderSize) return HeaderFamily::kOs2;
      Refuse(Refusal::kBmpHeaderSizeUnknown);
  }
}

InfoHeader ReadInfoHeader(const Head& head) {
  if (head.fileSize < kFileHeaderSize + 4) Refuse(Refusal::kBmpInfoHeaderCut);
  InfoHeader info;
  info.size = Load32(head.bytes.data() + kFileHeaderSize);
  info.family = FamilyOf(info.size);
  if (head.fileSize - kFileHeaderSize < info.size) Refuse(Refusal::kBmpInfoHeaderCut);
  const std::uint8_t* header = head.bytes.data() + kFileHeaderSize;

  if (info.family == HeaderFamily::kOs2Core) {
    info.width = Load16(header + kCoreWidthField);
    info.height = Load16(header + kCoreHeightField);
    info.planes = Load16(header + kCorePlanesField);
    info.bitsPerPixel = Load16(header + kCoreBitCountField);
    return info;
  }
  info.width = std::int32_t(Load32(header + kWidthField));
  info.height = std::int32_t(Load32(header + kHeightField));
  info.planes = Load16(header + kPlanesField);
  info.bitsPerPixel = Load16(header + kBitCountField);
  // A short OS/2 2.x header leaves out the later fields; they are then 0.
  const auto field = [&](std::size_t offset) { return offset + 4 <= info.size ? Load32(header + offset) : 0; };
  info.compression = field(kCompressionField);
  info.colorsUsed = field(kColorsUsedField);
  info.imageSize = field(kImageSizeField);
  return info;
}

bool IsBitFieldDepth(std::uint32_t bits) { return bits == 16 || bits == 32; }

// Picks the decoder. A compression word the header's family does not define, one it defines but we
// do not read, and one that does not fit the bit count are refused, each for its own reason.
PixelEncoding ChooseEncoding(const InfoHeader& info) {
  const std::uint32_t bits = info.bitsPerPixel;
  const bool windows = info.family == HeaderFamily::kWindows || info.family == HeaderFamily::kWindowsOrOs2;
  const bool os2 = info.family == HeaderFamily::kOs2 || info.family == HeaderFamily::kWindowsOrOs2;
  const auto fitting = [](bool fits, PixelEncoding encoding) {
    if (!fits) Refuse(Refusal::kBmpCompressionBitCount);
    return encoding;
  };
  switch (info.compression) {
    case kCompressionNone:
      if (bits == 24) return PixelEncoding::kBgr24;
      return IsBitFieldDepth(bits) ? PixelEncoding::kBitFields : PixelEncoding::kIndexed;
    case kCompressionRle8:
      return fitting(bits == 8, PixelEncoding::kRle8);
    case kCompressionRle4:
      return fitting(bits == 4, PixelEncoding::kRle4);
    case kCompressionBitFields:
      if (windows && IsBitFieldDepth(bits)) return PixelEncoding::kBitFields;
      // OS/2's Huffman 1D, which is for 1-bit images only.
      if (os2 && bits == 1) Refuse(Refusal::kBmpCompressionUnsupported);
      Refuse(Refusal::kBmpCompressionBitCount);
    case kCompressionRle24:
      if (os2) return fitting(bits == 24, PixelEncoding::kRle24);
      Refuse(Refusal::kBmpCompressionUnsupported);  // Windows' JPEG
    case kCompressionPng:
      if (windows) Refuse(Refusal::kBmpCompressionUnsupported);
      Refuse(Refusal::kBmpCompressionUnknown);
    case kCompressionAlphaBitFields:
      if (!windows) Refuse(Refusal::kBmpCompressionUnknown);
      return fitting(IsBitFieldDepth(bits), PixelEncoding::kBitFields);
    default:
      Refuse(Refusal::kBmpCompressionUnknown);
  }
}

void CheckFields(const InfoHeader& info) {
  switch (info.bitsPerPixel) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      Refuse(Refusal::kBmpBitCountUnknown);
  }
  if (info.planes != 1) Refuse(Refusal::kBmpPlanesNotOne);
  if (info.width <= 0) Refuse(Refusal::kBmpWidthNotPositive);
  // A height of INT_MIN has no positive counterpart in 32 bits.
  if (info.height == 0 || info.height == std::numeric_limits<std::int32_t>::min()) Refuse(Refusal::kBmpHeightInvalid);
}

bool HasExplicitMasks(const InfoHeader& info) {
  return info.compression == kCompressionBitFields || info.compression == kCompressionAlphaBitFields;
}

// A 40-byte header keeps its masks after itself; larger Windows headers hold them inside.
std::size_t MasksAfterHeader(const InfoHeader& info) {
  if (!HasExplicitMasks(info) || info.size >= kV2HeaderSize) return 0;
  return info.compression == kCompressionAlphaBitFields ? kRgbaMasksSize : kRgbMasksSize;
}

ChannelMasks ReadMasks(const Head& head, const InfoHeader& info) {
  if (!HasExplicitMasks(info)) return info.bitsPerPixel == 16 ? kDefault16BitMasks : kDefault32BitMasks;
  const std::size_t at = kFileHeaderSize + (info.size >= kV2HeaderSize ? kMasksField : info.size);
  if (head.fileSize < at + kRgbMasksSize) Refuse(Refusal::kBmpMasksCut);
  // The alpha mask is not read: alpha is never applied.
  const std::uint8_t* masks = head.bytes.data() + at;
  return ChannelMasks{Load32(masks), Load32(masks + 4), Load32(masks + 8)};
}

std::size_t DeclaredPaletteEntries(const InfoHeader& info) {
  if (info.bitsPerPixel > 8) return 0;  // direct colour: a palette there is only a hint for old displays
  const std::size_t full = std::size_t{1} << info.bitsPerPixel;
  return info.colorsUsed == 0 ? full : std::min<std::size_t>(info.colorsUsed, full);
}

// The stored rows, padded to 4 bytes each, must all be in the file. The last row may lack its
// padding. Dividing instead of multiplying keeps a huge width or height from overflowing.
void CheckStoredRows(std::uint64_t fileSize, BmpLayout& layout) {
  const std::uint64_t rowBits = std::uint64_t(layout.width) * std::uint64_t(layout.bitsPerPixel);
  layout.rowStride = (rowBits + 31) / 32 * 4;
  layout.lastRowBytes = (rowBits + 7) / 8;
  const std::uint64_t available = fileSize - layout.pixelOffset;
  if (layout.lastRowBytes > available ||
      std::uint64_t(layout.height - 1) > (available - layout.lastRowBytes) / layout.rowStride)
    Refuse(Refusal::kBmpRowsCut);
}

bool IsRle(PixelEncoding encoding) {
  return encoding == PixelEncoding::kRle4 || encoding == PixelEncoding::kRle8 || encoding == PixelEncoding::kRle24;
}

}  // namespace

BmpLayout ReadBmpLayout(std::span<const std::uint8_t> headBytes, std::uint64_t fileSize) {
  const Head head{headBytes, fileSize};
  const FileHeader fileHeader = ReadFileHeader(head);
  const InfoHeader info = ReadInfoHeader(head);
  CheckFields(info);

  BmpLayout layout;
  layout.width = std::int32_t(info.width);
  layout.topDown = info.height < 0;
  layout.height = std::int32_t(layout.topDown ? -info.height : info.height);
  layout.bitsPerPixel = int(info.bitsPerPixel);
  layout.encoding = ChooseEncoding(info);
  // Run-length streams only run bottom-up.
  if (layout.topDown && IsRle(layout.encoding)) Refuse(Refusal::kBmpRleTopDown);
  if (layout.encoding == PixelEncoding::kBitFields) layout.masks = ReadMasks(head, info);

  layout.paletteOffset = kFileHeaderSize + info.size + MasksAfterHeader(info);
  layout.pixelOffset = fileHeader.pixelOffset;
  if (layout.pixelOffset < layout.paletteOffset) Refuse(Refusal::kBmpPixelsInsideHeaders);
  if (layout.pixelOffset > fileSize) Refuse(Refusal::kBmpPixelsPastEnd);
  // The palette ends where the pixels begin: an OS/2 1.x file tells its palette's length only so.
  layout.paletteEntrySize = info.family == HeaderFamily::kOs2Core ? kCorePaletteEntrySize : kPaletteEntrySize;
  layout.paletteEntries =
      std::min<std::uint64_t>({DeclaredPaletteEntries(info), kMaxPaletteEntries,
                               (layout.pixelOffset - layout.paletteOffset) / layout.paletteEntrySize});

  if (!IsRle(layout.encoding))
    CheckStoredRows(fileSize, layout);
  else if (info.imageSize > fileSize - layout.pixelOffset)
    // A stream may reach its last row before its last codes; a file cut there is still cut.
    Refuse(Refusal::kBmpRleDataCut);
  return layout;
}

}  // namespace flipstrip::bmp
