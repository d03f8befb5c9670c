/*
 * Picks a picture reader from a source's first bytes and sends files, standard input or any
 * ByteSource to the BMP or PNG decoder; a separate short probe tells sheet data from pictures.
 * Loading decodes into a scratch bitmap and only then swaps pixels into the target, so a failed
 * decode leaves the target untouched, and the scratch keeps the old buffer for the next decode.
 */
#include "platform/picture_file.h"

#include <unistd.h>

#include <algorithm>
#include <array>

#include "platform/bmp/bmp_reader.h"
#include "platform/exceptions.h"
#include "platform/file_source.h"
#include "platform/png/png_reader.h"
#include "platform/sheet_data/sheet_data_reader.h"
#include "platform/stream_source.h"

namespace flipstrip {

namespace {

constexpr std::array<std::uint8_t, 2> kBmpSignature = {'B', 'M'};
constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool StartsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> signature) {
  // The size test comes first so std::equal never reads past a prefix shorter than the signature.
  return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
}

enum class Format { kBmp, kPng };

// The reader for the file is chosen by its first bytes, never by its name.
Format FormatOf(ByteSource& source) {
  std::array<std::uint8_t, kPngSignature.size()> start{};
  // The span covers only the bytes ReadAt reports, so a file shorter than a signature fails both
  // tests instead of matching the zeroed padding.
  const std::span<const std::uint8_t> first(start.data(), source.ReadAt(0, start));
  if (StartsWith(first, kBmpSignature)) return Format::kBmp;
  if (StartsWith(first, kPngSignature)) return Format::kPng;
  Refuse(Refusal::kNoSignature);
}

}  // namespace

FileContent ContentOf(ByteSource& source) {
  std::array<std::uint8_t, kSheetDataProbeBytes> start{};
  const std::span<const std::uint8_t> first(start.data(), source.ReadAt(0, start));
  return StartsLikeSheetData(first) ? FileContent::kSheetData : FileContent::kPicture;
}

FileContent FileContentOf(const std::string& path) {
  FileSource source(path);
  return ContentOf(source);
}

void DecodePicture(ByteSource& source, TBitmap& out, const DecodeOptions& options) {
  if (FormatOf(source) == Format::kBmp) return DecodeBmp(source, out, options);
  DecodePng(source, out, options);
}

PictureSize ReadPictureSize(ByteSource& source) {
  return FormatOf(source) == Format::kBmp ? ReadBmpSize(source) : ReadPngSize(source);
}

void DecodePictureFile(const std::string& path, TBitmap& out, const DecodeOptions& options) {
  FileSource source(path);
  DecodePicture(source, out, options);
}

void DecodeStandardInput(TBitmap& out, const DecodeOptions& options) {
  StreamSource source(STDIN_FILENO, std::string(kStandardInputName));
  DecodePicture(source, out, options);
}

void DecodePictureFileOrInput(const std::string& name, TBitmap& out, const DecodeOptions& options) {
  if (name == kStandardInputName) return DecodeStandardInput(out, options);
  DecodePictureFile(name, out, options);
}

void AdoptDecoded(TBitmap& target, TBitmap& scratch) {
  target.SwapPixels(scratch);
  // The new picture's pixel count is the measure: after a 100 × 50 decode, scratch is checked
  // against 5000 pixels.
  scratch.ReleaseIfMuchLargerThan(std::size_t(target.Width()) * std::size_t(target.Height()));
}

void LoadPictureFromFile(const std::string& path, TBitmap& target, TBitmap& scratch, const DecodeOptions& options) {
  // Decoding goes into scratch first: a throw here skips the swap, leaving target as it was.
  DecodePictureFile(path, scratch, options);
  AdoptDecoded(target, scratch);
}

}  // namespace flipstrip
