// The DOS file services over POSIX: names without regard to case, the
// module's own current directory, directory search, handles and text files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../odd_files.h"
#include "platform/files.h"
#include "shell/program.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Exercises the file services on a real directory: name lookup, the current directory, searches by
// mask, handles, error codes and buffered text files. SetUp creates a directory under /tmp and
// makes it the module's current one, while the process itself stays where it was. Put and Get go
// round the module through the standard library, so what the module reads or writes is compared
// with what is really on disk. The calls return 0 for success or an error number, which the tests
// check exactly. Open handles and the current directory are shared by the whole module, and
// InitFiles resets them between tests.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/talx1-files-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    InitFiles();
    // Must be read between InitFiles and ChangeDir: at this point it is still the start directory,
    // which the tests later compare with the process's own.
    process_dir_ = CurrentDir();
    ASSERT_EQ(ChangeDir(dir_), 0);
  }
  void TearDown() override {
    InitFiles();  // closes what a test left open
    fs::remove_all(dir_);
  }
  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::vector<std::string> Names(const std::vector<FoundFile>& found) {
    std::vector<std::string> names;
    for (const FoundFile& f : found) names.push_back(f.name);
    return names;
  }
  std::string dir_, process_dir_;
};

TEST_F(Files, NamesAreFoundWhateverTheirCase) {
  fs::create_directory(dir_ + "/sub");
  Put("talx1.dsk", "old");
  Put("sub/data.sta", "1 2 3");
  EXPECT_TRUE(FileExists("TALX1.DSK"));
  EXPECT_TRUE(FileExists("SUB/DATA.STA"));
  EXPECT_FALSE(FileExists("sub"));  // a directory is no file

  FileHandle h = -1;
  ASSERT_EQ(FileOpen("Sub/Data.Sta", kOpenRead, h), 0);
  char buf[8] = {};
  size_t got = 0;
  EXPECT_EQ(FileRead(h, buf, sizeof buf, got), 0);
  EXPECT_EQ(std::string(buf, got), "1 2 3");
  EXPECT_EQ(FileClose(h), 0);

  // Creating a file that exists in another case writes that file.
  ASSERT_EQ(FileCreate("TALX1.DSK", h), 0);
  size_t written = 0;
  EXPECT_EQ(FileWrite(h, "new!", 4, written), 0);
  EXPECT_EQ(FileClose(h), 0);
  EXPECT_EQ(Get("talx1.dsk"), "new!");
  EXPECT_FALSE(fs::exists(dir_ + "/TALX1.DSK"));

  EXPECT_EQ(FileDelete("TALX1.DSK"), 0);
  EXPECT_FALSE(fs::exists(dir_ + "/talx1.dsk"));
  // The second delete gives 2, file not found, which shows that the first one removed the file
  // found under its other case.
  EXPECT_EQ(FileDelete("TALX1.DSK"), 2);
}

TEST_F(Files, OwnCurrentDirectoryResolvesRelativeNames) {
  fs::create_directory(dir_ + "/Data");
  Put("Data/x.apr", "x");
  EXPECT_EQ(CurrentDir(), dir_);
  ASSERT_EQ(ChangeDir("DATA"), 0);
  EXPECT_EQ(CurrentDir(), dir_ + "/Data");  // the name as on disk
  EXPECT_TRUE(FileExists("x.apr"));
  EXPECT_EQ(fs::current_path().string(), process_dir_);  // the process's is untouched

  EXPECT_EQ(ChangeDir("missing"), 3);
  EXPECT_EQ(ChangeDir(""), 3);
  EXPECT_EQ(ChangeDir("x.apr"), 3);  // a file is no directory
  // None of the three failed changes above has moved the current directory.
  EXPECT_EQ(CurrentDir(), dir_ + "/Data");
  ASSERT_EQ(ChangeDir(".."), 0);
  EXPECT_EQ(CurrentDir(), dir_);

  // A new start directory is only taken up by the next InitFiles, hence the pair of calls each
  // time.
  SetStartDirectory(dir_ + "/Data");  // a start-up elsewhere than the process's directory
  InitFiles();
  EXPECT_EQ(CurrentDir(), dir_ + "/Data");
  SetStartDirectory("");
  InitFiles();
  EXPECT_EQ(CurrentDir(), process_dir_);
  ASSERT_EQ(ChangeDir(dir_), 0);

  // Nothing named a or b exists here, so the path is worked out from its text: the single point is
  // dropped and the double one takes back b. At the root there is nothing left to take back.
  EXPECT_EQ(FullPath("a/./b/../c.sta"), dir_ + "/a/c.sta");
  EXPECT_EQ(FullPath("/../../etc"), "/etc");
  EXPECT_EQ(FullPath("/"), "/");
}

