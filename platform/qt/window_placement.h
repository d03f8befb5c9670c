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

// Shows window modally, centred on where owner is at this moment; returns when the user closes it.
void ShowModalCentredOn(QDialog& window, const QWidget& owner);

}  // namespace flipstrip
