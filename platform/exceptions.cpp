#include "platform/exceptions.h"

namespace flipstrip {

std::string FormatMessage(std::string_view message, std::string_view argument) {
  std::string result(message);
  if (const auto at = result.find("%s"); at != std::string::npos) result.replace(at, 2, argument);
  return result;
}

}  // namespace flipstrip
