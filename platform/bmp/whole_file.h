#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace flipstrip::bmp {

// The bytes of the regular file at path. Throws EFOpenError(FormatMessage(kCannotOpenFile, path))
// when it cannot be read: missing, unreadable, a directory or a device, or gone since it was chosen.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);

}  // namespace flipstrip::bmp