TEST_F(Files, FindFilesByMaskAndAttributes) {
  for (const char* name : {"a.sta", "B.STA", "c.apr", "noext", ".hidden"}) Put(name, "12345");
  fs::create_directory(dir_ + "/sub");
  Put("ro.lom", "r");
  chmod((dir_ + "/ro.lom").c_str(), 0444);

  std::vector<FoundFile> found;
  ASSERT_EQ(FindFiles("*.STA", 0, found), 0);
  // The result comes sorted by bytes, so the capital B stands before the small a whatever order
  // the disk gives.
  EXPECT_EQ(Names(found), (std::vector<std::string>{"B.STA", "a.sta"}));
  EXPECT_EQ(found[0].size, 5);

  ASSERT_EQ(FindFiles("*.*", 0, found), 0);  // everything, names without a point too
  EXPECT_EQ(Names(found), (std::vector<std::string>{"B.STA", "a.sta", "c.apr", "noext", "ro.lom"}));
  // The indexes follow the sorted list above: 4 is ro.lom with its mode 0444, 0 is the writable
  // B.STA.
  EXPECT_EQ(found[4].attr & kAttrReadOnly, kAttrReadOnly);
  EXPECT_EQ(found[0].attr & kAttrReadOnly, 0);

  // The attribute adds directories to the ordinary files and does not select them alone; the
  // parent entry comes with them.
  ASSERT_EQ(FindFiles("*.*", kAttrDirectory, found), 0);
  EXPECT_EQ(Names(found),
            (std::vector<std::string>{"..", "B.STA", "a.sta", "c.apr", "noext", "ro.lom", "sub"}));
  EXPECT_EQ(found[0].attr, kAttrDirectory);
  EXPECT_EQ(found[6].attr, kAttrDirectory);

  ASSERT_EQ(FindFiles("*", kAttrHidden, found), 0);
  // The five visible files and .hidden make 6; sub stays out because directories were not asked
  // for.
  EXPECT_EQ(Names(found).size(), 6u);  // .hidden as well

  ASSERT_EQ(FindFiles("?.APR", 0, found), 0);
  EXPECT_EQ(Names(found), (std::vector<std::string>{"c.apr"}));
  // The mask has a point and the name has none: an empty extension matches the star.
  ASSERT_EQ(FindFiles("NOEXT.*", 0, found), 0);
  EXPECT_EQ(Names(found), (std::vector<std::string>{"noext"}));

  // The directory part of a mask is matched without regard to case too; the empty sub holds just
  // its parent entry.
  ASSERT_EQ(FindFiles(dir_ + "/SUB/*.*", kAttrDirectory, found), 0);
  EXPECT_EQ(Names(found), (std::vector<std::string>{".."}));
  ASSERT_EQ(FindFiles("/*", kAttrDirectory, found), 0);
  for (const FoundFile& f : found) EXPECT_NE(f.name, "..") << "no parent at the root";

  // A missing directory is error 3, while a mask that matches nothing is a success with an empty
  // list. The list is emptied in both cases, so no names of an earlier search remain.
  EXPECT_EQ(FindFiles("nodir/*.*", 0, found), 3);
  EXPECT_TRUE(found.empty());
  EXPECT_EQ(FindFiles("*.xyz", 0, found), 0);
  EXPECT_TRUE(found.empty());
}

TEST_F(Files, ErrorCodesAndBadHandles) {
  fs::create_directory(dir_ + "/sub");
  // Starts with a value that is not -1, so the check below proves that a failed open overwrites
  // the handle.
  FileHandle h = 123;
  EXPECT_EQ(FileOpen("missing.txt", kOpenRead, h), 2);
  EXPECT_EQ(h, -1);
  EXPECT_EQ(FileOpen("nodir/x.txt", kOpenRead, h), 3);
  EXPECT_EQ(FileCreate("nodir/x.txt", h), 3);
  EXPECT_EQ(FileOpen("sub", kOpenRead, h), 5);
  EXPECT_EQ(FileOpen("", kOpenRead, h), 2);
  EXPECT_EQ(FileDelete("sub"), 5);

  char buf[4];
  size_t n = 0;
  // No handle is open here, so each value must be refused: a negative one, small ones, both sides
  // of 32 and one far beyond. FileSize returns a size and not an error number, so it reports the
  // bad handle as -1.
  for (FileHandle bad : {-1, 0, 5, 31, 32, 1000000}) {
    EXPECT_EQ(FileRead(bad, buf, 4, n), 6) << bad;
    EXPECT_EQ(FileWrite(bad, buf, 4, n), 6) << bad;
    EXPECT_EQ(FileSeek(bad, 0), 6) << bad;
    EXPECT_EQ(FileSize(bad), -1) << bad;
    EXPECT_EQ(FileClose(bad), 6) << bad;
  }
  Put("r.txt", "abc");
  ASSERT_EQ(FileOpen("r.txt", kOpenRead, h), 0);
  EXPECT_EQ(FileWrite(h, "x", 1, n), 5);  // read-only handle
  EXPECT_EQ(FileClose(h), 0);
  EXPECT_EQ(FileClose(h), 6);  // closed twice

  // Opens the same file until the module refuses. If it never did, the limit of 100 would end the
  // loop with error still 0, and the check for 4 would fail.
  std::vector<FileHandle> open;
  int error = 0;
  while (open.size() < 100 && (error = FileOpen("r.txt", kOpenRead, h)) == 0) open.push_back(h);
  EXPECT_EQ(error, 4);  // the handle table is full
  EXPECT_GE(open.size(), 15u);
  for (FileHandle o : open) EXPECT_EQ(FileClose(o), 0);
}

