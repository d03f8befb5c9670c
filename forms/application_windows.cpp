#include "forms/application_windows.h"

#include "forms/Flipstrip.h"
#include "forms/UAvtor.h"
#include "forms/UOProgramme.h"

namespace flipstrip {

ApplicationWindows::ApplicationWindows() {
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
