#include "platform/picture_file.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/bmp/bmp_reader.h"
#include "platform/exceptions.h"
#include "platform/file_source.h"
#include "platform/png/png_reader.h"

namespace flipstrip {

namespace {

constexpr std::array<std::uint8_t, 2> kBmpSignature = {'B', 'M'};
constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool StartsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> signature) {
  return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
}

}  // namespace

void DecodePicture(ByteSource& source, TBitmap& out, const DecodeOptions& options) {
  std::array<std::uint8_t, 8> start{};
  const std::size_t got = source.ReadAt(0, start);
  const std::span<const std::uint8_t> first(start.data(), got);
  if (StartsWith(first, kBmpSignature)) return DecodeBmp(source, out, options);
  if (StartsWith(first, kPngSignature)) return DecodePng(source, out, options);
  Refuse(Refusal::kNoSignature);
}

PictureSize ReadPictureSize(ByteSource& source) {
  std::array<std::uint8_t, 8> start{};
  const std::size_t got = source.ReadAt(0, start);
  const std::span<const std::uint8_t> first(start.data(), got);
  if (StartsWith(first, kBmpSignature)) return ReadBmpSize(source);
  if (StartsWith(first, kPngSignature)) return ReadPngSize(source);
  Refuse(Refusal::kNoSignature);
}

void DecodePictureFile(const std::string& path, TBitmap& out, const DecodeOptions& options) {
  FileSource source(path);
  DecodePicture(source, out, options);
}

void AdoptDecoded(TBitmap& target, TBitmap& scratch) {
  target.SwapPixels(scratch);
  scratch.ReleaseIfMuchLargerThan(std::size_t(target.Width()) * std::size_t(target.Height()));
}

void LoadPictureFromFile(const std::string& path, TBitmap& target, TBitmap& scratch, const DecodeOptions& options) {
  DecodePictureFile(path, scratch, options);
  AdoptDecoded(target, scratch);
}

}  // namespace flipstrip
