// Animated WebP files as libwebp's own animation decoder reads them back.
#include <gtest/gtest.h>

#include <tuple>

#include "app/export/animation_file.h"
#include "shown_animation.h"
#include "tests/support/picture_checks.h"

namespace flipstrip {
namespace {

using testing::MakeAnimation;
using testing::ShownAnimation;
using testing::ShownAt;
using testing::ShowWebp;

class WebpFile : public ::testing::Test {
 protected:
  // Every call writes to the same out.webp, so each write replaces the one before.
  std::string Write(const Animation& animation) {
    const std::string path = (folder_.Path() / "out.webp").string();
    WriteAnimationFile(path, animation);
    return path;
  }

  testing::ScratchFolder folder_{"webp-file"};
};

TEST_F(WebpFile, ManyColoursShowExactlyForTheirTimesInALoop) {
  // 4096 colours in all, none repeated within a frame.
  const auto pixel = [](int f, int x, int y) {
    // Red and green follow x and y in steps of 8, which stays within a byte for 32 columns and
    // rows; blue tells the frame apart, plus the parity of x + y.
    return 0xFF000000u | TPixel(x * 8) << 16 | TPixel(y * 8) << 8 | TPixel(f * 64 + (x + y) % 2);
  };
  // Durations are in milliseconds, and a WebP's shown delays are in milliseconds too, so they must
  // match exactly.
  const ShownAnimation shown = ShowWebp(Write(MakeAnimation(32, 32, false, {33, 45, 1000, 7}, pixel)));

  ASSERT_EQ(shown.frames.size(), 4u);
  EXPECT_EQ(shown.width, 32);
  EXPECT_EQ(shown.height, 32);
  EXPECT_EQ(shown.delays, (std::vector<std::uint32_t>{33, 45, 1000, 7}));
  // MakeAnimation's animation is expected to be written as looping forever.
  EXPECT_TRUE(shown.loopsForever);
  for (int f = 0; f < 4; ++f)
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) ASSERT_EQ(ShownAt(shown, f, x, y), pixel(f, x, y)) << f << ": " << x << "," << y;
}

// A transparent animation's pixels show with their colour and alpha exactly as they are, also where
// alpha is 0.
constexpr TPixel kTranslucent[] = {0x00000000, 0x00123456, 0x01FFFFFF, 0x40804000, 0x7FFF0000,
                                   0x80804000, 0xC0804000, 0xFF123456};
constexpr int kTranslucentCount = int(std::size(kTranslucent));

TEST_F(WebpFile, TransparentPixelsKeepTheirColourAndAlphaWhereverTheFrameBeforeWasOpaque) {
  // Only the middle frame is translucent; the opaque frames around it check that what is shown
  // does not blend it with its neighbours.
  const auto pixel = [](int f, int x, int) { return f == 1 ? kTranslucent[x] : 0xFF00FF00u; };
  // One column per translucent value, 8 columns across and 2 rows down.
  const ShownAnimation shown = ShowWebp(Write(MakeAnimation(kTranslucentCount, 2, true, {30, 40, 50}, pixel)));

  ASSERT_EQ(shown.frames.size(), 3u);
  EXPECT_EQ(shown.delays, (std::vector<std::uint32_t>{30, 40, 50}));
  for (int x = 0; x < kTranslucentCount; ++x)
    for (int y = 0; y < 2; ++y) {
      EXPECT_EQ(ShownAt(shown, 0, x, y), 0xFF00FF00u);
      EXPECT_EQ(ShownAt(shown, 1, x, y), kTranslucent[x]) << testing::HexPixel(kTranslucent[x]);
      EXPECT_EQ(ShownAt(shown, 2, x, y), 0xFF00FF00u);
    }
}

// Rows of one frame (width, height, zoom) that a WebP cannot hold, and what is said of each.
TEST_F(WebpFile, FramesWiderOrHigherThanAWebpHoldsAreRefusedLeavingNothing) {
  // The message gives the zoomed size: 2048 × 8 = 16384 across, and 5462 × 3 = 16386 down.
  const std::tuple<std::int32_t, std::int32_t, int, const char*> rows[] = {
      {16384, 1, 1, "A WebP cannot hold frames of 16384x1 pixels"},
      {2048, 1, 8, "A WebP cannot hold frames of 16384x8 pixels"},  // zoomed
      {1, 5462, 3, "A WebP cannot hold frames of 3x16386 pixels"},
  };
  for (const auto& [width, height, zoom, message] : rows) {
    const Animation animation =
        MakeAnimation(width, height, false, {100}, [](int, int, int) { return 0xFF000000u; }, zoom);
    try {
      Write(animation);
      ADD_FAILURE() << message << ": written";
    } catch (const EExportError& error) {
      EXPECT_EQ(error.Message(), message);
    }
  }
  // A refused write leaves no file, not even a partial one.
  EXPECT_TRUE(testing::FilesIn(folder_.Path()).empty());
}

}  // namespace
}  // namespace flipstrip
