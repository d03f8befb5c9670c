#include "app/export/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

#include "app/export/export_errors.h"
#include "app/export/export_messages.h"
#include "platform/exceptions.h"
#include "platform/messages.h"

namespace flipstrip {

namespace {

// giflib hands its bytes over 255 at a time: they reach the file in writes of this size.
constexpr std::size_t kBufferBytes = std::size_t{64} << 10;
// Names tried before giving up; among 62^6 of them even one clash is rare.
constexpr int kNameAttempts = 100;

[[noreturn]] void FailCreate(const std::string& path) {
  throw EFCreateError(FormatMessage(messages::kCannotCreateFile, path));
}

std::string RandomSuffix(std::mt19937& random) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string suffix(6, ' ');
  for (char& letter : suffix) letter = kLetters[pick(random)];
  return suffix;
}

}  // namespace

ReplacingFile::ReplacingFile(std::string path) : path_(std::move(path)) {
  // Renaming onto a directory fails only at the end, and onto a device or a pipe would replace it.
  struct stat existing {};
  if (stat(path_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) FailCreate(path_);

  // Not mkstemp: it makes files only their owner may read, and an exported animation is to share.
  std::mt19937 random{std::random_device{}()};
  for (int attempt = 0; attempt < kNameAttempts && descriptor_ < 0; ++attempt) {
    temporaryPath_ = path_ + "." + RandomSuffix(random);
    descriptor_ = open(temporaryPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor_ < 0 && errno != EEXIST) break;
  }
  if (descriptor_ < 0) FailCreate(path_);
  buffer_.reserve(kBufferBytes);
}

ReplacingFile::~ReplacingFile() {
  if (descriptor_ >= 0) close(descriptor_);
  if (!committed_) unlink(temporaryPath_.c_str());
}

void ReplacingFile::Write(std::span<const std::uint8_t> bytes) {
  if (buffer_.size() + bytes.size() > kBufferBytes) Flush();
  if (bytes.size() >= kBufferBytes)
    WriteOut(bytes);
  else
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

void ReplacingFile::Commit() {
  Flush();
  const int descriptor = descriptor_;
  descriptor_ = -1;
  if (close(descriptor) != 0) FailWrite(errno);
  if (std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) FailCreate(path_);
  committed_ = true;
}

void ReplacingFile::Flush() {
  WriteOut(buffer_);
  buffer_.clear();
}

void ReplacingFile::WriteOut(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) FailWrite(written < 0 ? errno : ENOSPC);
    bytes = bytes.subspan(std::size_t(written));
  }
}

void ReplacingFile::FailWrite(int error) const {
  throw EExportError(FormatMessage(messages::kCannotWriteFile, path_) + ": " + std::generic_category().message(error));
}

}  // namespace flipstrip
