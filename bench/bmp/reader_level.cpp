// Compiled once per optimisation level, with the reader, under the level's namespace.
#include "bench/bmp/reader_levels.h"

#include "platform/bitmap.h"
#include "platform/bmp/bmp_reader.h"

namespace bench_reader::FLIPSTRIP_BENCH_LEVEL {

namespace {

class LevelReader : public Reader {
 public:
  Decoded Decode(std::span<const std::uint8_t> file) override {
    flipstrip::DecodeBmp(file, out_);
    return {out_.ScanLine(0), out_.Width(), out_.Height()};
  }

 private:
  flipstrip::TBitmap out_;
};

}  // namespace

std::unique_ptr<Reader> NewReader() { return std::make_unique<LevelReader>(); }

}  // namespace bench_reader::FLIPSTRIP_BENCH_LEVEL
