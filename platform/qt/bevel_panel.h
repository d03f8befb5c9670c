#pragma once

#include <QWidget>

namespace flipstrip {

// A panel drawn with bevels, from the outside in: an optional single border (a sunken 2-pixel edge),
// the outer bevel, a gap of the face colour (the border width), the inner bevel. Children are placed
// from the panel's top-left corner, so the layout must keep them clear of the edges it draws.
class BevelPanel : public QWidget {
  Q_OBJECT
  Q_PROPERTY(Bevel bevelOuter READ bevelOuter WRITE setBevelOuter)
  Q_PROPERTY(Bevel bevelInner READ bevelInner WRITE setBevelInner)
  Q_PROPERTY(int bevelWidth READ bevelWidth WRITE setBevelWidth)
  Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth)
  Q_PROPERTY(bool singleBorder READ singleBorder WRITE setSingleBorder)

 public:
  enum Bevel {
    None,     // no bevel
    Lowered,  // light from the bottom right: the area looks pressed in
    Raised,   // light from the top left: the area looks raised
  };
  Q_ENUM(Bevel)

  static constexpr int kSingleBorderWidth = 2;

  using QWidget::QWidget;

  Bevel bevelOuter() const { return bevelOuter_; }
  void setBevelOuter(Bevel bevel);
  Bevel bevelInner() const { return bevelInner_; }
  void setBevelInner(Bevel bevel);
  int bevelWidth() const { return bevelWidth_; }
  void setBevelWidth(int width);
  int borderWidth() const { return borderWidth_; }
  void setBorderWidth(int width);
  bool singleBorder() const { return singleBorder_; }
  void setSingleBorder(bool on);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Bevel bevelOuter_ = None;
  Bevel bevelInner_ = None;
  int bevelWidth_ = 1;
  int borderWidth_ = 0;
  bool singleBorder_ = false;
};

}  // namespace flipstrip
