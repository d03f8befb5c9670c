#pragma once

#include <benchmark/benchmark.h>

#include <QImage>
#include <cstdint>
#include <span>

// The readers ours is measured against, each timed on a file held in memory.
namespace flipstrip::bench {

// Qt's reader for format ("bmp", "png"). Qt keeps some pictures indexed or at 16 bits per sample;
// a picture that is not 32-bit is converted to toFormat, unless that is QImage::Format_Invalid.
void QtRead(benchmark::State& state, std::span<const std::uint8_t> bytes, const char* format,
            QImage::Format toFormat);

// stb_image, to 8-bit RGBA.
void StbRead(benchmark::State& state, std::span<const std::uint8_t> bytes);

}  // namespace flipstrip::bench
