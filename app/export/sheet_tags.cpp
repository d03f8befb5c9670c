/*
 * Formats a sheet's tags as tab-separated lines and checks that a tag name exists, naming the
 * sheet's tags in the error when it does not.
 */
#include "app/export/sheet_tags.h"

#include "app/export/export_errors.h"
#include "app/export/export_messages.h"
#include "engine/tag_cycle.h"
#include "platform/exceptions.h"

namespace flipstrip {

namespace {

const char* DirectionName(TagDirection direction) {
  switch (direction) {
    case TagDirection::kForward:
      return "forward";
    case TagDirection::kReverse:
      return "reverse";
    case TagDirection::kPingPong:
      return "pingpong";
    case TagDirection::kPingPongReverse:
      return "pingpong_reverse";
  }
  // Reached only for a value outside the four enumerators; the listing then shows an empty
  // direction.
  return "";
}

}  // namespace

std::string TagListing(const SheetData& sheet) {
  std::string lines;
  for (const SheetTag& tag : sheet.tags)
    lines += tag.name + '\t' + std::to_string(tag.from) + '-' + std::to_string(tag.to) + '\t' +
             DirectionName(tag.direction) + '\n';
  return lines;
}

void CheckTagExists(const SheetData& sheet, const std::string& name) {
  if (FindTag(sheet.tags, name)) return;
  if (sheet.tags.empty()) throw EExportError(FormatMessage(messages::kNoTagsAtAll, name));
  std::string names;
  // Builds a quoted, comma-separated list, so tags idle and run give 'idle', 'run'.
  for (const SheetTag& tag : sheet.tags) names += (names.empty() ? "'" : ", '") + tag.name + "'";
  throw EExportError(FormatMessage(messages::kNoSuchTag, name, names));
}

}  // namespace flipstrip
