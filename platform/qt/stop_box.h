#pragma once

#include <QString>

class QMessageBox;

namespace flipstrip {

// Makes box the application's stop box: the title, the stop icon, one OK button. A text too wide
// to fit the screen, such as one quoting a pasted run of 100,000 digits, shows its start and its
// end with "…" between, so the box and its button stay on screen and the end of the text, its full
// stop included, stays as it was.
void SetUpStopBox(QMessageBox& box, const QString& title, const QString& text);

}  // namespace flipstrip
