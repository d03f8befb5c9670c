/*
 * Compares the output's and the strip's device and inode numbers, throwing before an export could
 * overwrite its own source.
 */
#include "app/export/own_strip_check.h"

#include <sys/stat.h>

#include "app/export/export_errors.h"
#include "app/export/export_messages.h"
#include "platform/exceptions.h"

namespace flipstrip {

void RefuseToReplaceTheStrip(const std::string& out, const std::optional<std::string>& strip) {
  if (!strip) return;
  struct stat written {}, read {};
  // A stat that fails, as for an output not yet made, means no clash and no error.
  if (stat(out.c_str(), &written) != 0 || stat(strip->c_str(), &read) != 0) return;
  if (written.st_dev == read.st_dev && written.st_ino == read.st_ino)
    throw EExportError(FormatMessage(messages::kWouldReplaceTheStrip, out));
}

}  // namespace flipstrip
