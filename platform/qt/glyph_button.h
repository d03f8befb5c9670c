#pragma once

#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QString>

namespace flipstrip {

// A glyph strip's icon: the strip holds square images side by side, the first for the normal (and
// pressed) state, the second for the disabled state; its bottom-left pixel's colour is transparent.
QIcon GlyphIcon(const QImage& strip);

// A push button with a glyph, which the layout names.
class GlyphButton : public QPushButton {
  Q_OBJECT
  Q_PROPERTY(QString glyph READ glyph WRITE setGlyph)

 public:
  using QPushButton::QPushButton;

  QString glyph() const { return glyph_; }
  // Loads the glyph strip, a BMP file or resource; throws EInvalidGraphic when there is none.
  void setGlyph(const QString& path);

 private:
  QString glyph_;
};

}  // namespace flipstrip
