#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace flipstrip {

// The platform's exception family: what the application's default exception display shows.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// A text that is no number.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A bitmap or timer the system cannot make.
class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};

// A file that cannot be opened.
class EFOpenError : public Exception {
 public:
  using Exception::Exception;
};

// A file that ends before the reader has what it needs.
class EReadError : public Exception {
 public:
  using Exception::Exception;
};

// Bytes that are no picture this platform reads.
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

// Replaces the one "%s" of a message with the given text.
std::string FormatMessage(std::string_view message, std::string_view argument);

}  // namespace flipstrip
