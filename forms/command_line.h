#pragma once

#include <QStringList>
#include <optional>
#include <string>

namespace flipstrip {

// What the command line asks: run the program (with a file to open, or none), or leave at once
// with an exit status, having printed help, the version or what was wrong, or having exported.
struct CommandLine {
  bool run = true;
  int exitStatus = 0;
  std::optional<std::string> file;  // absolute, or kStandardInputName (StripArgument)
};

// Reads "flipstrip [FILE]", "--help", "--version" and "--export OUT ... STRIP" (ExportCommand),
// which it runs at once (RunExport's status). Help and the version go to standard output (status
// 0); an unknown option, a wrong value or a second file, to standard error as one line and the
// usage (status 2). Needs no display, so it runs before the application is made; so does the
// export, which needs no application at all.
CommandLine ParseCommandLine(const QStringList& arguments);

// A strip named on the command line: "-" stays standard input's name, any other is made absolute.
std::string StripArgument(const QString& argument);

class TMainForm;

// Opens the file the command line gave, exactly as if chosen in the open dialog, as soon as the
// event loop runs: the main window is shown first, whether the file then opens or fails. Standard
// input opens as a picture with no file.
void OpenOnceShown(TMainForm& window, const std::string& file);

}  // namespace flipstrip
