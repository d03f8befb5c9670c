#pragma once

#include <QStringList>
#include <optional>
#include <string>
#include <variant>

#include "app/export/strip_export.h"

namespace flipstrip {

// What the command line asks for, as main carries it out.
// Run the program, with a file to open once the window shows (absolute), or none.
struct OpenWindow {
  std::optional<std::string> file;  // absolute, or kStandardInputName (StripArgument)
  friend bool operator==(const OpenWindow&, const OpenWindow&) = default;
};
// Export one cycle with no window and no display.
struct ExportWithoutWindow {
  StripExportSettings settings;
  friend bool operator==(const ExportWithoutWindow&, const ExportWithoutWindow&) = default;
};
// Print the tags of a sprite sheet's data file, one a line, with no window and no display.
struct ListSheetTags {
  std::string sheet;
  friend bool operator==(const ListSheetTags&, const ListSheetTags&) = default;
};
// Print a text and leave: help and the version on standard output with status 0, a wrong command
// line on standard error, one line and the usage, with status 2.
struct PrintAndLeave {
  std::string text;
  bool toStandardError = false;
  int exitStatus = 0;
};
using CommandAction = std::variant<OpenWindow, ExportWithoutWindow, ListSheetTags, PrintAndLeave>;

inline constexpr int kUsageError = 2;

// Reads "flipstrip [FILE]", "--help", "--version", "--export OUT ... STRIP" (ExportCommand) and
// "--list-tags SHEET".
// Needs no display and no application, so it runs before either is made.
CommandAction ParseCommandLine(const QStringList& arguments);

// Carries out an action that needs no window, and gives the program's exit status.
int RunWithoutWindow(const ExportWithoutWindow& action);
int RunWithoutWindow(const ListSheetTags& action);
int RunWithoutWindow(const PrintAndLeave& action);

// A strip named on the command line: "-" stays standard input's name, any other is made absolute.
std::string StripArgument(const QString& argument);

class TMainForm;

// Opens the file the command line gave, exactly as if chosen in the open dialog, as soon as the
// event loop runs: the main window is shown first, whether the file then opens or fails. Standard
// input opens as a picture with no file.
void OpenOnceShown(TMainForm& window, const std::string& file);

}  // namespace flipstrip
