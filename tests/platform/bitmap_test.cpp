/*
 * Tests TBitmap and its canvas: resizing, refused sizes, buffer reuse and release, clipped
 * FillRect and CopyRect, SwapPixels, the Opaque() flag after each kind of write, and copies that
 * keep alpha. Most tests fill a bitmap with Number first, so every pixel encodes its own
 * coordinates and a copied pixel shows where it came from. Pixels that nothing wrote are expected
 * to read as kBlackPixel, which SetSize gives to new pixels.
 */
#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/exceptions.h"
#include "platform/pixel_zoom.h"

namespace flipstrip {
namespace {

// Puts x in the bits from 8 up and y in the low byte, then makes a pixel with PixelOf; Coord(6, 4)
// is built from the colour 0x000604.
TPixel Coord(std::int32_t x, std::int32_t y) { return PixelOf(TColor(x) << 8 | TColor(y)); }

// A bitmap whose pixel (x, y) holds a colour made of its coordinates, so a copy shows where each
// pixel came from.
void Number(TBitmap& bitmap, std::int32_t width, std::int32_t height) {
  // SetSize comes first so that every row ScanLine returns exists; each pixel is then overwritten.
  bitmap.SetSize(width, height);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) bitmap.ScanLine(y)[x] = Coord(x, y);
}

// What SetSize gives new pixels, and so what any pixel a copy or fill leaves alone reads as.
const TPixel kBlackPixel = PixelOf(clBlack);

// Grows 4 × 3 to 6 wide, then shrinks it to 2 high; (3, 1) lies inside both sizes and survives,
// while columns 4 and 5 are new and black.
TEST(Bitmap, ResizingKeepsTheSharedPixelsAndAddsBlack) {
  TBitmap bitmap;
  Number(bitmap, 4, 3);
  bitmap.SetWidth(6);
  bitmap.SetHeight(2);
  ASSERT_EQ(bitmap.Width(), 6);
  ASSERT_EQ(bitmap.Height(), 2);
  EXPECT_EQ(bitmap.PixelAt(3, 1), Coord(3, 1));
  EXPECT_EQ(bitmap.PixelAt(4, 0), kBlackPixel);
  EXPECT_EQ(bitmap.PixelAt(5, 1), kBlackPixel);
}

TEST(Bitmap, RefusedSizeRaisesOutOfResourcesAndKeepsTheBitmap) {
  // Negative and extreme sizes, 32768 × 2049 (one row more than the largest size the next test
  // accepts) and 65536 × 65536.
  const std::pair<std::int32_t, std::int32_t> sizes[] = {
      {-1, 10}, {10, -1}, {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, {32768, 2049}, {65536, 65536}};
  for (const auto& [width, height] : sizes) {
    TBitmap bitmap;
    Number(bitmap, 5, 4);
    // If SetSize returns, ADD_FAILURE records the failure and the loop goes on; any exception
    // other than EOutOfResources escapes the catch and fails the test.
    try {
      bitmap.SetSize(width, height);
      ADD_FAILURE() << width << " x " << height << " was made";
    } catch (const EOutOfResources& error) {
      EXPECT_EQ(error.Message(), "Out of system resources");
    }
    // After the refusal the bitmap must still be 5 × 4 with its old pixels, so SetSize has to
    // check before it changes anything.
    EXPECT_EQ(bitmap.Width(), 5);
    EXPECT_EQ(bitmap.Height(), 4);
    EXPECT_EQ(bitmap.PixelAt(4, 3), Coord(4, 3));
  }
}

// 32768 × 2048 is accepted by CheckSize; a zero side means no pixels, so even INT32_MAX on the
// other side is allowed.
TEST(Bitmap, TheLargestStripAndDegenerateSizesCanBeMade) {
  TBitmap bitmap;
  EXPECT_NO_THROW(TBitmap::CheckSize(32768, 2048));
  EXPECT_NO_THROW(bitmap.SetSize(INT32_MAX, 0));  // no pixels at all
  EXPECT_NO_THROW(bitmap.SetSize(0, INT32_MAX));
  // ResizeUninitialized takes a width of 1 << 20 here, far beyond 32768, because the whole buffer
  // is only 64 Mi pixels.
  EXPECT_NO_THROW(bitmap.ResizeUninitialized(1 << 20, 64));
  EXPECT_EQ(bitmap.Width(), 1 << 20);
}

// Rect(-10, 2, 2, 100) clips to columns 0 and 1 of rows 2 and 3; the second rectangle lies wholly
// left of the bitmap and must fill nothing, without its coordinates overflowing.
TEST(Canvas, FillRectIsClippedToTheBitmap) {
  TBitmap bitmap;
  bitmap.SetSize(4, 4);
  bitmap.Canvas().Brush.Color = 0x123456;
  bitmap.Canvas().FillRect(Rect(-10, 2, 2, 100));
  bitmap.Canvas().FillRect(Rect(INT32_MIN, INT32_MIN, INT32_MIN + 1, INT32_MAX));
  for (std::int32_t y = 0; y < 4; ++y)
    for (std::int32_t x = 0; x < 4; ++x)
      EXPECT_EQ(bitmap.PixelAt(x, y), (x < 2 && y >= 2) ? PixelOf(0x123456) : kBlackPixel) << x << "," << y;
}

// One table row: the two CopyRect rectangles and a single destination pixel to check, with fromX
// of -1 meaning it stays black.
struct CopyCase {
  const char* name;
  TRect dest, source;
  // A pixel of the destination and where it must come from (or black for untouched).
  std::int32_t x, y;
  std::int32_t fromX, fromY;  // -1: stays black
  // Lets gtest print the case's name instead of its raw bytes.
  friend void PrintTo(const CopyCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }
};

class CopyRectTable : public ::testing::TestWithParam<CopyCase> {};

// from is 10 × 8 and numbered; to is 6 × 5 and black.
TEST_P(CopyRectTable, CopiesOnlyWhatLiesInsideBoth) {
  const CopyCase& c = GetParam();
  TBitmap from, to;
  Number(from, 10, 8);
  to.SetSize(6, 5);
  to.Canvas().CopyRect(c.dest, from.Canvas(), c.source);
  EXPECT_EQ(to.PixelAt(c.x, c.y), c.fromX < 0 ? kBlackPixel : Coord(c.fromX, c.fromY));
}

// Traced: in Plain, dest pixel (2, 2) is offset (2, 2) into dest, so it comes from (4 + 2, 2 + 2)
// = (6, 4); in DestBeyondRight, dest (5, 4) is offset (0, 0) and takes source (0, 0). Right and
// bottom edges are exclusive, as PlainEdgeExclusive shows at x = 3.
INSTANTIATE_TEST_SUITE_P(
    Canvas, CopyRectTable,
    ::testing::Values(CopyCase{"Plain", Rect(0, 0, 3, 3), Rect(4, 2, 7, 5), 2, 2, 6, 4},
                      CopyCase{"PlainEdgeExclusive", Rect(0, 0, 3, 3), Rect(4, 2, 7, 5), 3, 0, -1, -1},
                      CopyCase{"SourceLeftOfTheBitmap", Rect(0, 0, 4, 2), Rect(-2, 0, 2, 2), 1, 0, -1, -1},
                      CopyCase{"SourceLeftOfTheBitmapKeepsOffset", Rect(0, 0, 4, 2), Rect(-2, 0, 2, 2), 3, 1, 1, 1},
                      CopyCase{"SourceBelowTheBitmap", Rect(0, 0, 3, 4), Rect(0, 6, 3, 10), 1, 1, 1, 7},
                      CopyCase{"SourceBelowTheBitmapStaysBlack", Rect(0, 0, 3, 4), Rect(0, 6, 3, 10), 1, 2, -1, -1},
                      CopyCase{"DestOutside", Rect(-1, -1, 2, 2), Rect(0, 0, 3, 3), 0, 0, 1, 1},
                      CopyCase{"DestBeyondRight", Rect(5, 4, 9, 8), Rect(0, 0, 4, 4), 5, 4, 0, 0},
                      CopyCase{"WhollyOutside", Rect(0, 0, 3, 3), Rect(-3, 0, 0, 3), 0, 0, -1, -1},
                      CopyCase{"NoScalingWhenSizesDiffer", Rect(0, 0, 6, 5), Rect(0, 0, 2, 2), 1, 1, 1, 1},
                      CopyCase{"NoScalingOutsideTheSmaller", Rect(0, 0, 6, 5), Rect(0, 0, 2, 2), 2, 1, -1, -1},
                      // The copy is as wide and as high as the smaller rectangle, whichever that is.
                      CopyCase{"SourceWiderThanDest", Rect(0, 0, 2, 2), Rect(0, 0, 5, 2), 2, 0, -1, -1},
                      CopyCase{"DestTallerThanSource", Rect(0, 0, 2, 4), Rect(0, 0, 2, 2), 0, 2, -1, -1},
                      CopyCase{"ExtremeCoordinates", Rect(0, 0, 3, 3), Rect(INT32_MIN, 0, INT32_MIN + 3, 3), 0, 0,
                               -1, -1},
                      CopyCase{"EmptyRect", Rect(0, 0, 3, 3), Rect(3, 0, 3, 3), 0, 0, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Bitmap, ALargeBufferIsReusedForASimilarPictureAndGivenBackForAFarSmallerOne) {
  TBitmap bitmap;
  // 4096 × 2048 pixels of 4 bytes each.
  bitmap.ResizeUninitialized(4096, 2048);  // 32 MiB
  const std::size_t large = bitmap.Capacity();
  // 2048 × 1024 is exactly a quarter of the capacity and keeps the buffer; 2047 × 1024 is under a
  // quarter and gets an exact-sized one.
  bitmap.ResizeUninitialized(2048, 1024);  // a quarter: still similar
  EXPECT_EQ(bitmap.Capacity(), large);
  bitmap.ResizeUninitialized(2047, 1024);  // under a quarter
  EXPECT_EQ(bitmap.Capacity(), std::size_t{2047} * 1024);
  EXPECT_EQ(bitmap.Width(), 2047);

  TBitmap small;
  // At 4 MiB the buffer is kept even for 10 × 10.
  small.ResizeUninitialized(1024, 1024);  // 4 MiB: not worth giving back
  small.ResizeUninitialized(10, 10);
  EXPECT_EQ(small.Capacity(), std::size_t{1024} * 1024);
}

TEST(Bitmap, ReleasingAFarLargerBufferLeavesTheBitmapEmpty) {
  TBitmap bitmap;
  bitmap.ResizeUninitialized(4096, 2048);
  // 4096 × 512 is exactly a quarter of the buffer, so it is kept; a threshold of 100 frees it and
  // leaves the bitmap 0 × 0.
  bitmap.ReleaseIfMuchLargerThan(std::size_t{4096} * 512);
  EXPECT_EQ(bitmap.Capacity(), std::size_t{4096} * 2048) << "a quarter is kept";
  bitmap.ReleaseIfMuchLargerThan(100);
  EXPECT_EQ(bitmap.Capacity(), 0u);
  EXPECT_EQ(bitmap.Width(), 0);
  EXPECT_EQ(bitmap.Height(), 0);
}

TEST(Bitmap, ALargeBufferHoldsEveryPixelWritten) {
  // Large buffers come from the system rather than the heap; every pixel of one is there to use.
  TBitmap bitmap;
  Number(bitmap, 2048, 1100);
  EXPECT_EQ(bitmap.PixelAt(2047, 1099), Coord(2047, 1099));
  // Growing by one column must carry the far corner (2047, 1099) into the new buffer and give the
  // new column black.
  bitmap.SetSize(2049, 1100);
  EXPECT_EQ(bitmap.PixelAt(2047, 1099), Coord(2047, 1099));
  EXPECT_EQ(bitmap.PixelAt(2048, 1099), kBlackPixel);
}

// SwapPixels swaps sizes and pixels; each canvas, with its brush, stays with its bitmap and then
// draws on the pixels it received.
TEST(Bitmap, SwapExchangesPixelsButNotCanvases) {
  TBitmap a, b;
  Number(a, 3, 2);
  b.SetSize(1, 1);
  a.Canvas().Brush.Color = 0x111111;
  a.SwapPixels(b);
  EXPECT_EQ(a.Width(), 1);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.PixelAt(2, 1), Coord(2, 1));
  EXPECT_EQ(a.Canvas().Brush.Color, 0x111111u);
  // Clipped to a's new size of 1 × 1.
  a.Canvas().FillRect(Rect(0, 0, 5, 5));  // a's canvas draws on a's new pixels
  EXPECT_EQ(a.PixelAt(0, 0), PixelOf(0x111111));
  EXPECT_EQ(b.PixelAt(0, 0), Coord(0, 0));
}


// What each operation leaves Opaque() at: true only while every pixel is opaque, as far as the
// operation knows. Each case starts from a 4 × 4 bitmap, opaque or not, and a 4 × 4 source whose
// flag says what its pixels are.
struct OpacityCase {
  // Shown in failure messages through PrintTo.
  std::string name;
  bool startsOpaque, sourceOpaque;
  // Runs on the 4 × 4 bitmap, with the 4 × 4 source available to copy, blend or zoom from.
  std::function<void(TBitmap& bitmap, TBitmap& source)> operation;
  // The Opaque() value expected afterwards.
  bool opaque;
};

void PrintTo(const OpacityCase& c, std::ostream* out) { *out << c.name; }

class OpaqueFlag : public ::testing::TestWithParam<OpacityCase> {};

TEST_P(OpaqueFlag, FollowsWhatTheOperationWrites) {
  const OpacityCase& c = GetParam();
  TBitmap bitmap, source;
  bitmap.SetSize(4, 4);
  bitmap.SetOpaque(c.startsOpaque);
  source.SetSize(4, 4);
  // The one translucent pixel is at (1, 1), inside kPart, so any copy of kPart or kWhole carries
  // it.
  if (!c.sourceOpaque) source.ScanLine(1)[1] = 0x40102030u;
  source.SetOpaque(c.sourceOpaque);
  c.operation(bitmap, source);
  EXPECT_EQ(bitmap.Opaque(), c.opaque);
}

const TRect kWhole = Rect(0, 0, 4, 4);
// The middle 2 × 2 of a 4 × 4 bitmap.
const TRect kPart = Rect(1, 1, 3, 3);

// A write makes the flag true only if it covers every pixel with opaque ones: for example, Rect(0,
// 0, 2, 2) at zoom 2 covers 4 × 4, and kWhole at zoom 3 is clipped to all of it. Rect(0, 0, 1, 2)
// at zoom 2 covers only 2 × 4, and a source rectangle of (4, 0)–(8, 4) lies outside the source, so
// it copies nothing and keeps true. A bitmap with no pixels, as after SetSize(0, 4), counts as
// opaque.
INSTANTIATE_TEST_SUITE_P(
    Operations, OpaqueFlag,
    ::testing::Values(
        OpacityCase{"FreshBitmap", false, true, [](TBitmap& b, TBitmap&) { TBitmap fresh; b.SwapPixels(fresh); }, true},
        OpacityCase{"ResizingKeepsTheFlag", false, true, [](TBitmap& b, TBitmap&) { b.SetSize(8, 2); }, false},
        OpacityCase{"ResizingThatKeepsNothingIsBlack", false, true, [](TBitmap& b, TBitmap&) { b.SetSize(0, 4); }, true},
        OpacityCase{"UninitializedIsUnknown", true, true, [](TBitmap& b, TBitmap&) { b.ResizeUninitialized(5, 5); },
                    false},
        OpacityCase{"SwapTakesTheOthersFlag", true, false, [](TBitmap& b, TBitmap& s) { b.SwapPixels(s); }, false},
        OpacityCase{"ReleasedIsEmpty", false, true,
                    [](TBitmap& b, TBitmap&) {
                      // With a threshold of 1 byte the buffer is given back, leaving an empty
                      // bitmap.
                      b.ResizeUninitialized(4096, 2048);
                      b.ReleaseIfMuchLargerThan(1);
                    },
                    true},
        OpacityCase{"FillingAPartKeepsIt", false, true, [](TBitmap& b, TBitmap&) { b.Canvas().FillRect(kPart); },
                    false},
        OpacityCase{"FillingAllMakesItOpaque", false, true,
                    [](TBitmap& b, TBitmap&) { b.Canvas().FillRect(Rect(-5, -5, 50, 50)); }, true},
        OpacityCase{"CopyingTranslucentOntoAPart", true, false,
                    [](TBitmap& b, TBitmap& s) { b.Canvas().CopyRect(kPart, s.Canvas(), kPart); }, false},
        OpacityCase{"CopyingOpaqueOntoAPart", false, true,
                    [](TBitmap& b, TBitmap& s) { b.Canvas().CopyRect(kPart, s.Canvas(), kPart); }, false},
        OpacityCase{"CopyingOpaqueOverAll", false, true,
                    [](TBitmap& b, TBitmap& s) { b.Canvas().CopyRect(kWhole, s.Canvas(), kWhole); }, true},
        OpacityCase{"CopyingNothing", true, false,
                    [](TBitmap& b, TBitmap& s) { b.Canvas().CopyRect(kWhole, s.Canvas(), Rect(4, 0, 8, 4)); }, true},
        OpacityCase{"BlendingOverOpaque", true, false,
                    [](TBitmap& b, TBitmap& s) { b.Canvas().BlendRect(kWhole, s.Canvas(), kWhole); }, true},
        OpacityCase{"BlendingTranslucentOverTranslucent", false, false,
                    [](TBitmap& b, TBitmap& s) { b.Canvas().BlendRect(kWhole, s.Canvas(), kWhole); }, false},
        OpacityCase{"BlendingOpaqueOverAll", false, true,
                    [](TBitmap& b, TBitmap& s) { b.Canvas().BlendRect(kWhole, s.Canvas(), kWhole); }, true},
        OpacityCase{"BlendingOpaqueOverAPart", false, true,
                    [](TBitmap& b, TBitmap& s) { b.Canvas().BlendRect(kPart, s.Canvas(), kPart); }, false},
        OpacityCase{"ZoomingTranslucentOntoAPart", true, false,
                    [](TBitmap& b, TBitmap& s) { CopyRectZoomed(b, s, Rect(0, 0, 1, 1), 2); }, false},
        OpacityCase{"ZoomingOpaqueOverAll", false, true,
                    [](TBitmap& b, TBitmap& s) { CopyRectZoomed(b, s, Rect(0, 0, 2, 2), 2); }, true},
        OpacityCase{"ZoomingOpaquePastTheEdges", false, true,
                    [](TBitmap& b, TBitmap& s) { CopyRectZoomed(b, s, kWhole, 3); }, true},
        OpacityCase{"ZoomingOpaqueOntoAPart", false, true,
                    [](TBitmap& b, TBitmap& s) { CopyRectZoomed(b, s, Rect(0, 0, 1, 2), 2); }, false}),
    [](const auto& info) { return info.param.name; });

// A copy, zoomed or not, carries the alpha as it is; a blend of that pixel onto its own copy follows
// the rule.
TEST(Canvas, CopiesCarryTheAlpha) {
  TBitmap source, copy, zoomed;
  source.SetSize(2, 1);
  // Pixel 1 has an alpha of 0x40; pixel 0 stays black.
  source.ScanLine(0)[1] = 0x40102030u;
  source.SetOpaque(false);
  copy.SetSize(2, 1);
  copy.Canvas().CopyRect(Rect(0, 0, 2, 1), source.Canvas(), Rect(0, 0, 2, 1));
  EXPECT_EQ(copy.PixelAt(1, 0), 0x40102030u);
  zoomed.SetSize(4, 2);
  // At zoom 2, source pixel 1 becomes the 2 × 2 block from (2, 0) to (3, 1).
  CopyRectZoomed(zoomed, source, Rect(0, 0, 2, 1), 2);
  EXPECT_EQ(zoomed.PixelAt(3, 1), 0x40102030u);
  // A dest pixel of 0 is fully transparent, so the blend must put the source pixel there unchanged
  // rather than premultiplied.
  copy.ScanLine(0)[1] = 0;
  copy.Canvas().BlendRect(Rect(0, 0, 2, 1), source.Canvas(), Rect(0, 0, 2, 1));
  EXPECT_EQ(copy.PixelAt(1, 0), 0x40102030u) << "onto a transparent pixel, as it is";
}

}  // namespace
}  // namespace flipstrip
