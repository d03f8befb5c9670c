#include "platform/exception_display.h"

namespace flipstrip {

std::string ExceptionDisplayText(std::string_view message) {
  std::string text(message);
  if (text.empty()) return text;
  // In UTF-8 every byte of a character beyond ASCII is 0x80 or more, so a last byte that high
  // belongs to a character whose code is far above that of "."; an ASCII byte is its own code.
  const auto last = static_cast<unsigned char>(text.back());
  if (last > static_cast<unsigned char>('.')) text += '.';
  return text;
}

}  // namespace flipstrip