TEST_F(Files, ReadWriteSeekAndSize) {
  FileHandle h = -1;
  ASSERT_EQ(FileCreate("rec.bin", h), 0);
  size_t n = 0;
  EXPECT_EQ(FileWrite(h, "0123456789", 10, n), 0);
  EXPECT_EQ(n, 10u);
  EXPECT_EQ(FileSize(h), 10);
  // The write left the position at 10; from 4 the read asks for 16 bytes and gets the remaining 6.
  EXPECT_EQ(FileSeek(h, 4), 0);
  char buf[16] = {};
  EXPECT_EQ(FileRead(h, buf, 16, n), 0);  // a short read at the end is no error
  EXPECT_EQ(std::string(buf, n), "456789");
  EXPECT_EQ(FileRead(h, buf, 16, n), 0);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(FileSeek(h, -1), 25);
  EXPECT_EQ(FileClose(h), 0);
  ASSERT_EQ(FileCreate("REC.BIN", h), 0);  // truncates
  EXPECT_EQ(FileSize(h), 0);
  EXPECT_EQ(FileClose(h), 0);
}

TEST_F(Files, TextFileReadsToTheLastCharacter) {
  // Longer than the buffer, no line break at the end, ends in a digit.
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "1.5 ;";
  text += "\r\n  7";
  Put("data.sta", text);

  TextFile f;
  for (bool bytes : {false, true}) {  // the file, and its bytes as OpenBytes reads them
    SCOPED_TRACE(bytes);
    if (bytes)
      f.OpenBytes(text);
    else
      ASSERT_EQ(f.Open("DATA.STA"), 0);
    EXPECT_TRUE(f.IsOpen());
    std::string read;
    char c = 0, peeked = 0;
    while (!f.Eof()) {
      ASSERT_TRUE(f.PeekChar(peeked));
      ASSERT_TRUE(f.ReadChar(c));
      EXPECT_EQ(c, peeked);
      read += c;
    }
    EXPECT_EQ(read, text);
    EXPECT_FALSE(f.ReadChar(c));
    EXPECT_FALSE(f.PeekChar(c));
    EXPECT_EQ(f.LastError(), 0);  // the end is no error
    f.Close();
    EXPECT_FALSE(f.IsOpen());
    EXPECT_FALSE(f.ReadChar(c));
    EXPECT_EQ(f.LastError(), 6);
  }

  Put("empty.sta", "");
  ASSERT_EQ(f.Open("empty.sta"), 0);
  EXPECT_TRUE(f.Eof());
  EXPECT_EQ(f.Open("missing.sta"), 2);
  EXPECT_FALSE(f.IsOpen());
}

TEST_F(Files, TextFileWritesThroughItsBuffer) {
  std::string text(10000, 'x');
  text += "end";
  {
    TextFile f;
    ASSERT_EQ(f.Create("OUT.LOM"), 0);
    // The 10003 characters go out as 5000 and then 5003, so a part lost or repeated where they
    // join would change the file.
    EXPECT_EQ(f.Write(text.substr(0, 5000)), 0);
    EXPECT_EQ(f.Write(text.substr(5000)), 0);
    char c;
    EXPECT_FALSE(f.ReadChar(c));  // not open for reading
  }                               // the destructor closes and flushes
  EXPECT_EQ(Get("OUT.LOM"), text);
  TextFile g;
  EXPECT_EQ(g.Write("x"), 6);
}

