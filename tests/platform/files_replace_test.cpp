// Replacing a file through a temporary one beside it, and the disk faults the
// fault hook makes happen: the old file never loses its text.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../odd_files.h"
#include "platform/files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class Replacing : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "talx1-replace-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    InitFiles();
    ASSERT_EQ(ChangeDir(dir_), 0);
  }
  void TearDown() override {
    SetFileFaultHook({});
    InitFiles();
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Listing() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string dir_;
};

TEST_F(Replacing, WritesANewFileAndReplacesAnOldOne) {
  ASSERT_EQ(WriteFileReplacing("new.txt", "one\r\n"), 0);
  EXPECT_EQ(Get("new.txt"), "one\r\n");
  // umask can only be read by setting it, so the second call puts the old mask back. With 022 a
  // new file gets 0666 & ~022 = 0644.
  const mode_t mask = umask(022);
  umask(mask);
  EXPECT_EQ(fs::status(dir_ + "/new.txt").permissions(), static_cast<fs::perms>(0666 & ~mask));

  Put("Old.Txt", "a long old text");
  fs::permissions(dir_ + "/Old.Txt", fs::perms(0640));
  ASSERT_EQ(WriteFileReplacing("OLD.TXT", "new"), 0);  // found whatever its case
  EXPECT_EQ(Get("Old.Txt"), "new");
  EXPECT_EQ(fs::status(dir_ + "/Old.Txt").permissions(), fs::perms(0640));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"Old.Txt", "new.txt"}));  // no temporary left

  EXPECT_EQ(WriteFileReplacing("nodir/x.txt", "x"), 3);
  fs::create_directory(dir_ + "/sub");
  EXPECT_EQ(WriteFileReplacing("sub", "x"), 5);
}

// A link is followed and stays a link; a name that is no regular file is
// refused and left exactly as it was.
TEST_F(Replacing, OnlyARegularFileOrANewNameIsWritten) {
  Put("real.txt", "old");
  fs::permissions(dir_ + "/real.txt", fs::perms(0640));
  fs::create_symlink("real.txt", dir_ + "/link.txt");
  fs::create_symlink(dir_ + "/link.txt", dir_ + "/link2.txt");  // a link to a link
  ASSERT_EQ(WriteFileReplacing("LINK2.TXT", "through two links"), 0);
  EXPECT_TRUE(fs::is_symlink(dir_ + "/link.txt"));
  EXPECT_TRUE(fs::is_symlink(dir_ + "/link2.txt"));
  EXPECT_EQ(Get("real.txt"), "through two links");
  EXPECT_EQ(fs::status(dir_ + "/real.txt").permissions(), fs::perms(0640));

  fs::create_directory(dir_ + "/sub");
  fs::create_symlink("sub/fresh.txt", dir_ + "/dangling.txt");  // names a file not made yet
  ASSERT_EQ(WriteFileReplacing("dangling.txt", "new"), 0);
  EXPECT_TRUE(fs::is_symlink(dir_ + "/dangling.txt"));
  EXPECT_EQ(Get("sub/fresh.txt"), "new");

  for (testutil::OddFile kind : testutil::AllOddFiles()) {
    const std::string name = testutil::OddFileName(kind);
    SCOPED_TRACE(name);
    if (!testutil::MakeOddFile(dir_, name, kind)) {
      EXPECT_TRUE(kind == testutil::OddFile::kDevice || kind == testutil::OddFile::kLinkToDevice);
      continue;  // a device needs root
    }
    const std::string path = dir_ + "/" + name, target = path + ".target";
    const testutil::Standing before = testutil::StandingAt(path);
    const testutil::Standing target_before = testutil::StandingAt(target);
    EXPECT_EQ(WriteFileReplacing(name, "new"), 5);
    EXPECT_EQ(testutil::StandingAt(path), before);
    EXPECT_EQ(testutil::StandingAt(target), target_before);
  }
  for (const std::string& n : Listing()) EXPECT_NE(n.rfind(".talx1-", 0), 0u) << n;
}

TEST_F(Replacing, TheTemporaryNamesItsProcessAndReachesTheDiskBeforeTheRename) {
  Put("data.txt", "old");
  std::vector<std::string> at_rename;
  SetFileFaultHook([&](FileFault f, const std::string&) {
    if (f == FileFault::kRename) at_rename = Listing();
    return false;
  });
  ASSERT_EQ(WriteFileReplacing("data.txt", "new"), 0);
  const std::string prefix = ".talx1-" + std::to_string(getpid()) + "-";
  ASSERT_EQ(at_rename.size(), 2u);
  EXPECT_EQ(at_rename[0].rfind(prefix, 0), 0u) << at_rename[0];
  EXPECT_EQ(at_rename[0].size(), prefix.size() + 6);
  EXPECT_EQ(Listing(), std::vector<std::string>{"data.txt"});
}

