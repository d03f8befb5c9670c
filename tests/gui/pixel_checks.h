#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <string>

namespace flipstrip::testing {

// A colour as six hexadecimal digits.
std::string Hex(QRgb colour);

// Whether every pixel of image inside area is pixel (x / zoom, y / zoom) of picture, where (x, y) is
// the pixel's place in the zoomed view, whose point at is image's top-left corner.
::testing::AssertionResult ShowsBlocksOf(const QImage& image, const QImage& picture, int zoom, const QRect& area,
                                         const QPoint& at = {});

// At a desktop scale factor (QT_SCALE_FACTOR, as a scaled run of the tests sets it), a picture
// pixel covers one or two device pixels each way; each of them must show that pixel's own colour,
// never a blend with a neighbour, or else one of the colours drawn over the picture.
::testing::AssertionResult ShowsUnblendedBlocks(const QPixmap& grabbed, const QImage& picture,
                                                const QList<QRgb>& drawnOver = {});

// Whether a grab, at its device pixels, shows every pixel of picture as a block of exactly block ×
// block device pixels from its top-left corner, as far as both reach: the same whole number of
// device pixels for every picture pixel, never a blend and never one narrower than the next.
::testing::AssertionResult ShowsWholeBlocks(const QPixmap& grabbed, const QImage& picture, int block,
                                            const QList<QRgb>& drawnOver = {});

// The factor a scaled run asked for, which the windows must really be drawn at.
qreal RequestedScale();

}  // namespace flipstrip::testing
