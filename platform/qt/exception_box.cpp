#include "platform/qt/exception_box.h"

#include <QGuiApplication>
#include <string>

#include "platform/exception_display.h"
#include "platform/exceptions.h"
#include "platform/qt/system_actions.h"

namespace flipstrip {

void ShowCurrentException() {
  std::string message;
  try {
    throw;
  } catch (const Exception& error) {
    message = error.Message();
  } catch (...) {
    // Not one of the platform's: shown as an exception without a message.
  }
  System().ShowStopMessage(QGuiApplication::applicationDisplayName(),
                           QString::fromStdString(ExceptionDisplayText(message)));
}

}  // namespace flipstrip
