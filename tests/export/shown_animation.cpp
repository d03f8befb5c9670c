/*
 * Turns written animation files back into what a viewer shows, and builds test animations from a
 * pixel rule. Each Show function decodes with its format's own reader (giflib, libwebp, or a
 * Pillow script for APNG) into a ShownAnimation whose frames are whole canvases of 0xAARRGGBB
 * pixels. ShowGif composites each image itself from its placement, transparent index and disposal,
 * while libwebp composites for ShowWebp. A decoding problem is reported with ADD_FAILURE, and the
 * result holds only what was gathered so far, so a caller's later checks on sizes and frames also
 * fail.
 */
#include "shown_animation.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>
#include <webp/demux.h>

#include <cmath>
#include <cstdio>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "tests/support/picture_checks.h"

namespace flipstrip::testing {

Animation MakeAnimation(std::int32_t width, std::int32_t height, bool transparent,
                        const std::vector<std::uint64_t>& durationsMs, const FramePixels& pixel, int zoom) {
  Animation animation(width, height, transparent, zoom);
  // One bitmap serves every frame: each pass overwrites all of its pixels, so nothing of the
  // previous frame carries over.
  TBitmap picture;
  picture.SetSize(width, height);
  for (std::size_t f = 0; f < durationsMs.size(); ++f) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) picture.ScanLine(y)[x] = pixel(int(f), x, y);
    animation.Append(picture, durationsMs[f]);
  }
  return animation;
}

namespace {

struct GifClose {
  void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

bool LoopsForever(const SavedImage& first) {
  // Looks at each pair of consecutive extension blocks; the bound keeps block + 1 inside the list.
  for (int block = 0; block + 1 < first.ExtensionBlockCount; ++block) {
    const ExtensionBlock& name = first.ExtensionBlocks[block];
    const ExtensionBlock& data = first.ExtensionBlocks[block + 1];
    // The NETSCAPE2.0 application block is followed by a sub-block of id 1 and a little-endian
    // loop count, where a count of 0 means loop forever.
    if (name.Function == APPLICATION_EXT_FUNC_CODE && name.ByteCount == 11 &&
        std::memcmp(name.Bytes, "NETSCAPE2.0", 11) == 0 && data.Function == CONTINUE_EXT_FUNC_CODE &&
        data.ByteCount == 3 && data.Bytes[0] == 1)
      return data.Bytes[1] == 0 && data.Bytes[2] == 0;
  }
  return false;
}

}  // namespace

ShownAnimation ShowGif(const std::string& path) {
  ShownAnimation shown;
  int error = 0;
  const std::unique_ptr<GifFileType, GifClose> gif(DGifOpenFileName(path.c_str(), &error));
  if (!gif) {
    ADD_FAILURE() << "giflib cannot open " << path << ": " << GifErrorString(error);
    return shown;
  }
  if (DGifSlurp(gif.get()) != GIF_OK) {
    ADD_FAILURE() << "giflib cannot read " << path << ": " << GifErrorString(gif->Error);
    return shown;
  }
  shown.width = gif->SWidth;
  shown.height = gif->SHeight;
  shown.onePalette = gif->SColorMap != nullptr;
  shown.paletteSize = gif->SColorMap ? gif->SColorMap->ColorCount : 0;
  // Only the first image's extensions are searched for the loop block.
  shown.loopsForever = gif->ImageCount > 0 && LoopsForever(gif->SavedImages[0]);

  // Browsers start from, and restore to, transparency.
  std::vector<TPixel> canvas(std::size_t(shown.width) * std::size_t(shown.height), 0);
  for (int index = 0; index < gif->ImageCount; ++index) {
    const SavedImage& image = gif->SavedImages[index];
    const GifImageDesc& place = image.ImageDesc;
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    DGifSavedExtensionToGCB(gif.get(), index, &control);
    if (place.ColorMap != nullptr) shown.onePalette = false;
    const ColorMapObject* map = place.ColorMap ? place.ColorMap : gif->SColorMap;
    // Kept so that DISPOSE_PREVIOUS can put the canvas back as it was before this image drew.
    const std::vector<TPixel> before = canvas;
    for (int y = 0; y < place.Height; ++y)
      for (int x = 0; x < place.Width; ++x) {
        const int colour = image.RasterBits[y * place.Width + x];
        // A transparent index draws nothing, so the pixel from earlier images stays visible.
        if (colour == control.TransparentColor) continue;
        const GifColorType& c = map->Colors[colour];
        // The image's pixel lands at its offset on the logical screen, fully opaque, with the
        // colour map's entry packed into 0xAARRGGBB.
        canvas[std::size_t(place.Top + y) * std::size_t(shown.width) + std::size_t(place.Left + x)] =
            0xFF000000u | TPixel(c.Red) << 16 | TPixel(c.Green) << 8 | c.Blue;
      }
    // The frame is stored before disposal, because disposal only affects what the next image draws
    // over.
    shown.frames.push_back(canvas);
    shown.delays.push_back(std::uint32_t(control.DelayTime));
    shown.areas.push_back(Rect(place.Left, place.Top, place.Left + place.Width, place.Top + place.Height));
    // DISPOSE_BACKGROUND clears only the image's own rectangle to 0, not the whole canvas.
    if (control.DisposalMode == DISPOSE_BACKGROUND) {
      for (int y = 0; y < place.Height; ++y)
        for (int x = 0; x < place.Width; ++x)
          canvas[std::size_t(place.Top + y) * std::size_t(shown.width) + std::size_t(place.Left + x)] = 0;
    } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
      canvas = before;
    }
  }
  return shown;
}

