#include "forms/application_windows.h"

#include <QtGlobal>

#include "forms/Flipstrip.h"
#include "forms/UAvtor.h"
#include "forms/UOProgramme.h"

// The windows' pictures are compiled into this library; a static library's resources are
// registered only when asked for by name (outside any namespace).
static void RegisterWindowResources() { Q_INIT_RESOURCE(flipstrip); }

namespace flipstrip {

ApplicationWindows::ApplicationWindows() {
  RegisterWindowResources();
  mainForm_ = std::make_unique<TMainForm>();
  MainForm = mainForm_.get();
  avtor_ = std::make_unique<TFAvtor>();
  FAvtor = avtor_.get();
  oProgramme_ = std::make_unique<TFOProgramme>();
  FOProgramme = oProgramme_.get();
}

ApplicationWindows::~ApplicationWindows() {
  FOProgramme = nullptr;
  FAvtor = nullptr;
  MainForm = nullptr;
}

}  // namespace flipstrip
