// Draws every picture Flipstrip embeds into the folder given on the command line. The pictures in
// resources/images are this program's output, kept in the repository so the build never runs it;
// run it again after changing a drawing:
//   flipstrip_resource_generator resources/images
#include <QByteArray>
#include <QDir>
#include <QString>
#include <exception>
#include <functional>
#include <iostream>
#include <vector>

#include "about_picture.h"
#include "app_icon.h"
#include "bmp_writer.h"
#include "file_output.h"
#include "glyph_ok.h"
#include "portrait.h"
#include "sample_strip.h"

namespace {

using namespace flipstrip::pictures;

struct OutputFile {
  QString relativePath;
  std::function<QByteArray()> contents;
};

constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

std::vector<OutputFile> OutputFiles() {
  std::vector<OutputFile> files = {
      {"sample_strip.bmp", [] { return EncodeBmp24(DrawSampleStrip()); }},
      {"glyph_ok.bmp", [] { return EncodeBmp24(DrawGlyphOk()); }},
      {"portrait.png", [] { return EncodePng(DrawPortrait()); }},
      {"about.png", [] { return EncodePng(DrawAboutPicture()); }},
      {"icons/flipstrip.svg", [] { return AppIconSvg(); }},
  };
  for (const int size : kIconSizes) {
    files.push_back({QString("icons/flipstrip-%1.png").arg(size),
                     [size] { return EncodePng(DrawAppIcon(size)); }});
  }
  return files;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::cerr << "usage: flipstrip_resource_generator OUTPUT_DIR\n";
    return 2;
  }
  const QDir outputDir(QString::fromLocal8Bit(argv[1]));
  try {
    for (const OutputFile& file : OutputFiles()) {
      WriteFileBytes(outputDir.filePath(file.relativePath), file.contents());
    }
  } catch (const std::exception& error) {
    std::cerr << "flipstrip_resource_generator: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
