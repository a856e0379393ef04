// Confinement to a root directory: every name whose file or entry lies
// outside the root is refused by every operation, whether it gets there by an
// absolute name, "..", a link to a file or a directory, a link that leads
// nowhere yet or a loop; names inside work as before, the root has no parent
// entry, and the readable directories may be read but not changed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// top/root is the root; top/outside and top/data lie beside it.
class Confined : public ::testing::Test {
 protected:
  // The whole tree is built with std::filesystem and plain streams before the root is set, so the
  // entries outside can be made at all. The working directory is changed last, and from then on
  // the relative names in the tests start at the root.
  void SetUp() override {
    char tmpl[] = "/tmp/talx1-root-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    top_ = tmpl;
    root_ = top_ + "/root";
    fs::create_directories(root_ + "/sub");
    fs::create_directories(top_ + "/outside");
    fs::create_directories(top_ + "/data");
    Put(root_ + "/in.txt", "inside");
    Put(top_ + "/outside/out.txt", "outside");
    Put(top_ + "/data/help.txt", "help");
    fs::create_symlink("in.txt", root_ + "/link-in");
    fs::create_directory_symlink("sub", root_ + "/link-sub");
    // A relative link target is read from the directory that holds the link, so this one leads
    // from top/root to top/outside.
    fs::create_directory_symlink("../outside", root_ + "/link-out");
    fs::create_symlink(top_ + "/outside/out.txt", root_ + "/link-out-file");
    // The target does not exist yet: a create that followed this link would make a new file
    // outside the root.
    fs::create_symlink("../outside/new.txt", root_ + "/dangling-out");
    fs::create_symlink("loop", root_ + "/loop");
    // A link in a directory outside that leads back in: its entry is outside.
    fs::create_symlink(root_ + "/in.txt", top_ + "/outside/back-in");
    InitFiles();
    ASSERT_TRUE(SetRootDirectory(root_, {top_ + "/data"}));
    ASSERT_EQ(ChangeDir(root_), 0);
  }
  // The root outlives a single test, so it is cleared here; otherwise the next test would start
  // confined to a directory that is gone.
  void TearDown() override {
    SetRootDirectory("");
    InitFiles();
    fs::remove_all(top_);
  }
  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A snapshot for comparing before and after: each entry gives its path, and a regular file also
  // its bytes, as in ".../root/in.txt inside". The iterator does not enter linked directories and
  // symlink_status does not follow links, so loops and dangling links are listed by path alone.
  // Sorting is needed because the iteration order is unspecified.
  std::vector<std::string> Tree() {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(top_))
      names.push_back(e.path().string() +
                      (fs::is_regular_file(e.symlink_status()) ? " " + Get(e.path()) : ""));
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string top_, root_;
};

TEST_F(Confined, NamesOutsideAreRefusedByEveryOperation) {
  const std::string outside = top_ + "/outside";
  // Each name gets out in its own way. "sub/../../outside/out.txt" climbs from root/sub to root,
  // then to top, then down into outside. "../root2/x" becomes top/root2/x, which begins with the
  // same characters as top/root, so comparing bare string prefixes would let it through.
  const std::vector<std::string> names = {outside + "/out.txt",
                                          "../outside/out.txt",
                                          "sub/../../outside/out.txt",
                                          top_ + "/x",
                                          "link-out/out.txt",
                                          "link-out-file",
                                          "dangling-out",
                                          "loop",
                                          "link-out/new.txt",
                                          outside + "/back-in",
                                          "../root2/x",
                                          ".."};
  const std::vector<std::string> before = Tree();
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    FileHandle h = -1;
    EXPECT_EQ(FileOpen(name, kOpenRead, h), 3);
    EXPECT_EQ(FileOpen(name, kOpenReadWrite, h), 3);
    EXPECT_EQ(FileCreate(name, h), 3);
    EXPECT_EQ(h, -1);
    EXPECT_FALSE(FileExists(name));
    EXPECT_EQ(FileDelete(name), 3);
    EXPECT_EQ(WriteFileReplacing(name, "new"), 3);
    // The outside name is tried as the destination and then as the source. Both must fail, which
    // also keeps in.txt in place for the next round.
    EXPECT_EQ(FileRename("in.txt", name), 3);
    EXPECT_EQ(FileRename(name, "moved.txt"), 3);
    EXPECT_NE(ChangeDir(name), 0);
    std::vector<FoundFile> found;
    // Adding a mask turns the name into the directory part of the search, even where it names a
    // file.
    EXPECT_EQ(FindFiles(name + "/*.*", kAttrDirectory, found), 3);
    TextFile t;
    EXPECT_NE(t.Create(name), 0);
  }
  EXPECT_EQ(CurrentDir(), root_);
  EXPECT_EQ(Tree(), before);  // nothing changed, inside or out
}

