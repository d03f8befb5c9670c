#pragma once

#include <QFont>

namespace flipstrip {

// The windows were designed in "MS Sans Serif" and, in the about window's styles, "Times New Roman".
// Where the system lacks them, the closest faces it has stand in: first those drawn to the same widths
// (so every caption still fits its place), then the DejaVu faces, which every Debian desktop has and
// which cover Cyrillic.

// The windows' own face at 8 points: "MS Sans Serif", or where the system lacks it the first stand-in
// it has. The layouts take their face from the application's font, which this is, so what Qt draws for
// us (menus, message boxes, tooltips, the file dialog) matches the windows. The face is named as the
// system has it: for a face the system lacks, Qt asks the system for a list of replacements for every
// script it meets before it turns to the stand-ins, which costs start-up time. Needs the application.
QFont DesignFont();

// The stand-ins for "Times New Roman", which the styles name.
void InstallFontSubstitutes();

}  // namespace flipstrip
