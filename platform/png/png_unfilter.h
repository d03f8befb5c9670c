#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/vector_level.h"

// Undoing the filters of a PNG's stored rows (None, Sub, Up, Average, Paeth), with vector code where
// the filter allows: Up a register at a time, Sub a register at a time by prefix sums, Average and
// Paeth a pixel at a time for pixels of 3 bytes or more. Every path gives the same bytes.
namespace flipstrip::png {

class Unfilter {
 public:
  // distance: bytes per whole pixel, at least 1.
  explicit Unfilter(std::size_t distance, VectorLevel level = UsableVectorLevel());

  // Writes to out the length bytes of the row stored as filtered after its filter byte type, given
  // prior, the row above unfiltered (zeros for a sub-image's first row). out may be neither. False
  // for a filter type there is not.
  bool Row(std::uint8_t type, const std::uint8_t* filtered, const std::uint8_t* prior, std::uint8_t* out,
           std::size_t length) const;

 private:
  std::size_t distance_;
  VectorLevel level_;
};

}  // namespace flipstrip::png
