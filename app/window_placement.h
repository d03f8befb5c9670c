#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QDialog;
class QWidget;

namespace flipstrip {

// Where a window of the given outer size goes to be centred on an area (a window's outer geometry or
// a screen): the area's left plus half the difference of the widths, truncated, and likewise the
// top; a negative coordinate becomes 0.
QPoint CentredPosition(const QRect& area, const QSize& window);

// For a window not yet shown: fixes its height at what its layout needs, menu bar included (its
// width stays free above its minimum), and centres it on its screen by its outer frame. The window
// system tells the frame only once it has framed the shown window, so the window is centred by the
// frame known when it is shown and, should a frame turn up only later, once more by that frame.
void FixHeightAndCentreOnScreen(QWidget& window);

// Shows window modally, centred on where owner is at this moment and transient for owner's window,
// so the window system keeps the two together; returns when the user closes it.
void ShowModalCentredOn(QDialog& window, const QWidget& owner);

}  // namespace flipstrip
