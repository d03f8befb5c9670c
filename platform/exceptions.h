#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/messages.h"

namespace flipstrip {

// The platform's exception family: what the application's default exception display shows. A
// reader's refusal also carries its reason, which the user never sees.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message, Refusal reason = Refusal::kNone)
      : std::runtime_error(message), reason_(reason) {}
  std::string Message() const { return what(); }
  Refusal Reason() const { return reason_; }

 private:
  Refusal reason_;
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

// A file that cannot be made, or made in place of one of that name.
class EFCreateError : public Exception {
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
// Replaces the two "%s" of a message with the given texts, in order; neither is searched for "%s".
std::string FormatMessage(std::string_view message, std::string_view first, std::string_view second);

// Throws the exception a reader's refusal is shown as, with its message and the reason on it; subject
// is the name a sheet data message gives (a frame's, a tag's), and no other message has a place for it.
[[noreturn]] void Refuse(Refusal reason, std::string_view subject = {});

}  // namespace flipstrip
