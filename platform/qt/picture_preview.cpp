#include "platform/qt/picture_preview.h"

#include <QFileInfo>
#include <QImage>
#include <QVBoxLayout>

#include "platform/area_shrink.h"
#include "platform/exceptions.h"
#include "platform/file_source.h"
#include "platform/picture_file.h"
#include "platform/qt/bitmap_image.h"
#include "platform/qt/file_names.h"

namespace flipstrip {

PicturePreview::PicturePreview(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  picture_.setFrameShape(QFrame::StyledPanel);
  // Room for kSide pixels each way inside the frame, so a picture that fits shows whole.
  const int frame = 2 * picture_.frameWidth();
  picture_.setFixedSize(kSide + frame, kSide + frame);
  size_.setAlignment(Qt::AlignCenter);
  layout->addWidget(&picture_);
  layout->addWidget(&size_);
  layout->addStretch();
  connect(&decode_, &BackgroundDecode::Ended, this, &PicturePreview::Ended);
}

void PicturePreview::ShowFile(const QString& path) {
  picture_.clear();
  size_.clear();
  wanted_ = path;
  ++request_;
  wantsPicture_ = false;
  if (QFileInfo(path).isFile()) {
    try {
      FileSource source(FileNameBytes(path));
      const PictureSize size = ReadPictureSize(source);
      size_.setText(QString("%1 × %2").arg(size.width).arg(size.height));
      wantsPicture_ = std::uint64_t(size.width) * std::uint64_t(size.height) <= kLargestPixels;
    } catch (const Exception&) {
      // Not a picture we open: the load itself will say why.
    }
  }
  // A running decode is for a file the user has left: it stops, and its end starts this one's.
  if (decode_.Running())
    decode_.Cancel();
  else if (wantsPicture_)
    StartPicture();
}

void PicturePreview::SetBackdrop(const TBackdrop& backdrop) {
  backdrop_ = backdrop;
  if (!picture_.image().isNull()) ShowPicture();
}

void PicturePreview::ShowPicture() {
  const TRect whole = Rect(0, 0, made_.Width(), made_.Height());
  DrawOverBackdrop(shown_, whole, backdrop_, whole, made_, whole);
  picture_.setImage(ImageView(shown_).copy());
}

void PicturePreview::StartPicture() {
  // Pixel art: never enlarged, so a picture that fits shows each pixel as drawn; a larger one is
  // shrunk to fit, keeping its shape, without losing its thin lines. Both on the worker.
  decoding_ = request_;
  decode_.Start(FileNameBytes(wanted_), decoded_, [this] {
    const FittedSize fitted = FitWithin(decoded_.Width(), decoded_.Height(), kSide);
    ShrinkByAreaAverage(decoded_, fitted.width, fitted.height, shrunk_);
  });
}

void PicturePreview::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Back at a file whose picture was dropped when the dialog closed.
  if (!wanted_.isEmpty() && !wantsPicture_ && picture_.image().isNull()) ShowFile(wanted_);
}

void PicturePreview::hideEvent(QHideEvent* event) {
  // The dialog closed, as when the user opens the file at once: its picture is no longer wanted,
  // and would be decoded beside the load of the same file.
  wantsPicture_ = false;
  ++request_;
  if (Busy())
    decode_.Cancel();
  else
    decoded_.ReleaseIfMuchLargerThan(0);
  QWidget::hideEvent(event);
}

void PicturePreview::Ended(const DecodeOutcome& outcome) {
  if (decoding_ != request_) {
    if (wantsPicture_)
      StartPicture();
    else if (!isVisible())
      decoded_.ReleaseIfMuchLargerThan(0);
    return;
  }
  if (outcome.kind != DecodeOutcome::Kind::kPicture) return;
  // Kept by the window thread, so that a new backdrop can be shown while the worker makes another.
  made_.SwapPixels(shrunk_);
  shown_.SetSize(made_.Width(), made_.Height());
  ShowPicture();
}

}  // namespace flipstrip
