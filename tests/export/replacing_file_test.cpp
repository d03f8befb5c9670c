// A careful save: a symbolic link written through to its target and kept a link, the replaced
// file's permissions and owners kept, the bytes on the disk before the rename, a temporary name that
// fits wherever the name does, and the system's reason whenever the file cannot be made.
#include "app/export/replacing_file.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/exceptions.h"
#include "tests/support/picture_checks.h"

namespace {

// What the file system was asked, in order, while a test watches: "sync <path>" and
// "rename <from> <to>". The program's calls come here first and go on to the C library's.
std::vector<std::string>* watchedCalls = nullptr;

std::string PathOfDescriptor(int descriptor) {
  char path[PATH_MAX];
  const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(descriptor)).c_str(), path, sizeof path);
  return length < 0 ? std::string() : std::string(path, std::size_t(length));
}

}  // namespace

extern "C" int fsync(int descriptor) {
  if (watchedCalls) watchedCalls->push_back("sync " + PathOfDescriptor(descriptor));
  static const auto next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
  return next(descriptor);
}

extern "C" int rename(const char* from, const char* to) noexcept {
  if (watchedCalls) watchedCalls->push_back(std::string("rename ") + from + " " + to);
  static const auto next = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
  return next(from, to);
}

namespace flipstrip {
namespace {

namespace fs = std::filesystem;
using testing::FilesIn;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& path, const std::string& contents) { std::ofstream(path, std::ios::binary) << contents; }

void WriteWhole(const fs::path& path, const std::string& contents) {
  ReplacingFile file(path.string());
  file.Write({reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()});
  file.Commit();
}

class ReplacingFileTest : public ::testing::Test {
 protected:
  testing::ScratchFolder folder_{"replacing-file"};
};

// The link stays a link, however many lead to the target and wherever it lies; the temporary file
// goes beside the target, so the rename never crosses a file system.
TEST_F(ReplacingFileTest, ASymbolicLinkIsWrittenThroughAndKept) {
  const fs::path links = folder_.Path() / "links";
  const fs::path elsewhere = folder_.Path() / "elsewhere";
  fs::create_directory(links);
  fs::create_directory(elsewhere);
  Put(elsewhere / "walk.gif", "old");
  fs::create_symlink("../elsewhere/walk.gif", links / "first");
  fs::create_symlink("links/first", folder_.Path() / "walk.gif");
  std::vector<std::string> calls;
  watchedCalls = &calls;
  WriteWhole(folder_.Path() / "walk.gif", "new");
  watchedCalls = nullptr;

  EXPECT_EQ(Contents(elsewhere / "walk.gif"), "new");
  EXPECT_EQ(fs::read_symlink(folder_.Path() / "walk.gif"), "links/first");
  EXPECT_EQ(fs::read_symlink(links / "first"), "../elsewhere/walk.gif");
  EXPECT_EQ(FilesIn(elsewhere), std::vector<std::string>{"walk.gif"});
  EXPECT_EQ(FilesIn(links), std::vector<std::string>{"first"});
  EXPECT_EQ(FilesIn(folder_.Path()), std::vector<std::string>{"walk.gif"});
  ASSERT_EQ(calls.size(), 2u);
  const std::string target = (links / "../elsewhere/walk.gif").string();
  EXPECT_EQ(calls[1].substr(calls[1].size() - target.size()), target) << calls[1];
}

TEST_F(ReplacingFileTest, ALinkToNoFileMakesItsTarget) {
  fs::create_symlink("made.gif", folder_.Path() / "link.gif");
  WriteWhole(folder_.Path() / "link.gif", "new");
  EXPECT_TRUE(fs::is_symlink(folder_.Path() / "link.gif"));
  EXPECT_EQ(Contents(folder_.Path() / "made.gif"), "new");
}

// The bytes are synced under the temporary name, then renamed: a crash between leaves the old file.
TEST_F(ReplacingFileTest, TheFileIsSyncedBeforeItIsRenamedIntoPlace) {
  std::vector<std::string> calls;
  watchedCalls = &calls;
  WriteWhole(folder_.Path() / "walk.gif", "new");
  watchedCalls = nullptr;
  ASSERT_EQ(calls.size(), 2u) << ::testing::PrintToString(calls);
  const std::string temporary = calls[0].substr(5);
  EXPECT_EQ(calls[0], "sync " + temporary);
  EXPECT_EQ(calls[1], "rename " + temporary + " " + (folder_.Path() / "walk.gif").string());
  EXPECT_EQ(fs::path(temporary).parent_path(), folder_.Path());
}

TEST_F(ReplacingFileTest, ReplacingAFileKeepsItsModeAndOwners) {
  for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0755), fs::perms(0444)}) {
    const fs::path path = folder_.Path() / "kept.gif";
    Put(path, "old");
    fs::permissions(path, mode);
    WriteWhole(path, "new");
    EXPECT_EQ(Contents(path), "new");
    EXPECT_EQ(fs::status(path).permissions(), mode) << std::oct << int(mode);
  }
  // Only root may give a file away: elsewhere the owner is the user's own anyway.
  if (geteuid() != 0) return;
  constexpr uid_t kNobody = 65534;
  const fs::path path = folder_.Path() / "theirs.gif";
  Put(path, "old");
  ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
  WriteWhole(path, "new");
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, kNobody);
  EXPECT_EQ(status.st_gid, gid_t(kNobody));
}

TEST_F(ReplacingFileTest, ANameOfTheLongestLengthTheSystemAllowsIsWritten) {
  const long longest = pathconf(folder_.Path().c_str(), _PC_NAME_MAX);
  ASSERT_GT(longest, 14);
  const std::string name = std::string(std::size_t(longest) - 4, 'w') + ".gif";
  WriteWhole(folder_.Path() / name, "new");
  EXPECT_EQ(FilesIn(folder_.Path()), std::vector<std::string>{name});
  EXPECT_LE(std::string(ReplacingFile::kTemporaryPrefix).size(), ReplacingFile::kTemporaryNameLength);
}

// Each failure to make the file names the file and gives the reason; none leaves anything.
TEST_F(ReplacingFileTest, ANameThatCannotBeMadeSaysWhy) {
  fs::create_directory(folder_.Path() / "folder.gif");
  fs::create_symlink("loop.gif", folder_.Path() / "loop.gif");
  const std::string pipe = (folder_.Path() / "pipe.gif").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::pair<std::string, std::string> rows[] = {
      {(folder_.Path() / "missing" / "x.gif").string(), "No such file or directory"},
      {(folder_.Path() / "folder.gif").string(), "Is a directory"},
      {(folder_.Path() / "loop.gif").string(), "Too many levels of symbolic links"},
      {pipe, "Not a regular file"},
  };
  for (const auto& [path, reason] : rows) {
    try {
      ReplacingFile file(path);
      ADD_FAILURE() << path << " was made";
    } catch (const EFCreateError& error) {
      EXPECT_EQ(error.Message(), "Cannot create file " + path + ": " + reason);
    }
  }
  EXPECT_TRUE(fs::is_empty(folder_.Path() / "folder.gif"));
  fs::remove(folder_.Path() / "loop.gif");
  EXPECT_TRUE(FilesIn(folder_.Path()).empty()) << ::testing::PrintToString(FilesIn(folder_.Path()));
}

}  // namespace
}  // namespace flipstrip
