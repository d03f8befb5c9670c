#pragma once

#include <QFont>

namespace flipstrip {

// The layouts name the faces the windows were designed with, "MS Sans Serif" and "Times New Roman".
// Where the system lacks them, the closest faces it has stand in: first those drawn to the same
// widths (so every caption still fits its place), then the DejaVu faces, which every Debian desktop
// has and which cover Cyrillic.
void InstallFontSubstitutes();

// The windows' own face, "MS Sans Serif" at 8 points. It is also the application's font, so what Qt
// draws for us (menus, message boxes, tooltips, the file dialog) matches the windows.
QFont DesignFont();

}  // namespace flipstrip
