#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace flipstrip {

// Where the strip shown or being opened comes from. Only a file has a name to follow on disk; a
// picture from the clipboard or standard input has none, so it is never reloaded.
struct StripOrigin {
  enum class Kind {
    kSample,         // the built-in sample strip, before anything is opened
    kFile,           // path
    kClipboard,      // bytes, as the clipboard gave them
    kStandardInput,  // read once, as the program starts
  };
  Kind kind = Kind::kSample;
  std::string path;
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;

  static StripOrigin File(std::string path) { return {Kind::kFile, std::move(path), nullptr}; }
  static StripOrigin Clipboard(std::vector<std::uint8_t> bytes) {
    return {Kind::kClipboard, {}, std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))};
  }
  static StripOrigin StandardInput() { return {Kind::kStandardInput, {}, nullptr}; }
};

// The progress window's text while the strip loads.
QString LoadingText(const StripOrigin& origin);
// The main window's title, given its own, while it shows a strip from there: the title as it is for
// a file or the sample, with where the picture came from otherwise.
QString TitleShowing(const QString& title, StripOrigin::Kind kind);

}  // namespace flipstrip
