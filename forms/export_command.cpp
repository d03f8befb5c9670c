#include "forms/export_command.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "app/export/animation_format.h"
#include "app/export/export_errors.h"
#include "forms/application_windows.h"
#include "platform/exception_display.h"
#include "platform/exceptions.h"
#include "platform/pixel_zoom.h"

namespace flipstrip {

namespace {

constexpr std::int64_t kLargest = INT32_MAX;

// A value, or the line that says what is wrong with it.
template <class Value>
using Parsed = std::variant<Value, QString>;

// A whole decimal number from least to most; its option names it in the error.
Parsed<std::int32_t> Number(const QString& option, const QString& text, std::int64_t least, std::int64_t most) {
  const std::string digits = text.toStdString();
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || end != digits.data() + digits.size() || (error != std::errc() && error != std::errc::result_out_of_range))
    return QStringLiteral("--%1: '%2' is not a number").arg(option, text);
  if (error == std::errc::result_out_of_range || value < least || value > most)
    return QStringLiteral("--%1: %2 is not from %3 to %4").arg(option, text).arg(least).arg(most);
  return std::int32_t(value);
}

// Two numbers from least to most, with separator between them: "29x29", "2,1".
Parsed<std::pair<std::int32_t, std::int32_t>> Pair(const QString& option, const QString& text, QChar separator,
                                                 std::int64_t least) {
  const QStringList parts = text.split(separator);
  if (parts.size() != 2)
    return QStringLiteral("--%1: '%2' is not two numbers with '%3' between them").arg(option, text, separator);
  const Parsed<std::int32_t> first = Number(option, parts[0], least, kLargest);
  if (const QString* error = std::get_if<QString>(&first)) return *error;
  const Parsed<std::int32_t> second = Number(option, parts[1], least, kLargest);
  if (const QString* error = std::get_if<QString>(&second)) return *error;
  return std::pair{std::get<std::int32_t>(first), std::get<std::int32_t>(second)};
}

Parsed<TBackdrop> Backdrop(const QString& text) {
  const QString name = text.toLower();
  if (name == QLatin1String("black")) return TBackdrop::Colour(clBlack);
  if (name == QLatin1String("white")) return TBackdrop::Colour(clWhite);
  if (name == QLatin1String("magenta")) return TBackdrop::Colour(0xFF00FF);
  if (name == QLatin1String("checker")) return TBackdrop::Checker();
  static const QRegularExpression hex(QStringLiteral("^#[0-9a-f]{6}$"));
  if (hex.match(name).hasMatch()) return TBackdrop::Colour(name.mid(1).toUInt(nullptr, 16));
  return QStringLiteral("--backdrop: '%1' is none of black, checker, white, magenta, #RRGGBB").arg(text);
}

void Print(const std::string& line) { std::fputs((std::string(kProgramName) + ": " + line + "\n").c_str(), stderr); }

}  // namespace

ExportCommand::ExportCommand(QCommandLineParser& parser)
    : parser_(parser),
      out_(QStringLiteral("export"),
           QStringLiteral("Writes one cycle of the animation, as the window would play it with the options below, "
                          "to <OUT> (%1) and exits, with no window and no display.")
               .arg(QString::fromStdString(AnimationFileNamesInWords())),
           QStringLiteral("OUT")),
      size_(QStringLiteral("size"), QStringLiteral("The sprite's width and height (29x29)."), QStringLiteral("WxH")),
      pause_(QStringLiteral("pause"), QStringLiteral("The pause between frames, in milliseconds (30)."),
             QStringLiteral("MS")),
      delay_(QStringLiteral("delay"), QStringLiteral("The hold at each repeat, in ticks (0)."), QStringLiteral("TICKS")),
      backward_(QStringLiteral("backward"), QStringLiteral("Plays backward.")),
      row_(QStringLiteral("row"), QStringLiteral("The row of a sheet that plays, from 0 at the top (0)."),
           QStringLiteral("N")),
      allRows_(QStringLiteral("all-rows"), QStringLiteral("Plays every row of a sheet, in reading order.")),
      margin_(QStringLiteral("margin"), QStringLiteral("The sheet's margin at its left and top, in pixels (0,0)."),
              QStringLiteral("X,Y")),
      gap_(QStringLiteral("gap"), QStringLiteral("The gap between two cells across and two rows, in pixels (0,0)."),
           QStringLiteral("X,Y")),
      zoom_(QStringLiteral("zoom"), QStringLiteral("The drawing area's zoom factor, 1 to 8 (1)."), QStringLiteral("Z")),
      backdrop_(QStringLiteral("backdrop"),
                QStringLiteral("What shows through transparent pixels: black, white, magenta, #RRGGBB, or checker, "
                               "which keeps them transparent in the file (black)."),
                QStringLiteral("B")) {
  for (const QCommandLineOption* option : Options()) parser.addOption(*option);
}

