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

// The program's three windows, made in start-up order into MainForm, FAvtor and FOProgramme, all
// hidden, and destroyed together when the application ends. The main window is made at once, so its
// FormCreate has run before the others exist. The author and about windows follow as the event loop
// begins: nothing of theirs is on screen before their menu command, and made after the main window is
// shown they leave its first showing sooner. No input can reach the menu before the loop has run. A
// failure to make them is shown and ends the program, as one in any other step of start-up does.
class ApplicationWindows {
 public:
  ApplicationWindows();
  ~ApplicationWindows();
  ApplicationWindows(const ApplicationWindows&) = delete;
  ApplicationWindows& operator=(const ApplicationWindows&) = delete;

 private:
  void MakeInformationWindows();

  std::unique_ptr<TMainForm> mainForm_;
  std::unique_ptr<TFAvtor> avtor_;
  std::unique_ptr<TFOProgramme> oProgramme_;
};

}  // namespace flipstrip
