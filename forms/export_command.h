#pragma once

#include <QCommandLineOption>
#include <QString>
#include <QStringList>
#include <string>
#include <variant>
#include <vector>

#include "app/export/strip_export.h"

class QCommandLineParser;

namespace flipstrip {

// "flipstrip --export OUT [--size WxH] [--pause MS] [--delay TICKS] [--backward] [--ping-pong] [--row N |
// --all-rows] [--margin X,Y] [--gap X,Y] [--zoom Z] [--backdrop black|checker|white|magenta|#RRGGBB]
// [--tag NAME] STRIP": one cycle of the strip, as the window would play it with those settings,
// written to OUT with no window and no display. What is not given is the window's own at start. A
// sprite sheet's data file plays its tag NAME, or every frame, each for its own duration unless
// --pause is given.
class ExportCommand {
 public:
  // Adds the options to the parser, for it to read them and list them in its help.
  explicit ExportCommand(QCommandLineParser& parser);

  // Whether any of the options is on the command line, once it is parsed.
  bool Given() const;
  // The settings the options and the one file given ask for; or what is wrong with them, in one
  // line: an option of the export without --export, a value that is no number or out of its range,
  // --row with --all-rows, an unknown backdrop or format, no strip or more than one.
  std::variant<StripExportSettings, QString> Read() const;

 private:
  std::vector<const QCommandLineOption*> Options() const;

  QCommandLineParser& parser_;
  QCommandLineOption out_, size_, pause_, delay_, backward_, pingPong_, row_, allRows_, margin_, gap_, zoom_, backdrop_,
      tag_;
};

// Exports as asked, and says how it went as the program's exit status: 0 when the file is written
// (with a note on standard error when browsers will play the GIF slower than the window would), 1
// when it is not, the application box's text for the failure on standard error.
int RunExport(const StripExportSettings& settings);

// "flipstrip --list-tags SHEET": prints the tags of a sprite sheet's data file (TagListing) and
// gives 0; 1 when the file cannot be read as one, the application box's text on standard error.
int RunListTags(const std::string& sheet);

}  // namespace flipstrip
