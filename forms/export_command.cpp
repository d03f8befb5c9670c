/*
 * Turns the export options on a command line into export settings, and runs the two commands that
 * need no window. The ExportCommand constructor registers its options with a parser. Once the
 * caller has parsed, Given says whether any option was used, and Read converts them, checking in a
 * fixed order and returning only the first error line. RunExport and RunListTags do the work and
 * give exit status 0, or 1 with the failure printed on standard error after the program's name.
 * Number and Pair parse decimal text within given bounds, and Read uses them for every numeric
 * option.
 */
#include "forms/export_command.h"

#include <QCommandLineParser>
#include <QFile>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "app/export/animation_format.h"
#include "app/export/export_errors.h"
#include "app/export/export_progress.h"
#include "app/export/sheet_tags.h"
#include "forms/application_windows.h"
#include "platform/exception_display.h"
#include "platform/exceptions.h"
#include "platform/named_backdrops.h"
#include "platform/interrupt_signals.h"
#include "platform/pixel_zoom.h"
#include "platform/qt/file_names.h"
#include "platform/sheet_data/sheet_data_reader.h"

namespace flipstrip {

namespace {

// The upper bound for every count and size, so that any value that passes also fits the
// std::int32_t fields it is stored in.
constexpr std::int64_t kLargest = INT32_MAX;

// A value, or the line that says what is wrong with it.
template <class Value>
using Parsed = std::variant<Value, QString>;

// A whole decimal number from least to most; its option names it in the error.
Parsed<std::int32_t> Number(const QString& option, const QString& text, std::int64_t least, std::int64_t most) {
  const std::string digits = text.toStdString();
  std::int64_t value = 0;
  // from_chars takes an optional leading minus but no plus sign or spaces. It parses into 64 bits
  // so that values just beyond the bounds are caught by the range check and not by overflow.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole text must be digits: "12a" stops before 'a' and is refused as not a number, as is
  // empty text.
  if (digits.empty() || end != digits.data() + digits.size() || (error != std::errc() && error != std::errc::result_out_of_range))
    return QStringLiteral("--%1: '%2' is not a number").arg(option, text);
  // A run of digits too long for 64 bits is reported as out of range rather than as not a number,
  // as is any value outside least to most. For example, --pause 0 with least 1 gives "--pause: 0
  // is not from 1 to 2147483647".
  if (error == std::errc::result_out_of_range || value < least || value > most)
    return QStringLiteral("--%1: %2 is not from %3 to %4").arg(option, text).arg(least).arg(most);
  return std::int32_t(value);
}

// Two numbers from least to most, with separator between them: "29x29", "2,1".
Parsed<std::pair<std::int32_t, std::int32_t>> Pair(const QString& option, const QString& text, QChar separator,
                                                 std::int64_t least) {
  // "29x29x1" splits into three parts and is refused here. "29x" splits into "29" and "", and
  // Number then refuses the empty part.
  const QStringList parts = text.split(separator);
  if (parts.size() != 2)
    return QStringLiteral("--%1: '%2' is not two numbers with '%3' between them").arg(option, text, separator);
  const Parsed<std::int32_t> first = Number(option, parts[0], least, kLargest);
  if (const QString* error = std::get_if<QString>(&first)) return *error;
  const Parsed<std::int32_t> second = Number(option, parts[1], least, kLargest);
  if (const QString* error = std::get_if<QString>(&second)) return *error;
  return std::pair{std::get<std::int32_t>(first), std::get<std::int32_t>(second)};
}

// Writes one line to standard error, prefixed with the program's name, for example "flipstrip:
// ...".
void Print(const std::string& line) { std::fputs((std::string(kProgramName) + ": " + line + "\n").c_str(), stderr); }

// Runs work and gives 0; or 1 when it fails, the application box's text for the failure on
// standard error.
template <class Work>
int StatusOf(const Work& work) {
  // Only these two exception types are turned into status 1. Any other exception leaves this
  // function uncaught.
  try {
    work();
    return 0;
  } catch (const Exception& error) {
    Print(ExceptionDisplayText(error.Message()));
  } catch (const std::exception& error) {
    Print(ExceptionDisplayText(error.what()));
  }
  return 1;
}

// The option's help, with the designed value that stands when it is not given.
QString Described(const char* text, const QString& designed) {
  // Gives the help text followed by its default in brackets and a full stop, for example "The
  // pause between frames, in milliseconds (N).".
  return QStringLiteral("%1 (%2).").arg(QString::fromUtf8(text), designed);
}

QString DesignedBackdropName() {
  for (const NamedBackdrop& named : kNamedBackdrops)
    if (named.backdrop == kDesigned.Backdrop) return QString::fromUtf8(named.name);
  // Gives an empty string when the designed backdrop has no entry in kNamedBackdrops.
  return {};
}

QString BackdropNames() {
  QStringList names;
  for (const NamedBackdrop& named : kNamedBackdrops) names << QString::fromUtf8(named.name);
  // Names in table order, joined by ", ". The same list appears in the --backdrop help and in its
  // error line.
  return names.join(QStringLiteral(", "));
}

}  // namespace

// Holds a reference to parser, so the parser must outlive this object: Given and Read query it
// after it has parsed.
ExportCommand::ExportCommand(QCommandLineParser& parser)
    : parser_(parser),
      out_(QStringLiteral("export"),
           QStringLiteral("Writes one cycle of the animation, as the window would play it with the options below, "
                          "to <OUT> (%1) and exits, with no window and no display.")
               .arg(QString::fromStdString(AnimationFileNamesInWords())),
           QStringLiteral("OUT")),
      size_(QStringLiteral("size"),
            Described("The sprite's width and height", QStringLiteral("%1x%2").arg(kDesigned.SpriteWidth).arg(kDesigned.SpriteHeight)),
            QStringLiteral("WxH")),
      pause_(QStringLiteral("pause"), Described("The pause between frames, in milliseconds", QString::number(kDesigned.PauseMs)),
             QStringLiteral("MS")),
      delay_(QStringLiteral("delay"), Described("The hold at each repeat, in ticks", QString::number(kDesigned.RepeatDelay)),
             QStringLiteral("TICKS")),
      backward_(QStringLiteral("backward"), QStringLiteral("Plays backward.")),
      pingPong_(QStringLiteral("ping-pong"), QStringLiteral("Turns at each end instead of starting again.")),
      row_(QStringLiteral("row"), Described("The row of a sheet that plays, from 0 at the top", QStringLiteral("0")),
           QStringLiteral("N")),
      allRows_(QStringLiteral("all-rows"), QStringLiteral("Plays every row of a sheet, in reading order.")),
      margin_(QStringLiteral("margin"), Described("The sheet's margin at its left and top, in pixels", QStringLiteral("0,0")),
              QStringLiteral("X,Y")),
      gap_(QStringLiteral("gap"), Described("The gap between two cells across and two rows, in pixels", QStringLiteral("0,0")),
           QStringLiteral("X,Y")),
      zoom_(QStringLiteral("zoom"),
            Described("The drawing area's zoom factor, 1 to 8", QString::number(kDesigned.Zoom)), QStringLiteral("Z")),
      backdrop_(QStringLiteral("backdrop"),
                QStringLiteral("What shows through transparent pixels: %1 or #RRGGBB; checker keeps them transparent in "
                               "the file (%2).")
                    .arg(BackdropNames(), DesignedBackdropName()),
                QStringLiteral("B")),
      tag_(QStringLiteral("tag"),
           QStringLiteral("The tag of a sprite sheet's data file that plays; its frames show for their own durations "
                          "unless --pause is given (every frame)."),
           QStringLiteral("NAME")) {
  // The options must be added before the parser runs, or isSet never reports them.
  for (const QCommandLineOption* option : Options()) parser.addOption(*option);
}

std::vector<const QCommandLineOption*> ExportCommand::Options() const {
  // An option added here is registered, counted by Given and refused without --export. Its place
  // in the list decides which option the "needs --export" error names when several are given.
  return {&out_, &size_, &pause_, &delay_, &backward_, &pingPong_, &row_, &allRows_, &margin_, &gap_, &zoom_, &backdrop_,
          &tag_};
}

bool ExportCommand::Given() const {
  const std::vector<const QCommandLineOption*> options = Options();
  return std::any_of(options.begin(), options.end(), [this](const QCommandLineOption* o) { return parser_.isSet(*o); });
}

std::variant<StripExportSettings, QString> ExportCommand::Read() const {
  // Without --export, the first set option in Options order is named by its first name, for
  // example "--size needs --export".
  if (!parser_.isSet(out_))
    for (const QCommandLineOption* option : Options())
      if (parser_.isSet(*option)) return QStringLiteral("--%1 needs --export").arg(option->names().constFirst());
  StripExportSettings settings;
  const QStringList files = parser_.positionalArguments();
  if (files.isEmpty()) return QStringLiteral("--export needs the strip to export");
  if (files.size() > 1) return QStringLiteral("one file at a time, not %1").arg(files.size());
  // Names as the system spells them, also where they are not UTF-8.
  settings.strip = FileNameBytes(files.constFirst());
  settings.out = FileNameBytes(parser_.value(out_));
  try {
    // Called only for its check. The format it returns is not kept; an EExportError becomes the
    // one-line error instead.
    FormatOfFileName(settings.out);
  } catch (const EExportError& error) {
    return QStringLiteral("--export: %1").arg(FileNameText(error.Message()));
  }
  // Checked before any value is parsed, so this error wins over a bad --row value.
  if (parser_.isSet(row_) && parser_.isSet(allRows_)) return QStringLiteral("--row and --all-rows exclude each other");

  // Each option read in turn; the first that is wrong is the answer.
  std::optional<QString> wrong;
  const auto number = [&](const QCommandLineOption& option, std::int64_t least, std::int64_t most, auto& into) {
    // Once an error is recorded, later options are skipped. The first failure in the call order
    // below (size, pause, delay, row, margin, gap, zoom) is the answer.
    if (wrong || !parser_.isSet(option)) return;
    const auto read = Number(option.names().constFirst(), parser_.value(option), least, most);
    if (const QString* error = std::get_if<QString>(&read))
      wrong = *error;
    else
      into = std::get<std::int32_t>(read);
  };
  const auto pair = [&](const QCommandLineOption& option, QChar separator, std::int64_t least, auto& first,
                        auto& second) {
    if (wrong || !parser_.isSet(option)) return;
    const auto read = Pair(option.names().constFirst(), parser_.value(option), separator, least);
    if (const QString* error = std::get_if<QString>(&read)) {
      wrong = *error;
    } else {
      first = std::get<0>(read).first;
      second = std::get<0>(read).second;
    }
  };
  PlaySettings& play = settings.play;
  // Number yields std::int32_t, so the pause is read through a signed local and stored only once
  // every value is good. Its range of 1 to kLargest fits the field.
  std::int32_t pauseMs = std::int32_t(play.PauseMs);
  // Sizes start at 1, while margins and gaps may be 0.
  pair(size_, QLatin1Char('x'), 1, play.SpriteWidth, play.SpriteHeight);
  number(pause_, 1, kLargest, pauseMs);
  number(delay_, 0, kLargest, play.RepeatDelay);
  number(row_, 0, kLargest, play.Layout.Row);
  pair(margin_, QLatin1Char(','), 0, play.Layout.Spacing.MarginLeft, play.Layout.Spacing.MarginTop);
  pair(gap_, QLatin1Char(','), 0, play.Layout.Spacing.GapX, play.Layout.Spacing.GapY);
  number(zoom_, kMinZoom, kMaxZoom, play.Zoom);
  // Some fields are already written at this point, but the settings are discarded along with them.
  if (wrong) return *wrong;
  play.PauseMs = std::uint32_t(pauseMs);
  if (parser_.isSet(backdrop_)) {
    const std::optional<TBackdrop> backdrop = BackdropNamed(parser_.value(backdrop_).toStdString());
    if (!backdrop)
      return QStringLiteral("--backdrop: '%1' is none of %2, #RRGGBB").arg(parser_.value(backdrop_), BackdropNames());
    play.Backdrop = *backdrop;
  }
  // Without --backward, Step keeps the value the default settings give it.
  if (parser_.isSet(backward_)) play.Step = -1;
  play.PingPong = parser_.isSet(pingPong_);
  // A pause given plays every frame of a sheet at it.
  play.FileDurations = !parser_.isSet(pause_);
  if (parser_.isSet(tag_)) play.Tag = parser_.value(tag_).toStdString();
  play.Layout.AllRows = parser_.isSet(allRows_);
  return settings;
}

int RunExport(const StripExportSettings& settings) {
  // A signal stops the export as a cancel does, so that it leaves nothing, then ends the program.
  const InterruptSignals interrupts;
  // Stays 1 unless ExportStrip returns. A cancel is not printed and still gives 1.
  int status = 1;
  try {
    // The callback returns true until a signal is caught.
    const BrowserSlowdown slowdown = ExportStrip(settings, [&] { return interrupts.Caught() == 0; }).slowdown;
    if (slowdown == BrowserSlowdown::kGifFramesUnder20Ms)
      Print("frames shorter than 20 ms: browsers play this GIF slower than the window would");
    else if (slowdown == BrowserSlowdown::kFramesUpTo10Ms)
      Print("frames of 10 ms or less: browsers play them at 100 ms, slower than the window would");
    status = 0;
  } catch (const ExportCancelled&) {
  } catch (const Exception& error) {
    Print(ExceptionDisplayText(error.Message()));
  } catch (const std::exception& error) {
    Print(ExceptionDisplayText(error.what()));
  }
  // Runs after every outcome, once the result has been reported.
  interrupts.EndAsCaught();
  return status;
}

int RunListTags(const std::string& sheet) {
  // The listing is written exactly as TagListing returns it, with nothing added. A read failure
  // gives 1 through StatusOf.
  return StatusOf([&] { std::fputs(TagListing(ReadSheetDataFile(sheet)).c_str(), stdout); });
}

}  // namespace flipstrip
