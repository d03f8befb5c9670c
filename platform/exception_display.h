#pragma once

#include <string>
#include <string_view>

namespace flipstrip {

// The text the application's exception box shows for a message: the message itself, with a full
// stop appended when it is not empty and its last character's code is greater than that of ".".
std::string ExceptionDisplayText(std::string_view message);

}  // namespace flipstrip
