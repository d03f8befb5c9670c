#pragma once

#include "platform/exceptions.h"

namespace flipstrip {

// An animation that cannot be written as asked: a format we do not write, frames a format cannot
// hold, an animation too long, a file whose writing failed half-way. Shown to the user as it is.
class EExportError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace flipstrip
