/*
 * Builds the texts the platform's exceptions carry and maps each reader refusal to how it is
 * shown. KindOf and NameOf expand the FLIPSTRIP_REFUSALS list into switch cases. Refuse chooses
 * the exception class by the refusal's kind, and for EInvalidGraphic the message from
 * InvalidMessageOf with the subject put in.
 */
#include "platform/exceptions.h"

namespace flipstrip {

std::string FormatMessage(std::string_view message, std::string_view argument) {
  std::string result(message);
  // Only the first "%s" is replaced, with the argument as it is; a message without one comes back
  // unchanged.
  if (const auto at = result.find("%s"); at != std::string::npos) result.replace(at, 2, argument);
  return result;
}

std::string FormatMessage(std::string_view message, std::string_view first, std::string_view second) {
  const auto at = message.find("%s");
  if (at == std::string_view::npos) return std::string(message);
  // Only the text after the first "%s" is passed on to the one-argument form, so first is never
  // searched; "a %s b %s" with "x" and "y" gives "a x b y".
  return std::string(message.substr(0, at)) + std::string(first) + FormatMessage(message.substr(at + 2), second);
}

RefusalKind KindOf(Refusal reason) {
  switch (reason) {
#define FLIPSTRIP_REFUSAL_KIND(name, kind) \
  case Refusal::name:                      \
    return RefusalKind::kind;
    FLIPSTRIP_REFUSALS(FLIPSTRIP_REFUSAL_KIND)
#undef FLIPSTRIP_REFUSAL_KIND
    case Refusal::kNone:
      break;
  }
  // kNone and any value outside the list both end here.
  return RefusalKind::kInvalid;
}

const char* NameOf(Refusal reason) {
  switch (reason) {
#define FLIPSTRIP_REFUSAL_STRING(name, kind) \
  case Refusal::name:                        \
    return #name;
    FLIPSTRIP_REFUSALS(FLIPSTRIP_REFUSAL_STRING)
#undef FLIPSTRIP_REFUSAL_STRING
    case Refusal::kNone:
      break;
  }
  return "kNone";
}

namespace {

// The message of an EInvalidGraphic refusal.
const char* InvalidMessageOf(RefusalKind kind) {
  switch (kind) {
    case RefusalKind::kCorrupt:
      return messages::kCorruptPng;
    case RefusalKind::kSheetNotJson:
      return messages::kSheetNotJson;
    case RefusalKind::kSheetNotSheet:
      return messages::kSheetNotSheet;
    case RefusalKind::kSheetFrameInvalid:
      return messages::kSheetFrameInvalid;
    case RefusalKind::kSheetFrameOutside:
      return messages::kSheetFrameOutside;
    case RefusalKind::kSheetFrameDuration:
      return messages::kSheetFrameDuration;
    case RefusalKind::kSheetTagInvalid:
      return messages::kSheetTagInvalid;
    case RefusalKind::kSheetTagOutside:
      return messages::kSheetTagOutside;
    case RefusalKind::kInvalid:
    case RefusalKind::kCut:
    case RefusalKind::kTooLarge:
      break;
  }
  // kInvalid falls back to the generic bitmap message. Refuse throws for kCut and kTooLarge before
  // it calls here.
  return messages::kInvalidBitmap;
}

}  // namespace

void Refuse(Refusal reason, std::string_view subject) {
  const RefusalKind kind = KindOf(reason);
  if (kind == RefusalKind::kCut) throw EReadError(messages::kStreamRead, reason);
  if (kind == RefusalKind::kTooLarge) throw EOutOfResources(messages::kOutOfResources, reason);
  // subject only shows where the chosen message has a "%s"; otherwise it is dropped.
  throw EInvalidGraphic(FormatMessage(InvalidMessageOf(kind), subject), reason);
}

}  // namespace flipstrip
