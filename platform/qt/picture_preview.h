#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "platform/backdrop.h"
#include "platform/bitmap.h"
#include "platform/qt/background_decode.h"
#include "platform/qt/pixel_picture.h"

namespace flipstrip {

// The preview column of the picture open dialog: a picture's size in pixels, read from its header
// at once, and the picture itself, decoded off the dialog's thread, shown pixel for pixel when it
// fits in kSide × kSide and otherwise shrunk to fit by averaging; empty for anything our readers do
// not open, its transparent parts over the backdrop the windows show. A decode the user has moved
// past is dropped. A picture of more than kLargestPixels
// shows its size alone: decoding it would cost the time and memory of a load for a thumbnail.
class PicturePreview : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSide = 200;
  static constexpr std::uint64_t kLargestPixels = std::uint64_t{16} << 20;

  explicit PicturePreview(QWidget* parent = nullptr);

  void ShowFile(const QString& path);
  // What transparent pixels show from now on, anchored at the picture's top-left corner.
  void SetBackdrop(const TBackdrop& backdrop);

 protected:
  // The dialog is kept for the run; a large picture's buffer is not, nor a picture being made.
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 public:
  QString SizeText() const { return size_.text(); }
  // The picture shown, null when none is; and the box it shows in.
  QImage Picture() const { return picture_.image(); }
  const PixelPicture& PictureBox() const { return picture_; }
  // A picture is being made.
  bool Busy() const { return decode_.Running(); }

 private:
  // Starts making the picture of the file the user is at.
  void StartPicture();
  void Ended(const DecodeOutcome& outcome);
  // Shows the picture made, over the backdrop.
  void ShowPicture();

  PixelPicture picture_;
  QLabel size_;
  QString wanted_;            // the file the user is at
  bool wantsPicture_ = false;  // and whether it is a picture to make
  std::uint64_t request_ = 0;  // counts the files asked for, so an old decode's end is told apart
  std::uint64_t decoding_ = 0;  // the request the running decode is for
  TBitmap decoded_;  // kept, so browsing reuses one buffer
  TBitmap shrunk_;  // the worker's
  TBitmap made_;    // the last picture the worker made, the window thread's own
  TBitmap shown_;   // and that picture over the backdrop
  TBackdrop backdrop_;
  // After the bitmaps, so a decode still running when the dialog goes is waited for first.
  BackgroundDecode decode_;
};

}  // namespace flipstrip