// A FIFO would block the open until a writer came, a device would read for
// ever: neither exists as a file, and neither is opened, to read or to write.
TEST_F(Files, OnlyARegularFileExistsAndOpens) {
  Put("real.sta", "1");
  fs::create_symlink(dir_ + "/real.sta", dir_ + "/link.sta");
  EXPECT_TRUE(FileExists("real.sta"));
  EXPECT_TRUE(FileExists("LINK.STA"));
  TextFile text;
  ASSERT_EQ(text.Open("link.sta"), 0);
  char c = 0;
  EXPECT_TRUE(text.ReadChar(c));
  EXPECT_EQ(c, '1');
  text.Close();

  for (testutil::OddFile kind : testutil::AllOddFiles()) {
    const std::string name = testutil::OddFileName(kind);
    SCOPED_TRACE(name);
    if (!testutil::MakeOddFile(dir_, name, kind)) continue;  // a device needs root
    const testutil::Standing before = testutil::StandingAt(dir_ + "/" + name);
    EXPECT_FALSE(FileExists(name));
    EXPECT_TRUE(NameTaken(name));
    FileHandle h = -1;
    EXPECT_EQ(FileOpen(name, kOpenRead, h), 5);
    EXPECT_EQ(FileOpen(name, kOpenReadWrite, h), 5);
    EXPECT_EQ(FileCreate(name, h), 5);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(text.Open(name), 5);
    EXPECT_FALSE(text.IsOpen());
    EXPECT_EQ(testutil::StandingAt(dir_ + "/" + name), before);
  }
  EXPECT_FALSE(NameTaken("missing.sta"));
}

// More than any reader of data files can use is refused as a file that
// cannot be read (the file is sparse: it takes no room on the disk).
TEST_F(Files, ATextFileLongerThanItsLimitIsRefused) {
  for (int64_t size : {kTextFileLimit, kTextFileLimit + 1}) {
    SCOPED_TRACE(size);
    Put("big.sta", "");
    fs::resize_file(dir_ + "/big.sta", static_cast<uintmax_t>(size));
    TextFile f;
    EXPECT_EQ(f.Open("big.sta"), size > kTextFileLimit ? 5 : 0);
    EXPECT_EQ(f.IsOpen(), size <= kTextFileLimit);
  }
}

// A current directory deeper than PATH_MAX cannot be named: the module keeps
// no other directory in its place, and the program refuses to start.
TEST_F(Files, AnUnnameableDirectoryIsNeverReplacedByAnother) {
  // Keeps the way back as a descriptor, since the test is about to move the process itself, which
  // the other tests leave alone.
  const int back = open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(back, 0);
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  const std::string part(200, 'd');
  int depth = 0;
  for (; depth < 30; ++depth) {  // 30 x 201 bytes > PATH_MAX
    // Each step uses a short relative name, so mkdir and chdir stay within the limit that the full
    // path of about 6030 bytes breaks.
    ASSERT_EQ(mkdir(part.c_str(), 0700), 0);
    ASSERT_EQ(chdir(part.c_str()), 0);
  }
  SetStartDirectory("");
  EXPECT_FALSE(InitFiles());
  EXPECT_EQ(CurrentDir(), "");
  FileHandle h = -1;
  EXPECT_EQ(FileCreate("TALX1.DSK", h), 3);
  EXPECT_EQ(FileOpen("TALX1.DSK", kOpenRead, h), 3);
  EXPECT_FALSE(FileExists("TALX1.DSK"));
  EXPECT_EQ(FileDelete("x"), 3);
  std::vector<FoundFile> found;
  EXPECT_EQ(FindFiles("*.*", 0, found), 3);
  EXPECT_EQ(FullPath("x.sta"), "");
  EXPECT_EQ(FullPath("/tmp/x.sta"), "/tmp/x.sta");  // absolute names still work
  EXPECT_EQ(ChangeDir(".."), 3);
  // A relative change has nothing to start from and fails, but an absolute one gives the module a
  // directory again.
  EXPECT_EQ(ChangeDir(dir_), 0);
  EXPECT_EQ(CurrentDir(), dir_);

  // The module has a directory again, but the process still stands in the deep one, so the start
  // must fail.
  EXPECT_EQ(shell::RunProgram({}), 1);  // refuses before anything is read or written
  EXPECT_FALSE(fs::exists(part + "/TALX1.DSK"));

  // Later tests need a process directory that can be named; the InitFiles below confirms it.
  ASSERT_EQ(fchdir(back), 0);
  close(back);
  EXPECT_TRUE(InitFiles());
}

TEST(FilesTime, TimeOfDayIsInRange) {
  const TimeOfDay t = GetTimeOfDay();
  EXPECT_GE(t.hour, 0);
  EXPECT_LT(t.hour, 24);
  EXPECT_LT(t.minute, 60);
  // Second 60 is allowed for a leap second.
  EXPECT_LT(t.second, 61);
  EXPECT_GE(t.hundredths, 0);
  EXPECT_LT(t.hundredths, 100);
  EXPECT_FALSE(ProgramDir().empty());
}

}  // namespace
}  // namespace platform
