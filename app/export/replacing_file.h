#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/export/byte_sink.h"

namespace flipstrip {

// A file written beside its final name and put in its place only when whole. Until Commit the
// final name is untouched; destroyed without Commit, the object removes what it wrote, so a failed
// or cancelled write leaves nothing behind and an existing file of that name as it was.
class ReplacingFile : public ByteSink {
 public:
  // Creates "<path>.XXXXXX" (six random letters and digits) in path's folder, readable by all as a
  // newly made file is (0666 less the umask). Throws EFCreateError(FormatMessage(kCannotCreateFile,
  // path)) when path names a directory or anything else that is not a regular file, or when its
  // folder is missing or takes no new file.
  explicit ReplacingFile(std::string path);
  ~ReplacingFile() override;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Buffered. A failing write (a full disk) throws EExportError with kCannotWriteFile, the path and
  // the system's reason.
  void Write(std::span<const std::uint8_t> bytes) override;

  // Writes what is buffered, closes the file and renames it to path, replacing any file there. A
  // failing write or close throws as Write does; a failing rename throws EFCreateError as the
  // constructor does. Either way nothing is left behind.
  void Commit();

 private:
  void Flush();
  void WriteOut(std::span<const std::uint8_t> bytes);
  [[noreturn]] void FailWrite(int error) const;

  std::string path_;
  std::string temporaryPath_;
  int descriptor_ = -1;
  bool committed_ = false;
  std::vector<std::uint8_t> buffer_;
};

}  // namespace flipstrip
