#pragma once

#include <cstdint>
#include <span>

#include <nlohmann/json.hpp>

namespace flipstrip {

// The most arrays and objects open at once: a sheet's data nests four deep; deeper is no sheet, and
// the bound keeps the parse's stack small whatever the file.
inline constexpr std::size_t kMaxSheetJsonDepth = 32;

// Parses JSON text into a document that keeps every object's members in the order written, as the
// frames of a hash layout play in that order. A name written twice in one object is kept twice, and
// a look-up finds the first: nlohmann's own in-order map looks for an earlier member before it adds
// each one, which takes time growing with the square of an object's size, and a hash of thousands
// of frames is one object. Refuses text that is no JSON (kSheetSyntax) and nesting past
// kMaxSheetJsonDepth (kSheetTooDeep).
nlohmann::ordered_json ParseSheetJson(std::span<const std::uint8_t> text);

}  // namespace flipstrip
