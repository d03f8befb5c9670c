#pragma once

#include <QLabel>

namespace flipstrip {

// A label that reports a click of the left mouse button released over it: the information windows'
// links.
class ClickLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace flipstrip
