#pragma once

#include <QRect>

#include "platform/rect.h"

namespace flipstrip {

// Our rectangle as Qt's, for one whose width and height fit an int.
inline QRect ToQRect(const TRect& rect) { return QRect(rect.Left, rect.Top, int(rect.Width()), int(rect.Height())); }

}  // namespace flipstrip
