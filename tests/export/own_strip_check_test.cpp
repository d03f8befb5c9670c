// An animation never replaces the strip it is made from, however the two names are spelled: the
// same file is the same device and inode.
#include "app/export/own_strip_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/export/export_errors.h"
#include "tests/support/picture_checks.h"

namespace flipstrip {
namespace {

namespace fs = std::filesystem;

TEST(OwnStripCheck, TheStripUnderAnyOfItsNamesIsRefused) {
  const testing::ScratchFolder folder("own-strip");
  const fs::path strip = folder.Path() / "strip.gif";
  folder.Write("strip.gif", {'B', 'M'});
  folder.Write("other.gif", {'B', 'M'});
  fs::create_directory(folder.Path() / "sub");
  fs::create_symlink("strip.gif", folder.Path() / "link.gif");
  fs::create_hard_link(strip, folder.Path() / "hard.gif");
  const std::string spellings[] = {
      strip.string(),
      (folder.Path() / "." / "strip.gif").string(),
      (folder.Path() / "sub" / ".." / "strip.gif").string(),
      (folder.Path() / "link.gif").string(),
      (folder.Path() / "hard.gif").string(),
  };
  for (const std::string& out : spellings) {
    try {
      RefuseToReplaceTheStrip(out, strip.string());
      ADD_FAILURE() << out << " was let through";
    } catch (const EExportError& error) {
      EXPECT_EQ(error.Message(), "Cannot replace the strip " + out + " with its own animation");
    }
    // Either way round: the strip named through a link is the same file too.
    EXPECT_THROW(RefuseToReplaceTheStrip(strip.string(), out), EExportError) << out;
  }
}

TEST(OwnStripCheck, AnotherFileANewNameOrAStripWithoutAFileIsLetThrough) {
  const testing::ScratchFolder folder("own-strip");
  const std::string strip = folder.Write("strip.gif", {'B', 'M'});
  const std::string other = folder.Write("other.gif", {'B', 'M'});
  EXPECT_NO_THROW(RefuseToReplaceTheStrip(other, strip));
  EXPECT_NO_THROW(RefuseToReplaceTheStrip((folder.Path() / "new.gif").string(), strip));
  EXPECT_NO_THROW(RefuseToReplaceTheStrip(strip, std::nullopt));
}

}  // namespace
}  // namespace flipstrip
