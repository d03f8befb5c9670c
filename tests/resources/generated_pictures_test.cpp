// The committed pictures must be exactly what the generator draws today, and must keep the
// properties the windows rely on: the sample strip's cells, the glyph's transparent colour, sizes.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

const QString kCommittedDir = QStringLiteral(FLIPSTRIP_COMMITTED_IMAGES_DIR);

// One run of the generator per test process, into a folder removed at exit.
const QDir& GeneratedDir() {
  // The folder holding the committed pictures; every test reads the files it compares against from
  // here.
  static const auto dir = [] {
    // The QTemporaryDir lives in a static unique_ptr, so its folder outlives every test and goes
    // only when statics are destroyed. The lambda runs once, on the first call.
    auto temporary = std::make_unique<QTemporaryDir>();
    const int exitCode =
        QProcess::execute(QStringLiteral(FLIPSTRIP_RESOURCE_GENERATOR), {temporary->path()});
    // A failed run records a failure but still returns the folder, so callers then see whatever it
    // holds, possibly nothing; the empty check in the first test turns that into a stop.
    if (!temporary->isValid() || exitCode != 0) {
      ADD_FAILURE() << "the generator failed with exit code " << exitCode;
    }
    return temporary;
  }();
  // Built once from the kept folder's path, so every later call returns the same QDir.
  static const QDir generated(dir->path());
  return generated;
}

// Lists files in every subfolder, relative to root (for example "icons/flipstrip-16.png"), and
// sorts them so two listings compare element by element whatever order the iterator walks in.
std::vector<std::string> FilesUnder(const QDir& root) {
  std::vector<std::string> files;
  QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    files.push_back(root.relativeFilePath(it.next()).toStdString());
  }
  std::ranges::sort(files);
  return files;
}

// A file that cannot be opened reads as an empty array, so two missing files would compare equal;
// the listing comparison before any byte comparison is what catches a missing file.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A missing or unreadable file gives a null QImage, which the tests catch by its size or isNull
// check.
QImage CommittedImage(const QString& relativePath) {
  return QImage(QDir(kCommittedDir).filePath(relativePath));
}

template <typename Predicate>
int CountPixels(const QImage& image, const QRect& area, Predicate matches) {
  int count = 0;
  // The bounds are inclusive: bottom() and right() are the last row and column, so a QRect of
  // width w counts exactly w columns.
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      count += matches(image.pixel(x, y)) ? 1 : 0;
    }
  }
  return count;
}

TEST(CommittedPictures, AreExactlyWhatTheGeneratorDraws) {
  const std::vector<std::string> generated = FilesUnder(GeneratedDir());
  ASSERT_FALSE(generated.empty());
  // ASSERT stops the test when the listings differ, so every file compared below exists in both
  // folders.
  ASSERT_EQ(generated, FilesUnder(QDir(kCommittedDir)))
      << "the generator's files and resources/images differ; regenerate with "
         "flipstrip_resource_generator resources/images";
  for (const std::string& file : generated) {
    const QString path = QString::fromStdString(file);
    // Compared byte for byte, not pixel by pixel, so the same picture saved with a different
    // encoding also counts as drift.
    EXPECT_TRUE(ReadBytes(GeneratedDir().filePath(path)) ==
                ReadBytes(QDir(kCommittedDir).filePath(path)))
        << file << " drifted from its generator; regenerate it";
  }
}

struct PictureCase {
  const char* path;
  int width;
  int height;
  bool transparentBackground;
};

std::ostream& operator<<(std::ostream& out, const PictureCase& picture) {
  return out << picture.path;
}

class PictureTest : public ::testing::TestWithParam<PictureCase> {};

