#pragma once

#include <memory>

namespace flipstrip {

class TFAvtor;
class TFOProgramme;
class TMainForm;

// The application's title: the taskbar and the message boxes show it.
inline constexpr char kApplicationTitle[] = "Flipstrip";
// The program's name and version, as the command line shows them.
inline constexpr char kProgramName[] = "flipstrip";
inline constexpr char kProgramVersion[] = FLIPSTRIP_VERSION;

// The program's three windows, made in start-up order into MainForm, FAvtor and FOProgramme (the
// main window first, so its FormCreate has run before the others exist; all hidden), and destroyed
// together when the application ends.
class ApplicationWindows {
 public:
  ApplicationWindows();
  ~ApplicationWindows();
  ApplicationWindows(const ApplicationWindows&) = delete;
  ApplicationWindows& operator=(const ApplicationWindows&) = delete;

 private:
  std::unique_ptr<TMainForm> mainForm_;
  std::unique_ptr<TFAvtor> avtor_;
  std::unique_ptr<TFOProgramme> oProgramme_;
};

}  // namespace flipstrip
