#include "platform/area_shrink.h"

#include <algorithm>
#include <vector>

#include "platform/pixel_blend.h"

namespace flipstrip {

namespace {

// How one source pixel along an axis of length from falls onto the pixels of a shorter axis of
// length to: onto target, and onto the next one by the rest of its weight. On a grid of from × to
// units a source pixel is to long and a target pixel from long, so no source pixel spans more than
// two target pixels, and each target pixel gathers weights summing to from.
struct Share {
  std::int32_t target;
  std::uint64_t weight;      // of to units, on target
  std::uint64_t nextWeight;  // the rest, on target + 1
};

std::vector<Share> Shares(std::int32_t from, std::int32_t to) {
  std::vector<Share> shares(static_cast<std::size_t>(from));
  for (std::int32_t s = 0; s < from; ++s) {
    const std::int64_t start = std::int64_t{s} * to;
    const auto target = std::int32_t(start / from);
    const std::int64_t weight = std::min(start + to, std::int64_t{target + 1} * from) - start;
    shares[std::size_t(s)] = {target, std::uint64_t(weight), std::uint64_t(to - weight)};
  }
  return shares;
}

// Alpha, red, green and blue, premultiplied: these average each on its own, so a transparent part
// shrinks to a transparent part, and an edge to the right mixture of the colour and what is behind.
constexpr int kChannels = 4;

void Add(std::uint64_t* sum, const std::uint64_t* channels, std::uint64_t weight) {
  for (int c = 0; c < kChannels; ++c) sum[c] += channels[c] * weight;
}

}  // namespace

FittedSize FitWithin(std::int32_t width, std::int32_t height, std::int32_t side) {
  if (width <= side && height <= side) return {width, height};
  if (width >= height) return {side, std::max<std::int32_t>(1, std::int32_t(std::int64_t{height} * side / width))};
  return {std::max<std::int32_t>(1, std::int32_t(std::int64_t{width} * side / height)), side};
}

void ShrinkByAreaAverage(const TBitmap& source, std::int32_t width, std::int32_t height, TBitmap& out) {
  out.ResizeUninitialized(width, height);
  if (width == 0 || height == 0) return out.SetOpaque(true);
  const std::vector<Share> columns = Shares(source.Width(), width);
  const std::vector<Share> rows = Shares(source.Height(), height);
  // One source row summed into columns at a time, then into the rows of the result.
  std::vector<std::uint64_t> line(std::size_t(width) * kChannels);
  std::vector<std::uint64_t> sums(std::size_t(width) * std::size_t(height) * kChannels);
  for (std::int32_t y = 0; y < source.Height(); ++y) {
    std::fill(line.begin(), line.end(), 0);
    const TPixel* pixels = source.ScanLine(y);
    for (std::int32_t x = 0; x < source.Width(); ++x) {
      const TPixel pixel = Premultiplied(pixels[x]);
      const std::uint64_t argb[kChannels] = {pixel >> 24, pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF};
      const Share& column = columns[std::size_t(x)];
      Add(&line[std::size_t(column.target) * kChannels], argb, column.weight);
      if (column.nextWeight != 0) Add(&line[std::size_t(column.target + 1) * kChannels], argb, column.nextWeight);
    }
    const Share& row = rows[std::size_t(y)];
    for (std::int32_t x = 0; x < width; ++x) {
      const std::uint64_t* column = &line[std::size_t(x) * kChannels];
      Add(&sums[(std::size_t(row.target) * std::size_t(width) + std::size_t(x)) * kChannels], column, row.weight);
      if (row.nextWeight != 0)
        Add(&sums[(std::size_t(row.target + 1) * std::size_t(width) + std::size_t(x)) * kChannels], column,
            row.nextWeight);
    }
  }
  // Every result pixel gathered weights summing to the source's width times its height.
  const std::uint64_t whole = std::uint64_t(source.Width()) * std::uint64_t(source.Height());
  const auto mean = [whole](std::uint64_t sum) { return TPixel((sum + whole / 2) / whole); };
  TPixel alphas = 0xFF;
  for (std::int32_t y = 0; y < height; ++y) {
    TPixel* pixels = out.ScanLine(y);
    for (std::int32_t x = 0; x < width; ++x) {
      const std::uint64_t* sum = &sums[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * kChannels];
      pixels[x] = StraightOf(mean(sum[0]) << 24 | mean(sum[1]) << 16 | mean(sum[2]) << 8 | mean(sum[3]));
      alphas &= pixels[x] >> 24;
    }
  }
  out.SetOpaque(alphas == 0xFF);
}

}  // namespace flipstrip
