#include "platform/qt/picture_preview.h"

#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/exceptions.h"
#include "platform/picture_file.h"

namespace flipstrip {

namespace {

// How one source pixel along an axis of length `from` falls onto the pixels of a shorter axis of
// length `to` (at least 1): onto `target`, and onto the next one by the rest of its weight. On a grid
// of from * to units, a source pixel is `to` long and a target pixel `from` long, so no source pixel
// spans more than two target pixels and each target pixel gathers weights summing to `from`.
struct Share {
  int target;
  std::uint64_t weight;      // of `to` units, on target
  std::uint64_t nextWeight;  // the rest, on target + 1
};

std::vector<Share> Shares(int from, int to) {
  std::vector<Share> shares(static_cast<std::size_t>(from));
  for (int s = 0; s < from; ++s) {
    const std::int64_t start = std::int64_t{s} * to;
    const std::int64_t end = start + to;
    const auto target = static_cast<int>(start / from);
    const std::int64_t targetEnd = std::int64_t{target + 1} * from;
    const std::int64_t weight = std::min(end, targetEnd) - start;
    shares[static_cast<std::size_t>(s)] = {target, std::uint64_t(weight), std::uint64_t(to - weight)};
  }
  return shares;
}

// Shrinks an RGB32 picture to size (no larger than the picture either way) by area average: each
// pixel of the result is the mean of the source pixels it covers, weighed by how much of each it
// covers. Thin lines and outlines then stay visible, fainter, where dropping pixels would lose them
// or keep them whole by chance, and a bilinear shrink, which looks at only four source pixels for
// each result pixel, would lose them as well.
QImage ShrinkByAreaAverage(const QImage& source, QSize size) {
  const int width = size.width();
  const int height = size.height();
  const std::vector<Share> columns = Shares(source.width(), width);
  const std::vector<Share> rows = Shares(source.height(), height);
  // Red, green and blue sums; one row of column sums at a time, then all rows of the result.
  std::vector<std::uint64_t> line(std::size_t(width) * 3);
  std::vector<std::uint64_t> sums(std::size_t(width) * height * 3);
  const auto add = [](std::uint64_t* to, const std::uint64_t* from, std::uint64_t weight) {
    for (int channel = 0; channel < 3; ++channel) to[channel] += from[channel] * weight;
  };
  for (int y = 0; y < source.height(); ++y) {
    std::fill(line.begin(), line.end(), 0);
    const auto* pixels = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    for (int x = 0; x < source.width(); ++x) {
      const std::uint64_t rgb[3] = {std::uint64_t(qRed(pixels[x])), std::uint64_t(qGreen(pixels[x])),
                                    std::uint64_t(qBlue(pixels[x]))};
      const Share& column = columns[std::size_t(x)];
      add(&line[std::size_t(column.target) * 3], rgb, column.weight);
      if (column.nextWeight != 0) add(&line[std::size_t(column.target + 1) * 3], rgb, column.nextWeight);
    }
    const Share& row = rows[std::size_t(y)];
    for (int x = 0; x < width; ++x) {
      add(&sums[(std::size_t(row.target) * width + x) * 3], &line[std::size_t(x) * 3], row.weight);
      if (row.nextWeight != 0)
        add(&sums[(std::size_t(row.target + 1) * width + x) * 3], &line[std::size_t(x) * 3], row.nextWeight);
    }
  }
  // Every result pixel gathered weights summing to the source's width times its height.
  const std::uint64_t whole = std::uint64_t(source.width()) * std::uint64_t(source.height());
  const auto mean = [whole](std::uint64_t sum) { return int((sum + whole / 2) / whole); };
  QImage shrunk(size, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* pixels = reinterpret_cast<QRgb*>(shrunk.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const std::uint64_t* sum = &sums[(std::size_t(y) * width + x) * 3];
      pixels[x] = qRgb(mean(sum[0]), mean(sum[1]), mean(sum[2]));
    }
  }
  return shrunk;
}

}  // namespace

PicturePreview::PicturePreview(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  picture_.setAlignment(Qt::AlignCenter);
  picture_.setFrameShape(QFrame::StyledPanel);
  // Room for kSide pixels each way inside the frame, so a picture that fits shows whole.
  const int frame = 2 * picture_.frameWidth();
  picture_.setFixedSize(kSide + frame, kSide + frame);
  size_.setAlignment(Qt::AlignCenter);
  layout->addWidget(&picture_);
  layout->addWidget(&size_);
  layout->addStretch();
}

void PicturePreview::ShowFile(const QString& path) {
  picture_.clear();
  size_.clear();
  if (!QFileInfo(path).isFile()) return;
  try {
    LoadPictureFromFile(path.toStdString(), decoded_, scratch_);
  } catch (const Exception&) {
    return;  // not a picture we open: the load itself will say why
  }
  const QImage image(reinterpret_cast<const uchar*>(decoded_.ScanLine(0)), decoded_.Width(), decoded_.Height(),
                     qsizetype(decoded_.Width()) * 4, QImage::Format_RGB32);
  // Pixel art: never enlarged, so a picture that fits shows each pixel as drawn; a larger one is
  // shrunk to fit, keeping its shape, without losing its thin lines.
  const QImage shown = image.width() > kSide || image.height() > kSide
                           ? ShrinkByAreaAverage(image, image.size().scaled(kSide, kSide, Qt::KeepAspectRatio)
                                                            .expandedTo(QSize(1, 1)))
                           : image.copy();
  picture_.setPixmap(QPixmap::fromImage(shown));
  size_.setText(QString("%1 × %2").arg(decoded_.Width()).arg(decoded_.Height()));
}

}  // namespace flipstrip
