#pragma once

#include <optional>
#include <string>

namespace flipstrip {

// Refuses, with EExportError(FormatMessage(kWouldReplaceTheStrip, out)), an animation to be written
// to out when out is the very file strip was read from: the same device and inode, whether the two
// names differ by "./" or "..", a symbolic link or a hard link. A strip that has no file (nullopt),
// and an out that is no file yet, are never the same.
void RefuseToReplaceTheStrip(const std::string& out, const std::optional<std::string>& strip);

}  // namespace flipstrip
