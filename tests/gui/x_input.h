#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace flipstrip::testing {

// Real input on the X server the program shows on, through xdotool, as a person's mouse and
// keyboard give it: the program sees it only once the server has passed it on.
void ClickAt(const QWidget& widget, QPoint at, int button = 1);
// Under a Wayland compositor shown in the X server, a window does not know where it stands: the
// offset from where its widgets think they are to where the X server shows them, which the clicks
// add from then on (found by FindOnTheXServer).
void SetPlaceOnTheXServer(QPoint offset);
// Moves the pointer over the X server until window sees it, and from where it saw it sets the
// offset; false when it never did.
bool FindOnTheXServer(const QWidget& window);
void DoubleClickAt(const QWidget& widget, QPoint at);
void PressKeys(const QStringList& keys);  // xdotool's key names: "Return", "alt+F4"
void TypeText(const QString& text);
// The program's windows the server shows now, as xdotool finds them from outside.
QStringList VisibleWindowsOfThisProgram();

// One thing a person does, and what they wait to see before they go on.
struct Step {
  std::string what;             // named in the failure when the wait is in vain
  std::function<void()> act;    // none: the step only waits
  std::function<bool()> until;  // none: it goes straight on
};
using Steps = std::vector<Step>;
Steps operator+(Steps first, const Steps& then);

// Does the steps in order from a timer, so that they go on inside the modal loops they open. A step
// that waits more than ten seconds fails the test; the popups and modal windows left open are then
// closed, so the test ends.
void Perform(const Steps& steps);

}  // namespace flipstrip::testing
