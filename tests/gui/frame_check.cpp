// Looks for a cell of a sprite strip or sheet (rows of square cells, from its top-left corner), pixel
// for pixel, in a screenshot at a known column and within a range of rows, and says which cell of
// which row it found where.
//   frame_check SCREENSHOT STRIP CELL_SIDE LEFT TOP_FROM TOP_TO
// Exits 0 when some cell shows there, 1 when none does, 2 on bad arguments.
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace {

bool ShowsCell(const QImage& screen, const QImage& strip, int cell, int row, int side, int left, int top) {
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      if (screen.pixel(left + x, top + y) != strip.pixel(cell * side + x, row * side + y)) return false;
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: frame_check SCREENSHOT STRIP CELL_SIDE LEFT TOP_FROM TOP_TO\n");
    return 2;
  }
  const QImage screen = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
  const QImage strip = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
  const int side = std::atoi(argv[3]);
  const int left = std::atoi(argv[4]);
  const int topFrom = std::atoi(argv[5]);
  const int topTo = std::atoi(argv[6]);
  if (screen.isNull() || strip.isNull() || side <= 0 || left < 0 || topFrom < 0 || left + side > screen.width() ||
      topTo + side > screen.height()) {
    std::fprintf(stderr, "frame_check: unreadable picture or region outside the screenshot\n");
    return 2;
  }
  for (int top = topFrom; top <= topTo; ++top)
    for (int row = 0; row < strip.height() / side; ++row)
      for (int cell = 0; cell < strip.width() / side; ++cell)
        if (ShowsCell(screen, strip, cell, row, side, left, top)) {
          std::printf("cell %d of row %d at %d,%d\n", cell, row, left, top);
          return 0;
        }
  std::printf("no cell of the strip at column %d, rows %d to %d\n", left, topFrom, topTo);
  return 1;
}
