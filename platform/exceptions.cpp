#include "platform/exceptions.h"

namespace flipstrip {

std::string FormatMessage(std::string_view message, std::string_view argument) {
  std::string result(message);
  if (const auto at = result.find("%s"); at != std::string::npos) result.replace(at, 2, argument);
  return result;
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

void Refuse(Refusal reason) {
  switch (KindOf(reason)) {
    case RefusalKind::kCut:
      throw EReadError(messages::kStreamRead, reason);
    case RefusalKind::kTooLarge:
      throw EOutOfResources(messages::kOutOfResources, reason);
    case RefusalKind::kCorrupt:
      throw EInvalidGraphic(messages::kCorruptPng, reason);
    case RefusalKind::kInvalid:
      break;
  }
  throw EInvalidGraphic(messages::kInvalidBitmap, reason);
}

}  // namespace flipstrip
