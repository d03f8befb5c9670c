#pragma once

// How Qt's values read in a failed test's message. GoogleTest finds these beside the types they
// print, in the global namespace.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <algorithm>
#include <ostream>

inline void PrintTo(const QPoint& point, std::ostream* out) { *out << "(" << point.x() << ", " << point.y() << ")"; }

inline void PrintTo(const QSize& size, std::ostream* out) { *out << size.width() << " x " << size.height(); }

inline void PrintTo(const QRect& rect, std::ostream* out) {
  *out << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height();
}

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// An image by its size and its first pixels, enough to tell two pictures apart.
inline void PrintTo(const QImage& image, std::ostream* out) {
  *out << image.width() << " x " << image.height() << " image";
  if (image.isNull()) return;
  *out << ", row 0 starts";
  for (int x = 0; x < std::min(image.width(), 4); ++x) *out << " #" << std::hex << (image.pixel(x, 0) & 0xFFFFFFu) << std::dec;
}