std::vector<const QCommandLineOption*> ExportCommand::Options() const {
  return {&out_, &size_, &pause_, &delay_, &backward_, &row_, &allRows_, &margin_, &gap_, &zoom_, &backdrop_};
}

bool ExportCommand::Given() const {
  const std::vector<const QCommandLineOption*> options = Options();
  return std::any_of(options.begin(), options.end(), [this](const QCommandLineOption* o) { return parser_.isSet(*o); });
}

std::variant<StripExportSettings, QString> ExportCommand::Read() const {
  if (!parser_.isSet(out_))
    for (const QCommandLineOption* option : Options())
      if (parser_.isSet(*option)) return QStringLiteral("--%1 needs --export").arg(option->names().constFirst());
  StripExportSettings settings;
  const QStringList files = parser_.positionalArguments();
  if (files.isEmpty()) return QStringLiteral("--export needs the strip to export");
  if (files.size() > 1) return QStringLiteral("one file at a time, not %1").arg(files.size());
  settings.strip = files.constFirst().toStdString();
  settings.out = parser_.value(out_).toStdString();
  try {
    FormatOfFileName(settings.out);
  } catch (const EExportError& error) {
    return QStringLiteral("--export: %1").arg(QString::fromStdString(error.Message()));
  }
  if (parser_.isSet(row_) && parser_.isSet(allRows_)) return QStringLiteral("--row and --all-rows exclude each other");

  // Each option read in turn; the first that is wrong is the answer.
  std::optional<QString> wrong;
  const auto number = [&](const QCommandLineOption& option, std::int64_t least, std::int64_t most, auto& into) {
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
  pair(size_, QLatin1Char('x'), 1, settings.width, settings.height);
  number(pause_, 1, kLargest, settings.pauseMs);
  number(delay_, 0, kLargest, settings.repeatDelay);
  number(row_, 0, kLargest, settings.row);
  pair(margin_, QLatin1Char(','), 0, settings.spacing.MarginLeft, settings.spacing.MarginTop);
  pair(gap_, QLatin1Char(','), 0, settings.spacing.GapX, settings.spacing.GapY);
  number(zoom_, kMinZoom, kMaxZoom, settings.zoom);
  if (wrong) return *wrong;
  if (parser_.isSet(backdrop_)) {
    const Parsed<TBackdrop> backdrop = Backdrop(parser_.value(backdrop_));
    if (const QString* error = std::get_if<QString>(&backdrop)) return *error;
    settings.backdrop = std::get<TBackdrop>(backdrop);
  }
  settings.backward = parser_.isSet(backward_);
  settings.allRows = parser_.isSet(allRows_);
  return settings;
}

int RunExport(const StripExportSettings& settings) {
  try {
    const BrowserSlowdown slowdown = ExportStrip(settings).slowdown;
    if (slowdown == BrowserSlowdown::kGifFramesUnder20Ms)
      Print("frames shorter than 20 ms: browsers play this GIF slower than the window would");
    else if (slowdown == BrowserSlowdown::kFramesUpTo10Ms)
      Print("frames of 10 ms or less: browsers play them at 100 ms, slower than the window would");
    return 0;
  } catch (const Exception& error) {
    Print(ExceptionDisplayText(error.Message()));
  } catch (const std::exception& error) {
    Print(ExceptionDisplayText(error.what()));
  }
  return 1;
}

}  // namespace flipstrip
