#include "forms/application_windows.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "forms/Flipstrip.h"
#include "forms/UAvtor.h"
#include "forms/UOProgramme.h"
#include "platform/qt/exception_box.h"

namespace flipstrip {

ApplicationWindows::ApplicationWindows() {
  mainForm_ = std::make_unique<TMainForm>();
  MainForm = mainForm_.get();
  // Queued on the main window, so the call goes with it should the windows end before the loop runs.
  QMetaObject::invokeMethod(
      mainForm_.get(),
      [this] {
        RunGuarded([this] { MakeInformationWindows(); });
        // Like a failure in any other step of start-up, one here is shown and then ends the program.
        if (FOProgramme == nullptr) QCoreApplication::exit();
      },
      Qt::QueuedConnection);
}

ApplicationWindows::~ApplicationWindows() {
  FOProgramme = nullptr;
  FAvtor = nullptr;
  MainForm = nullptr;
}

void ApplicationWindows::MakeInformationWindows() {
  avtor_ = std::make_unique<TFAvtor>();
  FAvtor = avtor_.get();
  oProgramme_ = std::make_unique<TFOProgramme>();
  FOProgramme = oProgramme_.get();
}

}  // namespace flipstrip
