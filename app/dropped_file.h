#pragma once

#include <optional>
#include <string>

class QMimeData;

namespace flipstrip {

// The one local file a drag carries, in the system's bytes as the address spells them (a name
// that is not valid in the system's encoding stays byte for byte); or nothing when the drag carries
// anything else: no file, several, or an address that is not a local file.
std::optional<std::string> SingleLocalFile(const QMimeData& data);

}  // namespace flipstrip
