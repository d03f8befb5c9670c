// A strip read from a stream that cannot seek, as standard input fed by a pipeline: decoded as from a
// file, read no further than the picture reaches, and never past its bound however long it goes on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <thread>
#include <vector>

#include "bmp_builder.h"
#include "platform/exceptions.h"
#include "platform/messages.h"
#include "platform/picture_file.h"
#include "platform/stream_source.h"

namespace flipstrip::testing {
namespace {

// 2 × 1 pixels, 24-bit: 62 bytes.
const BmpParts kTwoPixels{.width = 2, .pixels = {0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0, 0}};

// A pipe fed from a thread of its own: the bytes, then as many more as the reader takes, up to
// trailing, then its end. What the writer could not write, because the reader closed its end, is
// simply not written.
class FedPipe {
 public:
  FedPipe(std::vector<std::uint8_t> bytes, std::uint64_t trailing) {
    // A write after the reader has gone fails instead of ending the tests.
    std::signal(SIGPIPE, SIG_IGN);
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    read_ = ends[0];
    writer_ = std::thread([write = ends[1], bytes = std::move(bytes), trailing] {
      std::vector<std::uint8_t> all = bytes;
      all.resize(bytes.size() + trailing, 0xAB);
      for (std::size_t done = 0; done < all.size();) {
        const ssize_t wrote = ::write(write, all.data() + done, all.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) break;
        done += std::size_t(wrote);
      }
      ::close(write);
    });
  }
  ~FedPipe() {
    ::close(read_);
    writer_.join();
  }
  int Descriptor() const { return read_; }

 private:
  int read_ = -1;
  std::thread writer_;
};

TEST(StreamSource, APictureDecodesAsFromAFileAndTheRestIsNotRead) {
  // Followed by 64 MiB the reader never asks for: the writer waits on a full pipe, and the reader
  // is done long before.
  FedPipe pipe(BuildBmp(kTwoPixels), std::uint64_t{64} << 20);
  StreamSource source(pipe.Descriptor(), "-");
  TBitmap out;
  DecodePicture(source, out);
  ASSERT_EQ(out.Width(), 2);
  EXPECT_EQ(out.PixelAt(0, 0), 0xFF112233u);
  EXPECT_EQ(out.PixelAt(1, 0), 0xFF445566u);
  EXPECT_LT(source.BytesRead(), 4096u) << "the headers and the row, not the tail";
}

TEST(StreamSource, AStreamThatEndsEarlyIsCutAsAShortFileIs) {
  std::vector<std::uint8_t> file = BuildBmp(kTwoPixels);
  file.resize(file.size() - 4);
  FedPipe pipe(file, 0);
  StreamSource source(pipe.Descriptor(), "-");
  EXPECT_TRUE(IsRefused([&](TBitmap& out) { DecodePicture(source, out); }, Refusal::kBmpRowsCut,
                        messages::kStreamRead));
}

TEST(StreamSource, AnEmptyStreamIsNoPicture) {
  FedPipe pipe({}, 0);
  StreamSource source(pipe.Descriptor(), "-");
  EXPECT_TRUE(IsRefused([&](TBitmap& out) { DecodePicture(source, out); }, Refusal::kNoSignature,
                        messages::kInvalidBitmap));
  EXPECT_EQ(source.Size(), 0u) << "its length is known once it ended";
}

TEST(StreamSource, APictureTooLargeIsRefusedHavingReadItsHeadersOnly) {
  const BmpParts parts{.width = 41000, .height = 2048, .bitsPerPixel = 32, .pixels = {}};
  FedPipe pipe(BuildBmp(parts), std::uint64_t{64} << 20);
  StreamSource source(pipe.Descriptor(), "-");
  EXPECT_TRUE(IsRefused([&](TBitmap& out) { DecodePicture(source, out); }, Refusal::kPictureTooLarge,
                        messages::kOutOfResources));
  EXPECT_LT(source.BytesRead(), 4096u);
}

TEST(StreamSource, IsNeverReadPastItsBound) {
  // 100 × 100 pixels at 24 bits, 30 KiB, through a bound of 10 KiB: refused as cut, having read
  // exactly the bound, though the stream goes on.
  const std::int32_t side = 100;
  const BmpParts parts{.width = side, .height = side, .pixels = std::vector<std::uint8_t>(std::size_t(side) * 300, 7)};
  constexpr std::uint64_t kBound = 10 << 10;
  FedPipe pipe(BuildBmp(parts), std::uint64_t{1} << 20);
  StreamSource source(pipe.Descriptor(), "-", kBound);
  EXPECT_TRUE(IsRefused([&](TBitmap& out) { DecodePicture(source, out); }, Refusal::kBmpRowsCut,
                        messages::kStreamRead));
  EXPECT_EQ(source.BytesRead(), kBound);
}

TEST(StreamSource, AFailingReadIsACannotOpen) {
  StreamSource source(-1, "-");
  std::uint8_t byte = 0;
  try {
    source.ReadAt(0, std::span(&byte, 1));
    ADD_FAILURE() << "read from no descriptor";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(error.Message(), FormatMessage(messages::kCannotOpenFile, "-"));
  }
}

}  // namespace
}  // namespace flipstrip::testing
