/*
 * Turns the program's arguments into the action main carries out, and carries out those that need
 * no window. ParseCommandLine declares the options, then checks help, version, --list-tags and
 * --export in that order; otherwise it gives OpenWindow with at most one file. Usage problems
 * become PrintAndLeave text for standard error with kUsageError as exit status. The
 * RunWithoutWindow overloads perform the windowless actions, and OpenOnceShown queues the file's
 * opening on the main window for the event loop.
 */
#include "forms/command_line.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

#include "app/export/animation_format.h"
#include "forms/Flipstrip.h"
#include "forms/application_windows.h"
#include "forms/export_command.h"
#include "platform/qt/file_names.h"
#include "platform/picture_file.h"

namespace flipstrip {

CommandAction ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  // "-platform" is one unknown option, as Qt programs spell theirs, not eight letters.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(QStringLiteral(
      "Plays a sprite strip, a BMP or PNG picture whose frames stand side by side, or writes what it plays as a "
      "%1 animation.").arg(QString::fromStdString(AnimationFormatNamesInWords())));
  // Not Qt's help option, which would offer help on Qt's own options: the program takes none.
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Displays this help."));
  parser.addOption(help);
  const QCommandLineOption version = parser.addVersionOption();
  const ExportCommand exportCommand(parser);
  const QCommandLineOption listTags(QStringLiteral("list-tags"),
                                    QStringLiteral("Prints the tags of a sprite sheet's data file, one a line: its "
                                                   "name, its frames and its direction; and exits."));
  parser.addOption(listTags);
  parser.addPositionalArgument(
      QStringLiteral("file"),
      QStringLiteral("The strip to open (a picture, or a sprite sheet's JSON data file), or with --export, to export."),
      QStringLiteral("[file]"));

  // Read before the application exists, the parser cannot know the program's name by itself.
  const auto helpText = [&parser] {
    return parser.helpText().replace(QStringLiteral("<executable_name>"), QString::fromUtf8(kProgramName)).toStdString();
  };
  const auto usageError = [&helpText](const QString& problem) {
    return PrintAndLeave{QStringLiteral("%1: %2\n").arg(kProgramName, problem).toStdString() + helpText(), true,
                         kUsageError};
  };
  // A failed parse returns before help is looked at, so "--help --bogus" prints the problem and
  // then the help, both to standard error.
  if (!parser.parse(arguments)) return usageError(parser.errorText());
  if (parser.isSet(help)) return PrintAndLeave{helpText()};
  if (parser.isSet(version)) return PrintAndLeave{QStringLiteral("%1 %2\n").arg(kProgramName, kProgramVersion).toStdString()};
  // --list-tags is checked before --export is read, so giving both is reported here as their
  // conflict. It takes exactly one positional file: none and two both fail.
  if (parser.isSet(listTags)) {
    if (exportCommand.Given()) return usageError(QStringLiteral("--list-tags and --export exclude each other"));
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1) return usageError(QStringLiteral("--list-tags needs one sprite sheet's data file"));
    // The name is turned into the local 8-bit file-name encoding, the bytes RunListTags gets.
    return ListSheetTags{QFile::encodeName(files.constFirst()).toStdString()};
  }
  if (exportCommand.Given()) {
    const std::variant<StripExportSettings, QString> settings = exportCommand.Read();
    if (const QString* problem = std::get_if<QString>(&settings)) return usageError(*problem);
    return ExportWithoutWindow{std::get<StripExportSettings>(settings)};
  }
  const QStringList files = parser.positionalArguments();
  // Two files give "one file at a time, not 2"; none leaves open.file empty, and main then opens
  // no strip.
  if (files.size() > 1) return usageError(QStringLiteral("one file at a time, not %1").arg(files.size()));
  OpenWindow open;
  if (!files.isEmpty()) open.file = StripArgument(files.constFirst());
  return open;
}

int RunWithoutWindow(const ExportWithoutWindow& action) { return RunExport(action.settings); }

int RunWithoutWindow(const ListSheetTags& action) { return RunListTags(action.sheet); }

int RunWithoutWindow(const PrintAndLeave& action) {
  std::fputs(action.text.c_str(), action.toStandardError ? stderr : stdout);
  return action.exitStatus;
}

std::string StripArgument(const QString& argument) {
  // The standard-input name passes through unchanged rather than being made absolute, so
  // OpenOnceShown can still tell it apart from a file.
  if (argument.toStdString() == kStandardInputName) return std::string(kStandardInputName);
  return AbsoluteFileName(FileNameBytes(argument));
}

void OpenOnceShown(TMainForm& window, const std::string& file) {
  // file is copied into the lambda because the caller's string may be gone when the zero-delay
  // timer fires. With the window as context, the call is dropped if the window is destroyed first.
  QTimer::singleShot(0, &window, [&window, file] {
    window.OpenStrip(file == kStandardInputName ? StripOrigin::StandardInput() : StripOrigin::File(file));
  });
}

}  // namespace flipstrip
