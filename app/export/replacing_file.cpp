#include "app/export/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <optional>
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
// Names tried before giving up; among 62^8 of them even one clash is rare.
constexpr int kNameAttempts = 100;
// Links followed before the name counts as a loop, as the kernel's own limit.
constexpr int kMaxLinks = 40;

std::string WithReason(const char* message, const std::string& path, const std::string& reason) {
  return FormatMessage(message, path) + ": " + reason;
}

[[noreturn]] void FailCreate(const std::string& path, const std::string& reason) {
  throw EFCreateError(WithReason(messages::kCannotCreateFile, path, reason));
}

[[noreturn]] void FailCreate(const std::string& path, int error) {
  FailCreate(path, std::generic_category().message(error));
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// path with every symbolic link at its end followed, as far as they lead: a link to a file not
// there yet names the file to make.
std::string FollowLinks(const std::string& path) {
  std::string at = path;
  for (int links = 0;; ++links) {
    struct stat status {};
    if (lstat(at.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return at;
    if (links == kMaxLinks) FailCreate(path, ELOOP);
    char target[PATH_MAX];
    const ssize_t length = readlink(at.c_str(), target, sizeof target);
    if (length < 0) FailCreate(path, errno);
    if (std::size_t(length) == sizeof target) FailCreate(path, ENAMETOOLONG);
    const std::string next(target, std::size_t(length));
    at = next.front() == '/' ? next : FolderOf(at) + next;
  }
}

std::string RandomName(std::mt19937& random) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string name = ReplacingFile::kTemporaryPrefix;
  while (name.size() < ReplacingFile::kTemporaryNameLength) name += kLetters[pick(random)];
  return name;
}

// The file the write replaces, when there is one: its permissions and owners go to the new file.
std::optional<struct stat> ExistingFile(const std::string& path, const std::string& target) {
  struct stat existing {};
  if (stat(target.c_str(), &existing) != 0) {
    if (errno == ENOENT) return std::nullopt;
    FailCreate(path, errno);
  }
  // Renaming onto a directory fails only at the end, and onto a device or a pipe would replace it.
  if (S_ISDIR(existing.st_mode)) FailCreate(path, EISDIR);
  if (!S_ISREG(existing.st_mode)) FailCreate(path, messages::kNotARegularFile);
  return existing;
}

// As far as the user may: anyone may keep a file's mode, only root its owner, and only a member
// its group. What the system does not allow is left as the new file has it.
void KeepOwnersAndMode(int descriptor, const struct stat& existing) {
  if (fchown(descriptor, existing.st_uid, existing.st_gid) != 0) (void)fchown(descriptor, uid_t(-1), existing.st_gid);
  // After the owners, whose change clears the set-user and set-group bits.
  (void)fchmod(descriptor, existing.st_mode & 07777);
}

}  // namespace

ReplacingFile::ReplacingFile(std::string path) : path_(std::move(path)), target_(FollowLinks(path_)) {
  const std::optional<struct stat> existing = ExistingFile(path_, target_);
  // Not mkstemp: it makes files only their owner may read, and an exported animation is to share.
  // A file that replaces another starts private all the same, until it has that file's mode.
  const mode_t mode = existing ? 0600 : 0666;
  std::mt19937 random{std::random_device{}()};
  int error = EEXIST;
  for (int attempt = 0; attempt < kNameAttempts && descriptor_ < 0 && error == EEXIST; ++attempt) {
    temporaryPath_ = FolderOf(target_) + RandomName(random);
    descriptor_ = open(temporaryPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    error = errno;
  }
  if (descriptor_ < 0) FailCreate(path_, error);
  if (existing) KeepOwnersAndMode(descriptor_, *existing);
  buffer_.reserve(kBufferBytes);
}

ReplacingFile::~ReplacingFile() {
  if (descriptor_ >= 0) close(descriptor_);
  if (!committed_ && !temporaryPath_.empty()) unlink(temporaryPath_.c_str());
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
  // On the disk before it has the name: a crash after the rename must not leave an empty file there.
  if (fsync(descriptor_) != 0) FailWrite(errno);
  const int descriptor = descriptor_;
  descriptor_ = -1;
  if (close(descriptor) != 0) FailWrite(errno);
  if (std::rename(temporaryPath_.c_str(), target_.c_str()) != 0) FailCreate(path_, errno);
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
  throw EExportError(WithReason(messages::kCannotWriteFile, path_, std::generic_category().message(error)));
}

}  // namespace flipstrip