TEST_F(Confined, NamesInsideWorkAndTheRootHasNoParent) {
  // The root is reported with its links resolved, so the expected value is made canonical too; the
  // temporary directory may itself be reached through a link.
  EXPECT_EQ(RootDirectory(), fs::canonical(root_).string());
  EXPECT_TRUE(FileExists("IN.TXT"));
  EXPECT_TRUE(FileExists("link-in"));
  EXPECT_EQ(WriteFileReplacing("sub/new.txt", "new"), 0);
  EXPECT_EQ(WriteFileReplacing("link-sub/../new2.txt", "two"), 0);  // the link's "..": root
  EXPECT_EQ(Get(root_ + "/new2.txt"), "two");
  FileHandle h = -1;
  ASSERT_EQ(FileCreate("link-sub/made.txt", h), 0);
  EXPECT_EQ(FileClose(h), 0);
  EXPECT_TRUE(fs::exists(root_ + "/sub/made.txt"));
  EXPECT_EQ(FileRename("sub/made.txt", "made.txt"), 0);
  EXPECT_EQ(FileDelete("made.txt"), 0);

  std::vector<FoundFile> found;
  ASSERT_EQ(FindFiles("*.*", kAttrDirectory, found), 0);
  for (const FoundFile& f : found) EXPECT_NE(f.name, "..");
  EXPECT_TRUE(IsTopDirectory(root_));
  EXPECT_TRUE(IsTopDirectory("/"));
  EXPECT_FALSE(IsTopDirectory(root_ + "/sub"));
  EXPECT_EQ(ChangeDir(".."), 3);
  EXPECT_EQ(CurrentDir(), root_);

  ASSERT_EQ(ChangeDir("link-sub"), 0);
  ASSERT_EQ(FindFiles("*.*", kAttrDirectory, found), 0);
  // One level below the root the parent entry is back, and the ".." that follows leads to root,
  // the parent of the link's target.
  EXPECT_TRUE(
      std::any_of(found.begin(), found.end(), [](const FoundFile& f) { return f.name == ".."; }));
  EXPECT_EQ(ChangeDir(".."), 0);
  EXPECT_EQ(CurrentDir(), root_);
}

TEST_F(Confined, ReadableDirectoriesAreReadOnly) {
  const std::string help = top_ + "/data/help.txt";
  EXPECT_TRUE(FileExists(help));
  TextFile t;
  ASSERT_EQ(t.Open(help), 0);
  char c = 0;
  EXPECT_TRUE(t.ReadChar(c));
  EXPECT_EQ(c, 'h');
  t.Close();
  FileHandle h = -1;
  EXPECT_EQ(FileOpen(help, kOpenWrite, h), 3);
  EXPECT_EQ(WriteFileReplacing(help, "x"), 3);
  EXPECT_EQ(FileDelete(help), 3);
  // The exception covers opening a file for reading by its name; entering the directory or listing
  // it is still refused.
  EXPECT_EQ(ChangeDir(top_ + "/data"), 3);
  std::vector<FoundFile> found;
  EXPECT_EQ(FindFiles(top_ + "/data/*.*", 0, found), 3);
  EXPECT_EQ(Get(help), "help");
}

TEST_F(Confined, ARootReachedThroughALinkAndNoRoot) {
  fs::create_directory_symlink(root_, top_ + "/via");
  // This call replaces the root set in SetUp and passes no readable directories.
  ASSERT_TRUE(SetRootDirectory(top_ + "/via"));
  EXPECT_EQ(ChangeDir(top_ + "/via/sub"), 0);
  EXPECT_TRUE(FileExists("../in.txt"));
  // From root/sub this name reaches top/outside/out.txt, which is on the disk, so false here means
  // refused and not missing.
  EXPECT_FALSE(FileExists("../../outside/out.txt"));

  // A failed call also drops the earlier root, so a caller that needs confinement must check the
  // result.
  EXPECT_FALSE(SetRootDirectory(top_ + "/missing"));  // no directory: nothing confined
  EXPECT_EQ(RootDirectory(), "");
  EXPECT_TRUE(FileExists(top_ + "/outside/out.txt"));
  EXPECT_FALSE(IsTopDirectory(root_));
}

}  // namespace
}  // namespace platform
