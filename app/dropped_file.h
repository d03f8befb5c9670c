#pragma once

#include <QString>
#include <optional>

class QMimeData;

namespace flipstrip {

// The one local file a drag carries, or nothing when it carries anything else: no file, several,
// or an address that is not a local file.
std::optional<QString> SingleLocalFile(const QMimeData& data);

}  // namespace flipstrip
