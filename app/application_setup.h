#pragma once

class QApplication;

namespace flipstrip {

// Sets the application up before any window is made, so that what Qt draws for us (menus, message
// boxes, tooltips, the file dialog) matches the windows: the windows' face as the application's
// font, the stand-ins for the face the styles name, and Qt's own texts in Russian.
void SetUpApplication(QApplication& application);

}  // namespace flipstrip
