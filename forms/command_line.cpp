#include "forms/command_line.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <variant>

#include "app/export/animation_format.h"
#include "forms/Flipstrip.h"
#include "forms/application_windows.h"
#include "forms/export_command.h"

namespace flipstrip {

namespace {

constexpr int kUsageError = 2;

void Print(std::FILE* stream, const QString& text) { std::fputs(text.toLocal8Bit().constData(), stream); }

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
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
  parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The strip to open, or with --export, to export."),
                               QStringLiteral("[file]"));

  // Read before the application exists, the parser cannot know the program's name by itself.
  const auto helpText = [&parser] {
    return parser.helpText().replace(QStringLiteral("<executable_name>"), QString::fromUtf8(kProgramName));
  };
  const auto usageError = [&helpText](const QString& problem) {
    Print(stderr, QStringLiteral("%1: %2\n").arg(kProgramName, problem));
    Print(stderr, helpText());
    return CommandLine{false, kUsageError, std::nullopt};
  };
  if (!parser.parse(arguments)) return usageError(parser.errorText());
  if (parser.isSet(help)) {
    Print(stdout, helpText());
    return CommandLine{false, 0, std::nullopt};
  }
  if (parser.isSet(version)) {
    Print(stdout, QStringLiteral("%1 %2\n").arg(kProgramName, kProgramVersion));
    return CommandLine{false, 0, std::nullopt};
  }
  if (exportCommand.Given()) {
    const std::variant<StripExportSettings, QString> settings = exportCommand.Read();
    if (const QString* problem = std::get_if<QString>(&settings)) return usageError(*problem);
    return CommandLine{false, RunExport(std::get<StripExportSettings>(settings)), std::nullopt};
  }
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) return usageError(QStringLiteral("one file at a time, not %1").arg(files.size()));
  CommandLine line;
  if (!files.isEmpty()) line.file = QFileInfo(files.constFirst()).absoluteFilePath().toStdString();
  return line;
}

void OpenOnceShown(TMainForm& window, const std::string& file) {
  QTimer::singleShot(0, &window, [&window, file] { window.OpenStrip(file); });
}

}  // namespace flipstrip
