#include "app/export/animation_format.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/export/export_errors.h"
#include "app/export/export_messages.h"

namespace flipstrip {

AnimationFormat FormatOfFileName(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char letter) { return char(std::tolower(letter)); });
  if (extension == ".gif") return AnimationFormat::kGif;
  if (extension == ".webp") return AnimationFormat::kWebp;
  throw EExportError(FormatMessage(messages::kUnknownAnimationFormat, path));
}

}  // namespace flipstrip