ShownAnimation ShowWebp(const std::string& path) {
  ShownAnimation shown;
  const std::vector<std::uint8_t> bytes = ReadBytes(path);
  const WebPData data{bytes.data(), bytes.size()};
  WebPAnimDecoderOptions options;
  WebPAnimDecoderOptionsInit(&options);
  // libwebp writes B, G, R, A bytes, which read as one little-endian word are 0xAARRGGBB, so the
  // memcpy below needs no per-pixel conversion.
  options.color_mode = MODE_BGRA;  // 0xAARRGGBB in a little-endian word
  options.use_threads = 0;
  const std::unique_ptr<WebPAnimDecoder, void (*)(WebPAnimDecoder*)> decoder(WebPAnimDecoderNew(&data, &options),
                                                                             WebPAnimDecoderDelete);
  WebPAnimInfo info;
  if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info)) {
    ADD_FAILURE() << "libwebp cannot read " << path;
    return shown;
  }
  shown.width = int(info.canvas_width);
  shown.height = int(info.canvas_height);
  const WebPDemuxer* demuxer = WebPAnimDecoderGetDemuxer(decoder.get());
  // Loops forever only when the file has the animation flag and a loop count of 0.
  shown.loopsForever = (WebPDemuxGetI(demuxer, WEBP_FF_FORMAT_FLAGS) & ANIMATION_FLAG) != 0 && info.loop_count == 0;
  int endMs = 0;
  while (WebPAnimDecoderHasMoreFrames(decoder.get())) {
    std::uint8_t* pixels = nullptr;
    int timestampMs = 0;
    if (!WebPAnimDecoderGetNext(decoder.get(), &pixels, &timestampMs)) {
      ADD_FAILURE() << "libwebp cannot decode frame " << shown.frames.size() << " of " << path;
      break;
    }
    std::vector<TPixel> frame(std::size_t(shown.width) * std::size_t(shown.height));
    std::memcpy(frame.data(), pixels, frame.size() * sizeof(TPixel));
    shown.frames.push_back(std::move(frame));
    // libwebp gives each frame's end time, so the delay is the difference from the previous end:
    // ends at 33 and 78 ms give delays of 33 and 45.
    shown.delays.push_back(std::uint32_t(timestampMs - endMs));
    endMs = timestampMs;
  }
  return shown;
}

