/*
 * Times Qt's and stb_image's decoders on a file held in memory, with one whole decode per
 * benchmark iteration. Each stops its benchmark with an error on the first picture it cannot read.
 */
#include "other_readers.h"

#include <stb/stb_image.h>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace flipstrip::bench {

void QtRead(benchmark::State& state, std::span<const std::uint8_t> bytes, const char* format,
            QImage::Format toFormat) {
  // fromRawData wraps the caller's bytes without copying them, so they must outlive the loop.
  const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  QImage image;
  for (auto _ : state) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    if (!reader.read(&image)) {
      state.SkipWithError("Qt cannot read it");
      break;
    }
    // The conversion runs inside the loop, so its cost is counted in each iteration's time.
    if (toFormat != QImage::Format_Invalid && image.depth() != 32) image = image.convertToFormat(toFormat);
    benchmark::DoNotOptimize(image.constBits());
  }
}

void StbRead(benchmark::State& state, std::span<const std::uint8_t> bytes) {
  for (auto _ : state) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4);
    if (pixels == nullptr) {
      state.SkipWithError("stb_image cannot read it");
      break;
    }
    benchmark::DoNotOptimize(pixels);
    stbi_image_free(pixels);
  }
}

}  // namespace flipstrip::bench
