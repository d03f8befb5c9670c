#include "platform/qt/picture_preview.h"

#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QVBoxLayout>

#include "platform/exceptions.h"
#include "platform/picture_file.h"

namespace flipstrip {

PicturePreview::PicturePreview(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  picture_.setFixedSize(kSide, kSide);
  picture_.setAlignment(Qt::AlignCenter);
  picture_.setFrameShape(QFrame::StyledPanel);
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
  // Pixel art: shrink without smoothing, never enlarge, so each pixel stays as drawn.
  const QImage shown = image.width() > kSide || image.height() > kSide
                           ? image.scaled(kSide, kSide, Qt::KeepAspectRatio, Qt::FastTransformation)
                           : image.copy();
  picture_.setPixmap(QPixmap::fromImage(shown));
  size_.setText(QString("%1 × %2").arg(decoded_.Width()).arg(decoded_.Height()));
}

}  // namespace flipstrip
