#include "platform/bmp/whole_file.h"

#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

#include "platform/exceptions.h"
#include "platform/messages.h"

namespace flipstrip::bmp {

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  const auto cannotOpen = [&path] { return EFOpenError(FormatMessage(messages::kCannotOpenFile, path)); };
  // Only a regular file has a whole to read: a directory cannot be read at all, and a device or a
  // pipe might never end.
  std::error_code error;
  const std::filesystem::path file(path);
  if (!std::filesystem::is_regular_file(file, error)) throw cannotOpen();
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) throw cannotOpen();

  std::ifstream in(file, std::ios::binary);
  if (!in) throw cannotOpen();
  std::vector<std::uint8_t> bytes;
  try {
    bytes.resize(size);
  } catch (const std::bad_alloc&) {
    throw EOutOfResources(messages::kOutOfResources);
  }
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
  if (in.bad()) throw cannotOpen();
  // A file that shrank since its size was taken is what it now holds.
  bytes.resize(std::size_t(in.gcount()));
  return bytes;
}

}  // namespace flipstrip::bmp
