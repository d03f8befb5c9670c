#pragma once

#include <optional>
#include <string_view>

#include "platform/backdrop.h"

namespace flipstrip {

// The backdrops offered by name: the command line's word and the menu's caption for each.
struct NamedBackdrop {
  const char* name;
  const char* caption;  // UTF-8
  TBackdrop backdrop;
};
inline constexpr NamedBackdrop kNamedBackdrops[] = {
    {"black", "Чёрный", TBackdrop::Colour(clBlack)},
    {"checker", "Шахматка", TBackdrop::Checker()},
    {"white", "Белый", TBackdrop::Colour(clWhite)},
    {"magenta", "Пурпурный", TBackdrop::Colour(0xFF00FF)},
};

// A backdrop by one of those names in any case, or a colour as "#RRGGBB" in hexadecimal digits of
// either case; none for anything else.
std::optional<TBackdrop> BackdropNamed(std::string_view text);

}  // namespace flipstrip
