#pragma once

#include <cstdint>
#include <span>

namespace flipstrip {

// Where an encoder's bytes go, in order. A failing write throws.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace flipstrip
