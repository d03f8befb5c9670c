/*
 * Tests Animation, the frame sequence an export writes. Appending a picture equal to the one
 * before it extends that frame's duration instead of adding a frame, and each picture is stored as
 * its own copy. Pictures of another size, zero durations and totals past kMaxDurationMs are
 * refused and leave the frames as they were. Frames keep the animation's own size, while FileWidth
 * and FileHeight give that size times the zoom. Construction refuses sizes without pixels, zooms
 * of 0 or 9, and zoomed sizes past 8192 a side.
 */
#include "app/export/animation.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/export/export_errors.h"
#include "platform/exceptions.h"
#include "shown_animation.h"

namespace flipstrip {
namespace {

// Treats ScanLine(0) as the start of one run of width × height pixels, and returns the bitmap so
// that a call can be passed straight to Append.
TBitmap& Filled(TBitmap& bitmap, std::int32_t width, std::int32_t height, TPixel pixel) {
  bitmap.SetSize(width, height);
  std::fill_n(bitmap.ScanLine(0), std::size_t(width) * std::size_t(height), pixel);
  return bitmap;
}

TEST(Animation, RepeatedPicturesBecomeOneFrameShowingTheirTimesTogether) {
  Animation animation(3, 2, false);
  TBitmap a, b;
  Filled(a, 3, 2, 0xFF000001);
  Filled(b, 3, 2, 0xFF000001);
  b.ScanLine(1)[2] = 0xFF000002;  // one pixel differs
  // Only neighbours merge: a, a make 60; b differs in one pixel and stays 30; the three a's after
  // it make 10 + 20 + 40 = 70.
  const std::pair<const TBitmap*, std::uint64_t> appended[] = {{&a, 30}, {&a, 30}, {&b, 30}, {&a, 10}, {&a, 20}, {&a, 40}};
  for (const auto& [picture, duration] : appended) animation.Append(*picture, duration);

  ASSERT_EQ(animation.Frames().size(), 3u);
  EXPECT_EQ(animation.DurationsMs(), (std::vector<std::uint64_t>{60, 30, 70}));
  EXPECT_EQ(animation.Frames()[0].picture->PixelAt(2, 1), 0xFF000001u);
  EXPECT_EQ(animation.Frames()[1].picture->PixelAt(2, 1), 0xFF000002u);
  EXPECT_EQ(animation.Frames()[2].picture->PixelAt(2, 1), 0xFF000001u);
}

TEST(Animation, KeepsACopyOfEachPicture) {
  Animation animation(2, 2, true);
  TBitmap picture;
  Filled(picture, 2, 2, 0x80402010);
  animation.Append(picture, 50);
  // Refilling the source after Append must not reach the stored frame.
  Filled(picture, 2, 2, 0xFFFFFFFF);
  EXPECT_EQ(animation.Frames()[0].picture->PixelAt(1, 1), 0x80402010u);
  EXPECT_TRUE(animation.Transparent());
}

TEST(Animation, RefusedFramesChangeNothing) {
  Animation animation(4, 4, false);
  TBitmap picture, other;
  animation.Append(Filled(picture, 4, 4, 0xFF111111), 100);
  EXPECT_THROW(animation.Append(Filled(other, 4, 5, 0xFF222222), 10), std::invalid_argument);
  EXPECT_THROW(animation.Append(Filled(other, 4, 4, 0xFF222222), 0), std::invalid_argument);
  try {
    // The 100 ms already held plus kMaxDurationMs − 99 is one over the bound; the later append of
    // kMaxDurationMs − 100 lands exactly on it.
    animation.Append(other, Animation::kMaxDurationMs - 99);
    ADD_FAILURE() << "an animation longer than its bound was made";
  } catch (const EExportError& error) {
    EXPECT_EQ(error.Message(), "An animation cannot last longer than 2147483647 ms");
  }
  // Even the largest duration cannot wrap the sum.
  EXPECT_THROW(animation.Append(picture, UINT64_MAX), EExportError);
  EXPECT_EQ(animation.DurationsMs(), std::vector<std::uint64_t>{100});

  animation.Append(other, Animation::kMaxDurationMs - 100);  // exactly the bound
  EXPECT_EQ(animation.Frames().size(), 2u);
}

// Frames stay at their own size; the file is theirs times the zoom.
TEST(Animation, KeepsItsFramesAtTheirOwnSizeForAFileZoomedTimesLarger) {
  Animation animation(3, 2, false, 8);
  TBitmap picture;
  animation.Append(Filled(picture, 3, 2, 0xFF102030), 40);
  // A picture already at the zoomed file size is refused, since pictures must match the frame
  // size.
  EXPECT_THROW(animation.Append(Filled(picture, 24, 16, 0xFF102030), 40), std::invalid_argument);
  EXPECT_EQ(animation.Zoom(), 8);
  EXPECT_EQ(animation.FileWidth(), 24);
  EXPECT_EQ(animation.FileHeight(), 16);
  ASSERT_EQ(animation.Frames().size(), 1u);
  EXPECT_EQ(animation.Frames()[0].picture->Width(), 3);
  EXPECT_EQ(animation.Frames()[0].picture->Height(), 2);
}

TEST(Animation, RefusesSizesWithoutPixelsOrZoomedBeyondABitmap) {
  EXPECT_THROW(Animation(0, 10, false), std::invalid_argument);
  EXPECT_THROW(Animation(10, -1, false), std::invalid_argument);
  EXPECT_THROW(Animation(10, 10, false, 0), std::invalid_argument);
  EXPECT_THROW(Animation(10, 10, false, 9), std::invalid_argument);
  EXPECT_THROW(Animation(65536, 65536, false), EOutOfResources);
  // 8192 × 8192 is the most a bitmap holds: an encoder may need one zoomed frame whole.
  EXPECT_EQ(Animation(1024, 1024, false, 8).FileWidth(), 8192);
  // 1025 × 8 = 8200 rows, past the 8192 a bitmap holds.
  EXPECT_THROW(Animation(1024, 1025, false, 8), EOutOfResources);
}

}  // namespace
}  // namespace flipstrip
