#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/export/byte_sink.h"

namespace flipstrip {

// A file written beside its final name and put in its place only when whole, as a careful save
// does. Until Commit the final name is untouched; destroyed without Commit, the object removes what
// it wrote, so a failed or cancelled write leaves nothing behind and an existing file of that name
// as it was. A name that is a symbolic link is written through it: its target is replaced and the
// link stays a link. Replacing a file keeps its permissions, and its owner and group as far as the
// user may set them; a new file is readable by all as a newly made file is (0666 less the umask).
class ReplacingFile : public ByteSink {
 public:
  // Creates a hidden file of a short name (kTemporaryPrefix and random letters) in the folder of
  // path's target, so that it fits wherever the name itself does. Throws
  // EFCreateError(FormatMessage(kCannotCreateFile, path)), followed by ": " and the reason, when
  // path names a directory or anything else that is not a regular file, when its links go round in
  // a loop, or when its folder is missing or takes no new file.
  explicit ReplacingFile(std::string path);
  ~ReplacingFile() override;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // The start of every temporary name, and how long the whole name is: no longer than the 14 bytes
  // every POSIX file system allows in a name.
  static constexpr const char* kTemporaryPrefix = ".flip-";
  static constexpr std::size_t kTemporaryNameLength = 14;

  // Buffered. A failing write (a full disk) throws EExportError with kCannotWriteFile, the path and
  // the system's reason.
  void Write(std::span<const std::uint8_t> bytes) override;

  // Writes what is buffered, syncs the file to the disk, closes it and renames it over the target,
  // replacing any file there. A failing write, sync or close throws as Write does; a failing
  // rename throws EFCreateError as the constructor does. Either way nothing is left behind.
  void Commit();

 private:
  void Flush();
  void WriteOut(std::span<const std::uint8_t> bytes);
  [[noreturn]] void FailWrite(int error) const;

  std::string path_;    // as the caller named it, for the messages
  std::string target_;  // what is replaced: path_ with its links followed
  std::string temporaryPath_;
  int descriptor_ = -1;
  bool committed_ = false;
  std::vector<std::uint8_t> buffer_;
};

}  // namespace flipstrip