ShownAnimation ShowApng(const std::string& path) {
  ShownAnimation shown;
  const std::string frames = path + ".frames";
  // The paths are wrapped in single quotes for the shell; the script writes a header and then the
  // frames into the side file.
  const std::string command = "'" FLIPSTRIP_PYTHON3 "' '" FLIPSTRIP_SHOW_APNG "' '" + path + "' '" + frames + "'";
  if (std::system(command.c_str()) != 0) {
    ADD_FAILURE() << "Pillow cannot read " << path;
    return shown;
  }
  const std::vector<std::uint8_t> bytes = ReadBytes(frames);
  // The side file is deleted as soon as it is read, whatever it holds.
  std::remove(frames.c_str());
  // The header holds width, height, frame count and loop count, in that order, as native 32-bit
  // words.
  std::uint32_t header[4];
  if (bytes.size() < sizeof header) {
    ADD_FAILURE() << "Pillow wrote nothing for " << path;
    return shown;
  }
  std::memcpy(header, bytes.data(), sizeof header);
  shown.width = int(header[0]);
  shown.height = int(header[1]);
  shown.loopsForever = header[3] == 0;
  const std::size_t pixels = std::size_t(shown.width) * std::size_t(shown.height);
  std::size_t at = sizeof header;
  // Stops early, without a failure, when fewer bytes remain than a whole frame needs: one double
  // for the duration and 4 bytes per pixel.
  for (std::uint32_t f = 0; f < header[2] && at + sizeof(double) + pixels * 4 <= bytes.size(); ++f) {
    double durationMs = 0;
    std::memcpy(&durationMs, bytes.data() + at, sizeof durationMs);
    at += sizeof durationMs;
    std::vector<TPixel> frame(pixels);
    for (std::size_t p = 0; p < pixels; ++p, at += 4)
      frame[p] = TPixel(bytes[at + 3]) << 24 | TPixel(bytes[at]) << 16 | TPixel(bytes[at + 1]) << 8 | bytes[at + 2];
    shown.frames.push_back(std::move(frame));
    // The duration is rounded to the nearest millisecond, so 33.4 becomes 33.
    shown.delays.push_back(std::uint32_t(std::lround(durationMs)));
  }
  return shown;
}

ShownAnimation ShowAnimationFile(const std::string& path) {
  if (path.ends_with(".gif")) return ShowGif(path);
  if (path.ends_with(".webp")) return ShowWebp(path);
  return ShowApng(path);
}

::testing::AssertionResult ChunksCheckOut(const std::string& path) {
  const std::vector<std::uint8_t> bytes = ReadBytes(path);
  const auto word = [&](std::size_t at) {
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8 |
           bytes[at + 3];
  };
  // Skips the 8-byte PNG signature; each chunk then takes 4 bytes of length, 4 of type, the data
  // and a 4-byte CRC, that is 12 + length.
  std::size_t at = 8;
  while (at + 12 <= bytes.size()) {
    const std::uint32_t length = word(at);
    if (at + 12 + length > bytes.size()) return ::testing::AssertionFailure() << "a chunk past the end at " << at;
    const std::string type(bytes.begin() + std::ptrdiff_t(at + 4), bytes.begin() + std::ptrdiff_t(at + 8));
    // The CRC covers the type and the data, not the length.
    const auto crc = std::uint32_t(crc32(0, bytes.data() + at + 4, uInt(length + 4)));
    if (crc != word(at + 8 + length)) return ::testing::AssertionFailure() << type << " at " << at << ": wrong CRC";
    at += 12 + length;
    // IEND must be the last bytes of the file; an empty IEND ends 12 bytes after its start.
    if (type == "IEND")
      return at == bytes.size() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "bytes after IEND";
  }
  return ::testing::AssertionFailure() << "no IEND";
}

std::vector<TPixel> StillPng(const std::string& path, std::int32_t& width, std::int32_t& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // On either failure the result is empty and width and height are left unchanged.
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB in a little-endian word, not premultiplied
  std::vector<TPixel> pixels(std::size_t(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width = std::int32_t(image.width);
  height = std::int32_t(image.height);
  return pixels;
}

// Compares the four bytes separately and keeps the largest gap: 0xFF102030 against 0xFF10202A
// gives 6.
int ChannelDistance(TPixel a, TPixel b) {
  int distance = 0;
  for (int shift = 0; shift < 32; shift += 8)
    distance = std::max(distance, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
  return distance;
}

}  // namespace flipstrip::testing
