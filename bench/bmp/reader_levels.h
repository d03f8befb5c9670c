#pragma once

#include <cstdint>
#include <memory>
#include <span>

// Our reader as built at -O2 and at -O3 (see CMakeLists.txt).
namespace bench_reader {

struct Decoded {
  const std::uint32_t* pixels;  // rows top-down without padding
  std::int32_t width;
  std::int32_t height;
};

// Decodes into one bitmap of its own, which every decode reuses as a repeated load reuses its
// buffer; the pixels stay until the next decode.
class Reader {
 public:
  virtual ~Reader() = default;
  virtual Decoded Decode(std::span<const std::uint8_t> file) = 0;
};

namespace o2 {
std::unique_ptr<Reader> NewReader();
}
namespace o3 {
std::unique_ptr<Reader> NewReader();
}

}  // namespace bench_reader
