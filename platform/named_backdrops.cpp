/*
 * Finds a backdrop from the names in kNamedBackdrops in any case, or else reads "#RRGGBB" as a
 * colour.
 */
#include "platform/named_backdrops.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

namespace flipstrip {

std::optional<TBackdrop> BackdropNamed(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (const NamedBackdrop& named : kNamedBackdrops)
    if (lower == named.name) return named.backdrop;
  constexpr std::size_t kDigits = 6;
  if (lower.size() != kDigits + 1 || lower.front() != '#' ||
      !std::all_of(lower.begin() + 1, lower.end(), [](unsigned char c) { return std::isxdigit(c) != 0; }))
    return std::nullopt;
  TColor colour = 0;
  // The check above leaves exactly six hexadecimal digits, so from_chars reads them all; "#ff0000"
  // gives 0xFF0000, the digits in the order written.
  std::from_chars(lower.data() + 1, lower.data() + lower.size(), colour, 16);
  return TBackdrop::Colour(colour);
}

}  // namespace flipstrip