TEST_F(Replacing, AFaultLeavesTheOldFileWhole) {
  for (FileFault fault :
       {FileFault::kWrite, FileFault::kSync, FileFault::kClose, FileFault::kRename}) {
    SCOPED_TRACE(static_cast<int>(fault));
    Put("data.txt", "old text");
    std::vector<std::string> asked;
    SetFileFaultHook([&](FileFault f, const std::string& path) {
      if (f == fault) asked.push_back(path);
      return f == fault;
    });
    EXPECT_NE(WriteFileReplacing("data.txt", "new text that would replace it"), 0);
    SetFileFaultHook({});
    EXPECT_EQ(Get("data.txt"), "old text");
    EXPECT_EQ(Listing(), std::vector<std::string>{"data.txt"});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], dir_ + "/data.txt");  // the target, for a write to the temporary too
  }
}

TEST_F(Replacing, HandlesAndDirectoriesFailOnRequest) {
  FileHandle h = -1;
  ASSERT_EQ(FileCreate("f.txt", h), 0);
  SetFileFaultHook([](FileFault f, const std::string&) { return f == FileFault::kWrite; });
  size_t written = 0;
  EXPECT_EQ(FileWrite(h, "abc", 3, written), 101);
  SetFileFaultHook([](FileFault f, const std::string&) { return f == FileFault::kClose; });
  EXPECT_EQ(FileClose(h), 101);
  EXPECT_EQ(FileClose(h), 6);  // the handle is closed all the same

  Put("a.txt", "a");
  SetFileFaultHook([](FileFault f, const std::string&) { return f == FileFault::kRename; });
  EXPECT_EQ(FileRename("a.txt", "b.txt"), 5);
  SetFileFaultHook([](FileFault f, const std::string&) { return f == FileFault::kReadDirectory; });
  std::vector<FoundFile> found;
  EXPECT_EQ(FindFiles("*.*", kAttrDirectory, found), 5);
  SetFileFaultHook({});
  // The same rename now succeeds, so the failed one had left a.txt in place.
  EXPECT_EQ(FileRename("A.TXT", "b.txt"), 0);
  EXPECT_EQ(Get("b.txt"), "a");
  EXPECT_EQ(FileRename("a.txt", "c.txt"), 2);
}

// Temporaries of processes that have ended are leftovers; one of a process
// that runs may be in the middle of its save.
TEST_F(Replacing, LeftoversOfSavesThatNeverEndedAreRemoved) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);  // its process id is free now
  const std::string dead = ".talx1-" + std::to_string(child) + "-a1B2c3";
  const std::string self = ".talx1-" + std::to_string(getpid()) + "-d4E5f6";
  const std::string live = ".talx1-1-g7H8i9";  // the first process runs as long as the machine
  const std::string old_fresh = ".talx1-Xy12Zw", old_stale = ".talx1-Qr34St";
  for (const std::string& n : {dead, self, live, old_fresh, old_stale, std::string(".talx1-notes"),
                               std::string("data.txt")})
    Put(n, "x");
  const auto two_hours_ago = fs::file_time_type::clock::now() - std::chrono::hours(2);
  fs::last_write_time(dir_ + "/" + old_stale, two_hours_ago);
  fs::create_directory(dir_ + "/.talx1-" + std::to_string(child) + "-zzzzzz");  // no file

  EXPECT_EQ(RemoveLeftoverTemporaries(), 3);
  std::vector<std::string> kept = {".talx1-" + std::to_string(child) + "-zzzzzz", live, old_fresh,
                                   ".talx1-notes", "data.txt"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(Listing(), kept);
}

TEST_F(Replacing, ARenameToAFreeNameNeverReplaces) {
  Put("a.txt", "a");
  Put("B.txt", "b");
  EXPECT_EQ(FileRenameToFreeName("a.txt", "b.txt"), 80);  // taken, whatever its case
  fs::create_symlink("nowhere", dir_ + "/c.txt");
  EXPECT_EQ(FileRenameToFreeName("a.txt", "c.txt"), 80);  // a dangling link takes a name too
  EXPECT_EQ(Get("a.txt"), "a");
  EXPECT_EQ(Get("B.txt"), "b");
  EXPECT_EQ(FileRenameToFreeName("A.TXT", "d.txt"), 0);
  EXPECT_EQ(Get("d.txt"), "a");
  EXPECT_FALSE(fs::exists(dir_ + "/a.txt"));
  EXPECT_EQ(FileRenameToFreeName("a.txt", "e.txt"), 2);
}

// Real permissions only mean something to a user other than root (CI runs
// this test again as one: .ci/permissions.sh).
TEST_F(Replacing, RealPermissions) {
  if (geteuid() == 0) GTEST_SKIP() << "root ignores permissions";
  Put("data.txt", "old");
  // Without the write right names can still be looked up and read, but no entry can be added.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_NE(WriteFileReplacing("data.txt", "new"), 0);  // no temporary can be made
  EXPECT_EQ(Get("data.txt"), "old");
  // Without the read right the directory cannot be listed, though its names can still be reached.
  fs::permissions(dir_, fs::perms::owner_write | fs::perms::owner_exec);
  std::vector<FoundFile> found;
  EXPECT_EQ(FindFiles("*.*", kAttrDirectory, found), 5);
}

}  // namespace
}  // namespace platform
