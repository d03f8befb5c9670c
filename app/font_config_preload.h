#pragma once

#include <thread>

namespace flipstrip {

// Starts reading the system's font configuration on a thread of its own, on any processor but the
// calling thread's; join it before Qt first uses a font. Reading fontconfig's configuration files and
// font caches is the longest single step before a window with text can be laid out, and it needs
// nothing from Qt, so it can run while the application connects to the display. Fontconfig keeps what
// it read for the whole process, and Qt's own font set-up then finds it done.
std::jthread PreloadFontConfig();

}  // namespace flipstrip
