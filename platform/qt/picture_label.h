#pragma once

#include <QLabel>
#include <QString>

class QShowEvent;

namespace flipstrip {

// A label showing a PNG picture, which the layout names. The picture is read when the label is first
// shown, not when it is made: the information windows are made hidden at start-up, and decoding
// pictures nobody sees yet would only delay the main window.
class PictureLabel : public QLabel {
  Q_OBJECT
  Q_PROPERTY(QString picture READ picture WRITE setPicture)

 public:
  using QLabel::QLabel;

  QString picture() const { return picture_; }
  void setPicture(const QString& path);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowPicture();

  QString picture_;
  bool shown_ = false;  // whether the pixmap shows picture_ yet
};

}  // namespace flipstrip
