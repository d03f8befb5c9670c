// The files the reader refuses, and for which reason: cut short, checksums that do not match,
// compressed data that does not inflate to the picture, impossible headers, broken chunks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/png/png_reader.h"
#include "png_builder.h"

namespace flipstrip::testing {
namespace {

using messages::kCorruptPng;
using messages::kInvalidBitmap;
using messages::kStreamRead;

// 16 × 16 RGBA, different at every pixel, in one IDAT chunk.
PngImage Picture() {
  PngImage image{.width = 16, .height = 16, .colourType = kRgba, .bitDepth = 8};
  // Samples go in row by row with x running fastest, four per pixel: red x * 16, green y * 16,
  // blue (x ^ y) * 16 and alpha 255 - x. For x = 3, y = 5 that gives 48, 80, 96, 252.
  for (std::uint32_t y = 0; y < 16; ++y)
    for (std::uint32_t x = 0; x < 16; ++x)
      image.samples.insert(image.samples.end(), {std::uint16_t(x * 16), std::uint16_t(y * 16),
                                                 std::uint16_t((x ^ y) * 16), std::uint16_t(255 - x)});
  return image;
}

PngImage PalettePicture() {
  // The three pixels take indices 0, 1 and 2, one for each RGB triple in the nine-byte palette.
  return {.width = 3, .colourType = kPalette, .samples = {0, 1, 2}, .palette = {1, 2, 3, 4, 5, 6, 7, 8, 9}};
}

// Every chunk of the type gets the new data, not only the first. The list is taken and returned by
// value, so the caller's chunks stay as they were.
std::vector<Chunk> Replaced(std::vector<Chunk> chunks, const std::string& type, std::vector<std::uint8_t> data) {
  for (Chunk& chunk : chunks)
    if (chunk.type == type) chunk.data = data;
  return chunks;
}

std::vector<Chunk> Without(std::vector<Chunk> chunks, const std::string& type) {
  // Removes all chunks of the type, so a split IDAT disappears entirely.
  std::erase_if(chunks, [&](const Chunk& chunk) { return chunk.type == type; });
  return chunks;
}

std::vector<Chunk> InsertedBefore(std::vector<Chunk> chunks, const std::string& type, Chunk inserted) {
  // Inserts ahead of the first chunk of the type. If there is none, find_if yields end() and the
  // chunk is appended.
  const auto at = std::find_if(chunks.begin(), chunks.end(), [&](const Chunk& chunk) { return chunk.type == type; });
  chunks.insert(at, std::move(inserted));
  return chunks;
}

std::vector<std::uint8_t> Flipped(std::vector<std::uint8_t> file, std::size_t at) {
  // Only the lowest bit of the byte changes. at() throws std::out_of_range for an offset past the
  // end, so a bad offset fails loudly.
  file.at(at) ^= 0x01;
  return file;
}

std::vector<std::uint8_t> CutTo(std::vector<std::uint8_t> file, std::size_t length) {
  // Meant for shortening; a length past the end would pad with zeros instead.
  file.resize(length);
  return file;
}

std::vector<std::uint8_t> IdatOf(const PngImage& image) { return Compress(Scanlines(image)); }

std::vector<std::uint8_t> WithIdat(const PngImage& image, std::vector<std::uint8_t> data) {
  return WritePng(Replaced(ChunksOf(image), "IDAT", std::move(data)));
}

std::vector<std::uint8_t> WithIhdr(std::vector<std::uint8_t> data) {
  // Only the header changes. The image data is still that of the 16 × 16 RGBA Picture, whatever
  // the new header claims.
  return WritePng(Replaced(ChunksOf(Picture()), "IHDR", std::move(data)));
}

// The image data split over several IDAT chunks of at most size bytes.
std::vector<Chunk> SplitIdat(const PngImage& image, std::size_t size) {
  // Each piece goes in before the last chunk, so the pieces keep their order. For 250 bytes of
  // data and a size of 100, the loop runs at 0, 100 and 200, giving pieces of 100, 100 and 50.
  std::vector<Chunk> chunks = Without(ChunksOf(image), "IDAT");
  const std::vector<std::uint8_t> data = IdatOf(image);
  for (std::size_t at = 0; at < data.size(); at += size)
    chunks.insert(
        chunks.end() - 1,
        {"IDAT", {data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(std::min(data.size(), at + size))}});
  return chunks;
}

// A file paired with the refusal reason and the message it is expected to produce.
struct RefusalCase {
  std::string name;
  std::vector<std::uint8_t> file;
  Refusal reason;
  const char* message;
};

// Lets gtest print the case's name rather than its bytes.
void PrintTo(const RefusalCase& refusal, std::ostream* out) { *out << refusal.name; }

// With the 8-byte signature, IHDR's length spans bytes 8 to 11, its type 12 to 15 and its 13 data
// bytes 16 to 28. That puts 29 just before its checksum and 33 just after it. OffsetOfChunk gives
// a chunk's first length byte, so idat + 4 is inside the type and idat + 8 is the first data byte.
std::vector<RefusalCase> CutCases() {
  const std::vector<std::uint8_t> file = BuildPng(Picture());
  const std::size_t idat = OffsetOfChunk(file, "IDAT");
  const std::size_t idatLength = IdatOf(Picture()).size();
  const std::size_t iend = OffsetOfChunk(file, "IEND");
  const std::vector<std::uint8_t> split = WritePng(SplitIdat(Picture(), 100));
  // The 12 covers the first IDAT's length, type and checksum and the 100 its data, so this offset
  // is the second IDAT's first byte.
  const std::size_t secondIdat = OffsetOfChunk(split, "IDAT") + 12 + 100;
  const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cuts = {
      {"InsideSignature", CutTo(file, 5)},
      {"AfterSignature", CutTo(file, 8)},
      {"InsideIhdrLength", CutTo(file, 10)},
      {"InsideIhdrData", CutTo(file, 20)},
      {"BeforeIhdrChecksum", CutTo(file, 29)},
      {"AfterIhdr", CutTo(file, 33)},
      {"InsideIdatHeader", CutTo(file, idat + 4)},
      {"AtIdatData", CutTo(file, idat + 8)},
      {"InsideIdatData", CutTo(file, idat + 8 + idatLength / 2)},
      {"BeforeIdatChecksum", CutTo(file, idat + 8 + idatLength)},
      {"BetweenIdatChunks", CutTo(split, secondIdat)},
      {"BeforeIend", CutTo(file, iend)},
      {"InsideIend", CutTo(file, iend + 6)},
      {"LastByteMissing", CutTo(file, file.size() - 1)},
  };
  // More rows than the picture has, in a stream whose end (its checksum) the cut takes away: too
  // much data is known only at the stream's end, which the file's end comes before.
  std::vector<std::uint8_t> moreRows = Scanlines(Picture());
  // Four extra rows of 65 bytes each: a filter byte plus 16 × 4 samples, all zero.
  moreRows.insert(moreRows.end(), 4 * (16 * 4 + 1), 0);
  // Taking away the stream's last four bytes removes its Adler-32. The extra rows could only be
  // detected at the stream's end, and the cut comes first.
  const std::vector<std::uint8_t> tooMuch = WithIdat(Picture(), CutTo(Compress(moreRows), Compress(moreRows).size() - 4));
  std::vector<RefusalCase> cases;
  // Every plain cut is expected as kPngCut with the stream-read message.
  for (const auto& [name, cut] : cuts) cases.push_back({name, cut, Refusal::kPngCut, kStreamRead});
  cases.push_back({"PastThePictureBeforeItsStreamEnds", CutTo(tooMuch, OffsetOfChunk(tooMuch, "IEND")),
                   Refusal::kPngCut, kStreamRead});
  return cases;
}

std::vector<RefusalCase> ChecksumCases() {
  const std::vector<std::uint8_t> file = BuildPng(Picture());
  const std::vector<std::uint8_t> palette = BuildPng(PalettePicture());
  // Reads only the low two bytes of the big-endian length, which is enough for chunks this small.
  // The checksum starts after the 8 bytes of length and type plus the data, so for IHDR this gives
  // 8 + 8 + 13 = 29.
  const auto crcOf = [](const std::vector<std::uint8_t>& bytes, const std::string& type) {
    const std::size_t at = OffsetOfChunk(bytes, type);
    const std::size_t length = std::size_t(bytes[at + 2]) << 8 | bytes[at + 3];
    return at + 8 + length;
  };
  return {
      {"IhdrChecksumFlipped", Flipped(file, crcOf(file, "IHDR") + 3), Refusal::kPngBadChecksum, kCorruptPng},
      {"IhdrDataFlipped", Flipped(file, OffsetOfChunk(file, "IHDR") + 10), Refusal::kPngBadChecksum, kCorruptPng},
      {"PlteChecksumFlipped", Flipped(palette, crcOf(palette, "PLTE")), Refusal::kPngBadChecksum, kCorruptPng},
      {"IdatChecksumFlipped", Flipped(file, crcOf(file, "IDAT") + 1), Refusal::kPngBadChecksum, kCorruptPng},
      {"IendChecksumFlipped", Flipped(file, crcOf(file, "IEND") + 2), Refusal::kPngBadChecksum, kCorruptPng},
  };
}

std::vector<RefusalCase> DataCases() {
  const PngImage image = Picture();
  const std::vector<std::uint8_t> data = IdatOf(image);
  PngImage fewerRows = image;
  // The header still says 16 rows, because WithIdat takes its chunks from the 16-row image.
  fewerRows.height = 15;
  PngImage unknownFilter = image;
  std::vector<std::uint8_t> scanlines = Scanlines(image);
  // Row six starts at 5 × 65 = 325. PNG defines filter types 0 to 4, so 5 is one past the highest.
  scanlines.at(5 * (16 * 4 + 1)) = 5;  // the sixth row's filter byte
  std::vector<std::uint8_t> extraRow = Scanlines(image);
  extraRow.insert(extraRow.end(), 16 * 4 + 1, 0);
  std::vector<std::uint8_t> garbage(data.size());
  // A repeating byte pattern (i × 37 + 11, kept to its low byte) that is not a deflate stream.
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = std::uint8_t(i * 37 + 11);
  std::vector<std::uint8_t> pastTheStream = data;
  // The two bytes sit inside the same chunk, after the stream has ended.
  pastTheStream.insert(pastTheStream.end(), {0, 0});
  // Broken data is met before the file's end is: corrupt, not cut.
  std::vector<Chunk> brokenThenMore = Without(ChunksOf(image), "IDAT");
  // The garbage chunk comes ahead of the good data, placed before the last chunk.
  brokenThenMore.insert(brokenThenMore.end() - 1, {{"IDAT", garbage}, {"IDAT", data}});
  const std::vector<std::uint8_t> brokenThenCut = WritePng(brokenThenMore);
  // Twenty bytes off the end reach back past the good IDAT's checksum, but the garbage chunk is
  // met first. BytesPastTheStreamInItsChunk is refused, whereas a whole later IDAT past the stream
  // is ignored by the last test.
  return {
      {"BytesPastTheStreamInItsChunk", WithIdat(image, pastTheStream), Refusal::kPngBadData, kCorruptPng},
      {"BrokenBeforeTheFileIsCut", CutTo(brokenThenCut, brokenThenCut.size() - 20), Refusal::kPngBadData,
       kCorruptPng},
      {"ZlibHeaderBroken", WithIdat(image, Flipped(data, 0)), Refusal::kPngBadData, kCorruptPng},
      {"Adler32Wrong", WithIdat(image, Flipped(data, data.size() - 1)), Refusal::kPngBadData, kCorruptPng},
      {"DeflateStreamCutShort", WithIdat(image, CutTo(data, data.size() - 10)), Refusal::kPngBadData, kCorruptPng},
      {"OneRowTooFew", WithIdat(image, Compress(Scanlines(fewerRows))), Refusal::kPngBadData, kCorruptPng},
      {"OneRowTooMany", WithIdat(image, Compress(extraRow)), Refusal::kPngBadData, kCorruptPng},
      {"FilterTypeUnknown", WithIdat(image, Compress(scanlines)), Refusal::kPngBadData, kCorruptPng},
      {"NotDeflateAtAll", WithIdat(image, garbage), Refusal::kPngBadData, kCorruptPng},
  };
}

std::vector<RefusalCase> HeaderCases() {
  const auto header = [](std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t type) {
    return WithIhdr(Ihdr(width, height, depth, type));
  };
  // IHDR data bytes 10, 11 and 12 are the compression, filter and interlace methods. They follow
  // the four bytes each of width and height and one each of depth and colour type.
  const auto withByte = [](std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> ihdr = Ihdr(16, 16, 8, kRgba);
    ihdr.at(at) = value;
    return WithIhdr(ihdr);
  };
  std::vector<std::uint8_t> shortIhdr = Ihdr(16, 16, 8, kRgba);
  // Twelve bytes here and fourteen below, where IHDR must hold exactly thirteen.
  shortIhdr.pop_back();
  std::vector<std::uint8_t> longIhdr = Ihdr(16, 16, 8, kRgba);
  longIhdr.push_back(0);
  // PNG allows dimensions of 1 to 2^31 − 1, colour types 0, 2, 3, 4 and 6 only, and for each
  // colour type a fixed set of depths. Each case breaks exactly one of these rules.
  const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> headers = {
      {"WidthZero", header(0, 16, 8, kRgba)},
      {"HeightZero", header(16, 0, 8, kRgba)},
      {"WidthPast31Bits", header(0x80000000u, 16, 8, kRgba)},
      {"GreyDepth3", header(16, 16, 3, kGrey)},
      {"RgbDepth4", header(16, 16, 4, kRgb)},
      {"PaletteDepth16", header(16, 16, 16, kPalette)},
      {"GreyAlphaDepth2", header(16, 16, 2, kGreyAlpha)},
      {"ColourType1", header(16, 16, 8, 1)},
      {"ColourType5", header(16, 16, 8, 5)},
      {"ColourType7", header(16, 16, 8, 7)},
      {"CompressionMethod1", withByte(10, 1)},
      {"FilterMethod1", withByte(11, 1)},
      {"InterlaceMethod2", withByte(12, 2)},
      {"IhdrOneByteShort", WithIhdr(shortIhdr)},
      {"IhdrOneByteLong", WithIhdr(longIhdr)},
  };
  std::vector<RefusalCase> cases;
  // Every header case is expected as kPngBadHeader.
  for (const auto& [name, file] : headers) cases.push_back({name, file, Refusal::kPngBadHeader, kCorruptPng});
  return cases;
}

std::vector<RefusalCase> ChunkCases() {
  const std::vector<Chunk> palette = ChunksOf(PalettePicture());
  const std::vector<Chunk> picture = ChunksOf(Picture());
  std::vector<std::uint8_t> lengthPast31Bits = WritePng(InsertedBefore(picture, "IDAT", {"tEXt", {'a', 0, 'b'}}));
  // A first length byte of 0x80 makes the length at least 2^31, which PNG forbids.
  lengthPast31Bits.at(OffsetOfChunk(lengthPast31Bits, "tEXt")) = 0x80;
  std::vector<Chunk> ihdrNotFirst = picture;
  // Swaps IHDR with the chunk after it, so the file opens with a different chunk.
  std::swap(ihdrNotFirst[0], ihdrNotFirst[1]);
  // palette[1] is the chunk moved after the image data. Four bytes is not a whole number of
  // three-byte entries. An uppercase first letter marks "ABCD" as critical, and the '#' in "gA#A"
  // is not a letter.
  return {
      {"PaletteWithoutPlte", WritePng(Without(palette, "PLTE")), Refusal::kPngBadChunk, kCorruptPng},
      {"PlteAfterImageData", WritePng(InsertedBefore(Without(palette, "PLTE"), "IEND", palette[1])),
       Refusal::kPngBadChunk, kCorruptPng},
      {"PlteNotWholeEntries", WritePng(Replaced(palette, "PLTE", {1, 2, 3, 4})), Refusal::kPngBadChunk, kCorruptPng},
      {"PlteEmpty", WritePng(Replaced(palette, "PLTE", {})), Refusal::kPngBadChunk, kCorruptPng},
      {"UnknownCriticalChunk", WritePng(InsertedBefore(picture, "IDAT", {"ABCD", {1, 2, 3}})), Refusal::kPngBadChunk,
       kCorruptPng},
      {"ChunkTypeNotLetters", WritePng(InsertedBefore(picture, "IDAT", {"gA#A", {1, 2, 3, 4}})), Refusal::kPngBadChunk,
       kCorruptPng},
      {"ChunkLengthPast31Bits", lengthPast31Bits, Refusal::kPngBadChunk, kCorruptPng},
      {"NoImageData", WritePng(Without(picture, "IDAT")), Refusal::kPngBadChunk, kCorruptPng},
      {"IhdrNotFirst", WritePng(ihdrNotFirst), Refusal::kPngBadChunk, kCorruptPng},
  };
}

std::vector<RefusalCase> SignatureCases() {
  const std::vector<std::uint8_t> file = BuildPng(Picture());
  std::vector<std::uint8_t> lineEndsConverted = file;
  lineEndsConverted.erase(lineEndsConverted.begin() + 4);  // "\r\n" became "\n"
  // A file that is empty or is a bitmap is refused for having no signature, with the
  // invalid-bitmap message rather than a PNG one.
  return {
      {"Empty", {}, Refusal::kNoSignature, kInvalidBitmap},
      {"Bitmap", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}, Refusal::kNoSignature, kInvalidBitmap},
      {"FirstByteCleared", Flipped(file, 0), Refusal::kNoSignature, kInvalidBitmap},
      {"LineEndsConverted", lineEndsConverted, Refusal::kNoSignature, kInvalidBitmap},
  };
}

class PngRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(PngRefusal, NamesItsReason) {
  // Each case's file is checked against both its reason and its message.
  EXPECT_TRUE(IsRefusedWith(GetParam().file, GetParam().reason, GetParam().message));
}

// Names each instance after its case, so names must be unique within a suite and made only of
// letters, digits and underscores.
const auto kCaseName = [](const auto& info) { return info.param.name; };
// Six suites share the one test, each with its own list of cases.
INSTANTIATE_TEST_SUITE_P(Cut, PngRefusal, ::testing::ValuesIn(CutCases()), kCaseName);
INSTANTIATE_TEST_SUITE_P(Checksum, PngRefusal, ::testing::ValuesIn(ChecksumCases()), kCaseName);
INSTANTIATE_TEST_SUITE_P(Data, PngRefusal, ::testing::ValuesIn(DataCases()), kCaseName);
INSTANTIATE_TEST_SUITE_P(Header, PngRefusal, ::testing::ValuesIn(HeaderCases()), kCaseName);
INSTANTIATE_TEST_SUITE_P(Chunk, PngRefusal, ::testing::ValuesIn(ChunkCases()), kCaseName);
INSTANTIATE_TEST_SUITE_P(Signature, PngRefusal, ::testing::ValuesIn(SignatureCases()), kCaseName);

// Chunks that change nothing we show, some of them malformed or with a wrong checksum: skipped, as
// is a tRNS that breaks its rules.
TEST(PngAncillaryChunks, ChangeNothingShown) {
  const PngImage image = Picture();
  TBitmap plain;
  DecodePng(BuildPng(image), plain);
  std::vector<Chunk> chunks = ChunksOf(image);
  // Each chunk goes in ahead of the first IDAT in turn, so they end up there in list order. Most
  // break their type's length rules, and the last is a 3000-byte chunk of a type the reader does
  // not know.
  for (Chunk chunk : std::vector<Chunk>{{"gAMA", {0, 0, 0xB1, 0x8F}},
                                        {"gAMA", {}},
                                        {"sRGB", {9, 9}},
                                        {"cHRM", {1}},
                                        {"iCCP", {'x', 0, 0, 1, 2, 3}},
                                        {"sBIT", {1, 2, 3, 4, 5}},
                                        {"bKGD", {0, 0xFF, 0, 0, 0, 0}},
                                        {"eXIf", {}},
                                        {"tRNS", {1, 2}},
                                        {"zTXt", {'k', 0, 0, 0xFF}},
                                        {"juNK", std::vector<std::uint8_t>(3000, 7)}})
    chunks = InsertedBefore(chunks, "IDAT", chunk);
  chunks = InsertedBefore(chunks, "IEND", {"tEXt", {'k', 0, 'v'}});
  std::vector<std::uint8_t> file = WritePng(chunks);
  // Offset 11 is 4 bytes of length, 4 of type and the 3 of data, so the first byte of the tEXt
  // checksum is inverted.
  file.at(OffsetOfChunk(file, "tEXt") + 11) ^= 0xFF;  // its checksum
  // Reads all 256 pixels on from the first scan line, so it relies on the rows lying one after
  // another.
  std::vector<TPixel> expected(plain.ScanLine(0), plain.ScanLine(0) + 16 * 16);
  EXPECT_TRUE(DecodesTo(file, 16, 16, expected));
}

// Once the stream has ended, what further image data chunks hold is no part of the picture.
TEST(PngImageData, ChunksPastTheStreamChangeNothingShown) {
  const PngImage image = Picture();
  TBitmap plain;
  DecodePng(BuildPng(image), plain);
  // Bytes 1, 2, 3 are no valid continuation of anything, yet the decode must still match the plain
  // one.
  const std::vector<Chunk> chunks = InsertedBefore(ChunksOf(image), "IEND", {"IDAT", {1, 2, 3}});
  EXPECT_TRUE(DecodesTo(WritePng(chunks), 16, 16, {plain.ScanLine(0), plain.ScanLine(0) + 16 * 16}));
}

}  // namespace
}  // namespace flipstrip::testing
