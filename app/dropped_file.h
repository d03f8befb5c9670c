#pragma once

#include <string>

class QMimeData;

namespace flipstrip {

// The one address a drag or a copy in a file manager carries: a local file, which opens as a
// strip; a picture on the web, which is never fetched; or nothing the program takes (no address,
// several, another kind of address).
struct NamedFile {
  enum class Kind { kNone, kLocal, kWeb };
  Kind kind = Kind::kNone;
  // The local file's path in the system's bytes (a name that is not valid in the system's encoding
  // stays byte for byte), or the web address as given.
  std::string name;
};

// Read from the address lists the desktop's programs give: "text/uri-list" (file managers,
// browsers), GNOME's "x-special/gnome-copied-files" (a file copied in its file manager) and
// Mozilla's "text/x-moz-url" (a browser's image dragged out). Only the types offered are asked for.
NamedFile NamedFileIn(const QMimeData& data);

// Throws the message that says a picture from the web has to be saved to a file first: the program
// reaches no network.
[[noreturn]] void RefuseWebPicture(const std::string& address);

}  // namespace flipstrip
