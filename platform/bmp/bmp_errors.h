#pragma once

#include "platform/exceptions.h"
#include "platform/messages.h"

// The two ways a BMP file is refused, each with its own message.
namespace flipstrip::bmp {

// Bytes that break a rule of the format, or use a part of it we do not read.
[[noreturn]] inline void RejectInvalid() { throw EInvalidGraphic(messages::kInvalidBitmap); }

// The file ends before the part the decoder needs next.
[[noreturn]] inline void RejectTooShort() { throw EReadError(messages::kStreamRead); }

}  // namespace flipstrip::bmp