// The windows lay the pictures out at these sizes. A transparent background shows as fully
// transparent corners around a picture that is still mostly drawn; an opaque picture has no
// transparent pixel at all.
TEST_P(PictureTest, HasTheSizeAndBackgroundTheWindowsExpect) {
  const PictureCase& picture = GetParam();
  // Converting to ARGB32 gives every picture an alpha channel; a format with no alpha of its own
  // reads as 255 everywhere, so the opaque count works the same for BMP and PNG.
  const QImage image = CommittedImage(picture.path).convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(image.isNull()) << "cannot read " << picture.path;
  EXPECT_EQ(image.size(), QSize(picture.width, picture.height));
  const auto opaque = [](QRgb pixel) { return qAlpha(pixel) == 255; };
  const int opaquePixels = CountPixels(image, image.rect(), opaque);
  if (picture.transparentBackground) {
    for (const QPoint corner : {image.rect().topLeft(), image.rect().topRight(),
                                image.rect().bottomLeft(), image.rect().bottomRight()}) {
      EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << "corner " << corner.x() << "," << corner.y();
    }
    // Integer division: for about.png, 181 × 161 = 29141 pixels, so more than 7285 must be opaque.
    EXPECT_GT(opaquePixels, image.width() * image.height() / 4);
  } else {
    EXPECT_EQ(opaquePixels, image.width() * image.height());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureTest,
    ::testing::Values(PictureCase{"sample_strip.bmp", 524, 29, false},
                      PictureCase{"glyph_ok.bmp", 32, 16, false},
                      PictureCase{"portrait.png", 150, 163, false},
                      PictureCase{"about.png", 181, 161, true},
                      PictureCase{"icons/flipstrip-16.png", 16, 16, true},
                      PictureCase{"icons/flipstrip-24.png", 24, 24, true},
                      PictureCase{"icons/flipstrip-32.png", 32, 32, true},
                      PictureCase{"icons/flipstrip-48.png", 48, 48, true},
                      PictureCase{"icons/flipstrip-64.png", 64, 64, true},
                      PictureCase{"icons/flipstrip-128.png", 128, 128, true},
                      PictureCase{"icons/flipstrip-256.png", 256, 256, true}));

// Builds the value from the highest byte down, each step shifting what is already there left by 8,
// so the byte at offset ends lowest; bytes 36 00 00 00 give 54.
std::uint32_t LittleEndianAt(const QByteArray& bytes, int offset, int byteCount) {
  std::uint32_t value = 0;
  for (int i = byteCount - 1; i >= 0; --i) {
    value = value << 8 | static_cast<std::uint8_t>(bytes[offset + i]);
  }
  return value;
}

TEST(SampleStrip, IsAnUncompressedBottomUp24BitBitmap) {
  const QByteArray bytes = ReadBytes(QDir(kCommittedDir).filePath("sample_strip.bmp"));
  // 524 × 3 = 1572 = 4 × 393, so no padding follows a row; the whole file is 54 + 1572 × 29 =
  // 45642 bytes.
  const int rowBytes = 524 * 3;  // already a multiple of four
  ASSERT_EQ(bytes.size(), 14 + 40 + rowBytes * 29);
  EXPECT_TRUE(bytes.startsWith("BM"));
  EXPECT_EQ(LittleEndianAt(bytes, 2, 4), static_cast<std::uint32_t>(bytes.size()));
  // 14 bytes of file header plus 40 of info header.
  EXPECT_EQ(LittleEndianAt(bytes, 10, 4), 54u);  // pixels straight after the headers
  EXPECT_EQ(LittleEndianAt(bytes, 14, 4), 40u);  // BITMAPINFOHEADER
  EXPECT_EQ(LittleEndianAt(bytes, 18, 4), 524u);
  EXPECT_EQ(LittleEndianAt(bytes, 22, 4), 29u);  // positive: bottom-up
  EXPECT_EQ(LittleEndianAt(bytes, 28, 2), 24u);
  EXPECT_EQ(LittleEndianAt(bytes, 30, 4), 0u);  // BI_RGB
  EXPECT_EQ(LittleEndianAt(bytes, 34, 4), static_cast<std::uint32_t>(rowBytes * 29));
}

// 18 cells of 29 columns fill 522 of the strip's 524 columns, leaving the 2 spare columns checked
// below.
constexpr int kCellSize = 29;
constexpr int kCellCount = 18;

// Looks only at red, green and blue; the alpha byte is masked off.
bool IsBlack(QRgb pixel) { return (pixel & 0xFFFFFFu) == 0; }

// A difference a person and a screenshot comparison both see, not a rounding step.
bool VisiblyDifferent(QRgb a, QRgb b) {
  constexpr int kTolerance = 32;
  return std::abs(qRed(a) - qRed(b)) > kTolerance || std::abs(qGreen(a) - qGreen(b)) > kTolerance ||
         std::abs(qBlue(a) - qBlue(b)) > kTolerance;
}

class SampleStripCells : public ::testing::Test {
 protected:
  const QImage strip = CommittedImage("sample_strip.bmp");

  // The strip is one cell tall, so y is the same in every cell and only the column moves by cell ×
  // 29.
  QRgb CellPixel(int cell, int x, int y) const { return strip.pixel(cell * kCellSize + x, y); }
};

// Playback shows one cell at a time, so a cell that looked like another would look like a stall.
TEST_F(SampleStripCells, EveryCellDiffersVisiblyFromEveryOther) {
  ASSERT_EQ(strip.size(), QSize(524, 29));
  // Out of 29 × 29 = 841 pixels compared at the same positions in both cells.
  constexpr int kMinimumDifferentPixels = 100;
  for (int first = 0; first < kCellCount; ++first) {
    for (int second = first + 1; second < kCellCount; ++second) {
      int different = 0;
      for (int y = 0; y < kCellSize; ++y) {
        for (int x = 0; x < kCellSize; ++x) {
          different += VisiblyDifferent(CellPixel(first, x, y), CellPixel(second, x, y)) ? 1 : 0;
        }
      }
      EXPECT_GE(different, kMinimumDifferentPixels) << "cells " << first << " and " << second;
    }
  }
}

// The end-to-end test finds a cell on screen by the pixels around its centre.
TEST_F(SampleStripCells, EveryCellIsMostlyLitAroundItsCentre) {
  ASSERT_EQ(strip.size(), QSize(524, 29));
  // 29 − 2 × 10 = 9, so columns 10 to 18 and rows 10 to 18 of each cell; at least 60 of those 81
  // pixels must be non-black.
  constexpr int kCentreMargin = 10;  // leaves the middle 9 x 9
  constexpr int kMinimumLit = 60;
  for (int cell = 0; cell < kCellCount; ++cell) {
    const QRect centre(cell * kCellSize + kCentreMargin, kCentreMargin,
                       kCellSize - 2 * kCentreMargin, kCellSize - 2 * kCentreMargin);
    EXPECT_GE(CountPixels(strip, centre, [](QRgb pixel) { return !IsBlack(pixel); }), kMinimumLit)
        << "cell " << cell;
  }
}

TEST_F(SampleStripCells, SpareColumnsAreBlack) {
  ASSERT_EQ(strip.size(), QSize(524, 29));
  // Starts at column 522 and spans 2 columns by 29 rows: all 58 pixels must be black.
  const QRect spare(kCellCount * kCellSize, 0, strip.width() - kCellCount * kCellSize,
                    strip.height());
  EXPECT_EQ(CountPixels(strip, spare, IsBlack), spare.width() * spare.height());
}

class GlyphOk : public ::testing::Test {
 protected:
  // Compared with the whole pixel value, alpha included, so only an exact match counts as the
  // transparent colour.
  static constexpr QRgb kPurple = 0xFF800080;
  // The glyph holds two 16 × 16 states side by side: the normal mark in columns 0 to 15, the
  // disabled one in 16 to 31.
  static constexpr int kStateSize = 16;
  const QImage glyph = CommittedImage("glyph_ok.bmp");

  bool IsPurple(int x, int y) const { return glyph.pixel(x, y) == kPurple; }
};

// The button takes its transparent colour from this pixel.
TEST_F(GlyphOk, BottomLeftPixelIsPurple) {
  ASSERT_EQ(glyph.size(), QSize(32, 16));
  // With the glyph 16 high this is pixel (0, 15).
  EXPECT_TRUE(IsPurple(0, glyph.height() - 1));
}

// Any blend of purple into the mark would stay as a fringe once the purple is made transparent.
TEST_F(GlyphOk, MarkHasNoHalfPurplePixels) {
  ASSERT_EQ(glyph.size(), QSize(32, 16));
  constexpr int kTint = 16;
  for (int y = 0; y < glyph.height(); ++y) {
    for (int x = 0; x < glyph.width(); ++x) {
      const QRgb pixel = glyph.pixel(x, y);
      // A pixel counts as purplish when both red and blue exceed green by more than 16; exact
      // purple, which also meets this, is allowed.
      const bool purplish =
          qRed(pixel) > qGreen(pixel) + kTint && qBlue(pixel) > qGreen(pixel) + kTint;
      EXPECT_TRUE(IsPurple(x, y) || !purplish) << "pixel " << x << "," << y;
    }
  }
}

TEST_F(GlyphOk, DisabledStateIsTheSameMarkInGreys) {
  ASSERT_EQ(glyph.size(), QSize(32, 16));
  int markPixels = 0;
  int redPixels = 0;
  for (int y = 0; y < kStateSize; ++y) {
    for (int x = 0; x < kStateSize; ++x) {
      // The transparent pixels must sit at the same positions in both states, so the two marks
      // share one outline.
      EXPECT_EQ(IsPurple(x, y), IsPurple(x + kStateSize, y)) << "pixel " << x << "," << y;
      if (IsPurple(x, y)) {
        continue;
      }
      ++markPixels;
      const QRgb normal = glyph.pixel(x, y);
      // Red beyond green by more than 100 counts as strongly red; only normal-state pixels are
      // counted.
      redPixels += qRed(normal) > qGreen(normal) + 100 ? 1 : 0;
      const QRgb disabled = glyph.pixel(x + kStateSize, y);
      EXPECT_TRUE(qRed(disabled) == qGreen(disabled) && qGreen(disabled) == qBlue(disabled))
          << "disabled pixel " << x << "," << y << " is not grey";
    }
  }
  // Needs more than 20 non-purple pixels, and more than a third of them strongly red, so an empty
  // or colourless normal mark fails while every disabled pixel must be an exact grey.
  EXPECT_GT(markPixels, 20);
  EXPECT_GT(redPixels, markPixels / 3);
}

}  // namespace
