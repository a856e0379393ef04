// Replacing a file through a temporary one beside it, and the disk faults the
// fault hook makes happen: the old file never loses its text.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

TEST_F(Replacing, AFaultLeavesTheOldFileWhole) {
  for (FileFault fault : {FileFault::kWrite, FileFault::kClose, FileFault::kRename}) {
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
  EXPECT_EQ(FileRename("A.TXT", "b.txt"), 0);
  EXPECT_EQ(Get("b.txt"), "a");
  EXPECT_EQ(FileRename("a.txt", "c.txt"), 2);
}

// Real permissions only mean something to a user other than root (CI runs
// this test again as one: .ci/permissions.sh).
TEST_F(Replacing, RealPermissions) {
  if (geteuid() == 0) GTEST_SKIP() << "root ignores permissions";
  Put("data.txt", "old");
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_NE(WriteFileReplacing("data.txt", "new"), 0);  // no temporary can be made
  EXPECT_EQ(Get("data.txt"), "old");
  fs::permissions(dir_, fs::perms::owner_write | fs::perms::owner_exec);
  std::vector<FoundFile> found;
  EXPECT_EQ(FindFiles("*.*", kAttrDirectory, found), 5);
}

}  // namespace
}  // namespace platform
