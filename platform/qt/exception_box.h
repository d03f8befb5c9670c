#pragma once

namespace flipstrip {

// The application's default exception display, for use inside a catch block: the stop box titled
// with the application title shows the message of a platform exception (flipstrip::Exception), or
// an empty message for anything else, with the full-stop rule of ExceptionDisplayText.
void ShowCurrentException();

// Runs a handler's body so that nothing it throws crosses Qt's event loop, which would end the
// program: whatever escapes is shown by the default display, and the loop goes on with the state
// the body left.
template <class Body>
void RunGuarded(Body&& body) {
  try {
    body();
  } catch (...) {
    ShowCurrentException();
  }
}

}  // namespace flipstrip
