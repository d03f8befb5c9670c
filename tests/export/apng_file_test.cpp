// Animated PNG files as Pillow reads them back, and their first frame as libpng reads a still PNG.
#include <gtest/gtest.h>

#include "app/export/animation_file.h"
#include "shown_animation.h"
#include "tests/support/picture_checks.h"

namespace flipstrip {
namespace {

using testing::MakeAnimation;
using testing::ShownAnimation;
using testing::ShownAt;

class ApngFile : public ::testing::Test {
 protected:
  std::string Write(const Animation& animation, const char* name = "out.png") {
    const std::string path = (folder_.Path() / name).string();
    WriteAnimationFile(path, animation);
    return path;
  }

  testing::ScratchFolder folder_{"apng-file"};
};

// Every frame shows each pixel exactly, for its milliseconds, in a loop; the first frame is also
// the still picture libpng reads. Rows: a palette (few colours), RGB (many, opaque), RGBA (many,
// transparent).
struct ColoursCase {
  const char* name;
  bool transparent;
  int colours;
};

class ApngColours : public ApngFile, public ::testing::WithParamInterface<ColoursCase> {};

TEST_P(ApngColours, EveryFrameShowsExactlyForItsTimeAndTheFirstIsTheStill) {
  const ColoursCase& row = GetParam();
  const auto pixel = [&](int f, int x, int y) -> TPixel {
    const int k = (x * 37 + y * 11 + f * 5) % row.colours;
    const TPixel alpha = row.transparent ? TPixel(k % 3 == 0 ? 0 : k % 3 == 1 ? 0x80 + k % 64 : 0xFF) : 0xFF;
    return alpha << 24 | TPixel(k % 32 * 8) << 16 | TPixel(k / 32 * 8) << 8 | TPixel(k * 7 & 0xFF);
  };
  const std::string path = Write(MakeAnimation(32, 24, row.transparent, {33, 45, 1000, 7}, pixel, 2));
  const ShownAnimation shown = testing::ShowApng(path);

  ASSERT_EQ(shown.frames.size(), 4u);
  EXPECT_EQ(shown.width, 64);
  EXPECT_EQ(shown.height, 48);
  EXPECT_EQ(shown.delays, (std::vector<std::uint32_t>{33, 45, 1000, 7}));
  EXPECT_TRUE(shown.loopsForever);
  for (int f = 0; f < 4; ++f)
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x)
        ASSERT_EQ(ShownAt(shown, std::size_t(f), x, y), pixel(f, x / 2, y / 2)) << f << ": " << x << "," << y;

  // Also a check of every chunk's CRC, the end's too, as pngcheck-like readers make it.
  EXPECT_TRUE(testing::ChunksCheckOut(path));
  std::int32_t width = 0, height = 0;
  const std::vector<TPixel> still = testing::StillPng(path, width, height);
  ASSERT_EQ(width, 64);
  ASSERT_EQ(height, 48);
  EXPECT_EQ(still, shown.frames[0]);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ApngColours,
                         ::testing::Values(ColoursCase{"palette", true, 200}, ColoursCase{"rgb", false, 900},
                                           ColoursCase{"rgba", true, 900}),
                         [](const auto& info) { return std::string(info.param.name); });

// Translucent pixels keep their colour and alpha exactly, also where alpha is 0 and where the frame
// before was opaque; a frame that changes only in part shows the rest as it was.
TEST_F(ApngFile, TranslucentAndPartlyChangedFramesShowExactly) {
  constexpr TPixel kTranslucent[] = {0x00000000, 0x00123456, 0x01FFFFFF, 0x40804000, 0x7FFF0000, 0xC0804000};
  const auto pixel = [&](int f, int x, int y) -> TPixel {
    if (y == 0 && x < 6) return f == 1 ? kTranslucent[x] : 0xFF00FF00u;
    if (x >= 2 + f * 2 && x < 5 + f * 2 && y >= 3 && y < 6) return 0xFFFF0000u;  // a square moving
    return 0xFF000000u | TPixel(x * 20) << 8 | TPixel(y * 30);
  };
  const ShownAnimation shown =
      testing::ShowApng(Write(MakeAnimation(12, 8, true, {30, 40, 50, 60}, pixel), "part.apng"));
  ASSERT_EQ(shown.frames.size(), 4u);
  for (int f = 0; f < 4; ++f)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 12; ++x)
        ASSERT_EQ(ShownAt(shown, std::size_t(f), x, y), pixel(f, x, y)) << f << ": " << x << "," << y;
}

}  // namespace
}  // namespace flipstrip
