// The desktop file around the end of the program, through the real program:
// the save at the end while the window is open (and what a failed one
// leaves), leftovers of killed saves, the name line kept by the scale
// commands, and the state dump of a name that is not UTF-8.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "driver/driver.h"
#include "e2e_util.h"
#include "objects/slots.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "shell/desktop.h"
#include "shell/print_screen.h"
#include "ui/messages.h"

namespace {

using M = ui::MsgId;

class DeskEnd : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = e2e::FreshDir("deskend"); }
  void TearDown() override {
    d.Stop();
    platform::SetFileFaultHook({});
    std::filesystem::remove_all(dir_);
  }
  void Start() { ASSERT_TRUE(d.Start(e2e::Options({"VGA"}, dir_))); }
  void NewFunction(const std::string& y) {
    ASSERT_TRUE(d.Key("F4"));
    ASSERT_TRUE(d.Type(y));
    ASSERT_TRUE(d.Key("Enter"));
    ASSERT_TRUE(d.Key("Enter"));
    ASSERT_TRUE(d.Key("Enter"));
  }
  std::string Get(const std::string& name) {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
  }
  bool Drawn(size_t mark, std::string_view utf8) {
    for (const auto& t : d.TextsSince(mark))
      if (t.text.find(utf8) != std::string::npos) return true;
    return false;
  }
  std::string Formula(int slot) {
    const objects::GraphObject* o = objects::SlotObject(slot);
    return o ? std::string(o->Formula.Text().View()) : "";
  }
  // The texts drawn since the mark that end with the tail.
  std::vector<std::string> EndingWith(size_t mark, const std::string& tail) {
    std::vector<std::string> found;
    for (const auto& t : d.TextsSince(mark))
      if (t.text.size() >= tail.size() &&
          t.text.compare(t.text.size() - tail.size(), tail.size(), tail) == 0)
        found.push_back(t.text);
    return found;
  }
  driver::Driver d;
  std::string dir_;
};

// The scale commands show the kept desktop name again; a name longer than a
// string holds in place was read after it had been freed (a sanitizer report,
// or allocator bytes in the name line).
TEST_F(DeskEnd, TheScaleCommandsShowTheLongNameTheSaveLeft) {
  e2e::WithEmptyDesktop(dir_);
  Start();
  size_t mark = d.Mark();
  ASSERT_TRUE(d.Key("F2"));  // no name yet: the chooser's first entry takes one
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Type("PI"));
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_GT(shell::Desktop().current_name.size(), 15u);
  const std::vector<std::string> shown = EndingWith(mark, "pi");  // cut in front when long
  ASSERT_EQ(shown.size(), 1u);
  for (const std::vector<std::string>& keys :
       {std::vector<std::string>{"Alt-A"}, std::vector<std::string>{"Alt-U", "Esc"}}) {
    mark = d.Mark();
    for (const std::string& k : keys) ASSERT_TRUE(d.Key(k));
    EXPECT_EQ(EndingWith(mark, "pi"), shown) << keys[0];
  }
}

// The end saves the desktop while the window is open. A failed save keeps
// the program on the menu bar with its objects, which "Save as" writes
// elsewhere; the second request ends without saving, with one line on
// standard error and exit code 1.
TEST_F(DeskEnd, AFailedSaveAtTheEndKeepsTheProgramOpen) {
  e2e::WithEmptyDesktop(dir_);
  Start();
  NewFunction("X^2");
  const std::string desktop = dir_ + "/TALX1.DSK";
  platform::SetFileFaultHook([desktop](platform::FileFault f, const std::string& path) {
    return f == platform::FileFault::kRename && path == desktop;
  });
  size_t mark = d.Mark();
  e2e::ChooseMenu(d, 6, 2);  // "Exit"
  EXPECT_FALSE(d.Finished());
  EXPECT_TRUE(Drawn(mark, ui::MsgUtf8(M::kFileError)));
  EXPECT_TRUE(Drawn(mark, "TALX1.DSK"));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(Formula(1), "X^2");
  EXPECT_EQ(Get("TALX1.DSK").size(), 12u);

  e2e::ChooseMenu(d, 0, 5);  // "Save as"
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Type("kept.dsk"));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(Get("kept.dsk").size(), 12u + 2474u);

  platform::SetFileFaultHook({});  // the second request does not try again
  testing::internal::CaptureStderr();
  ASSERT_TRUE(d.Close());  // the window's close button
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(d.Finished());
  EXPECT_EQ(d.ExitCode(), 1);
  EXPECT_EQ(said, platform::ToUtf8(ui::Msg(M::kEndNotSaved)) + desktop + "\n");
  EXPECT_EQ(Get("TALX1.DSK").size(), 12u);
}

// A TALX1.DSK that is a directory is never replaced: the close button shows
// the error, and the driver's stop (as the replay tool's end) asks twice.
TEST_F(DeskEnd, ADirectoryNamedTalx1DskStaysAndTheStopAsksTwice) {
  std::filesystem::create_directory(dir_ + "/TALX1.DSK");
  Start();
  ASSERT_TRUE(d.Key("Enter"));  // past the title screen: there is no desktop file
  NewFunction("X");
  const size_t mark = d.Mark();
  ASSERT_TRUE(d.Close());
  EXPECT_FALSE(d.Finished());
  EXPECT_TRUE(Drawn(mark, ui::MsgUtf8(M::kFileError)));
  testing::internal::CaptureStderr();
  ASSERT_TRUE(d.Stop());
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(d.ExitCode(), 1);
  EXPECT_TRUE(std::filesystem::is_directory(dir_ + "/TALX1.DSK"));
}

// A typed name of a FIFO: "Save as" refuses it with the file error, "Load"
// does not wait for a writer that never comes; the FIFO stays a FIFO.
TEST_F(DeskEnd, AFifoIsNeitherSavedOverNorWaitedFor) {
  e2e::WithEmptyDesktop(dir_);
  const std::string fifo = dir_ + "/pipe.dsk";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  Start();
  NewFunction("X");
  const size_t mark = d.Mark();
  e2e::ChooseMenu(d, 0, 5);  // "Save as"
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Type("pipe.dsk"));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_TRUE(Drawn(mark, ui::MsgUtf8(M::kFileError)));
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Key("F3"));
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Type("pipe.dsk"));
  ASSERT_TRUE(d.Key("Enter"));  // returns: the program waits on the menu bar again
  EXPECT_EQ(Formula(1), "X");
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

// Print-Screen's picture goes only to a regular file or a new name: FIFOs
// that take its names for the next seconds are neither waited for nor
// written, and the stream still goes to its file.
TEST_F(DeskEnd, PrintScreenNeverWritesItsPictureIntoAFifo) {
  e2e::WithEmptyDesktop(dir_);
  shell::SetPrinterSink([](const std::vector<uint8_t>&) { return false; });
  Start();
  const std::time_t now = std::time(nullptr);
  for (int s = 0; s < 30; ++s) {
    const std::time_t at = now + s;
    std::tm t{};
    localtime_r(&at, &t);
    const std::string base = shell::PrintScreenBaseName(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                                                        t.tm_hour, t.tm_min, t.tm_sec, 1);
    ASSERT_EQ(mkfifo((dir_ + "/" + base + ".png").c_str(), 0644), 0);
  }
  ASSERT_TRUE(d.Key("PrintScreen"));  // returns: nothing waits for a reader
  int fifos = 0, prns = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) {
    fifos += e.is_fifo();
    prns += e.path().extension() == ".prn";
  }
  EXPECT_EQ(fifos, 30);
  EXPECT_EQ(prns, 1);
  shell::SetPrinterSink({});
}

// A good end: saved, exit code 0, nothing said.
TEST_F(DeskEnd, ASavedEndSaysNothing) {
  e2e::WithEmptyDesktop(dir_);
  Start();
  NewFunction("X");
  testing::internal::CaptureStderr();
  ASSERT_TRUE(d.Close());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(d.Finished());
  EXPECT_EQ(d.ExitCode(), 0);
  EXPECT_EQ(Get("TALX1.DSK").size(), 12u + 2474u);
}

// The start removes what killed saves left, and not the temporary of a copy
// of the program that runs.
TEST_F(DeskEnd, TheStartRemovesLeftoversOfKilledSaves) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const std::string dead = ".talx1-" + std::to_string(child) + "-Ab12Cd";
  const std::string live = ".talx1-1-Ef34Gh";  // the first process runs as long as the machine
  e2e::WithEmptyDesktop(dir_);
  Put(dead, "half a desktop");
  Put(live, "being saved");
  Start();
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/" + dead));
  EXPECT_EQ(Get(live), "being saved");
}

// A name on disk may hold any bytes: the dump escapes what is not UTF-8 and
// stays valid JSON.
TEST_F(DeskEnd, TheStateDumpEscapesANameThatIsNotUtf8) {
  Put("\xff\xfe.dsk", std::string("\x00\xff\0\0\0\0\0\0\0\0\0\0", 12));
  Start();
  ASSERT_TRUE(d.Key("Enter"));  // past the title screen
  ASSERT_TRUE(d.Key("F3"));     // entries: the name entry, this one ("??.dsk"), \..
  ASSERT_TRUE(d.Key("Right"));
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_EQ(shell::Desktop().current_name, dir_ + "/\xff\xfe.dsk");
  const std::string state = d.State();
  EXPECT_NE(state.find("\"current_name\":\"" + dir_ + "/\\u00ff\\u00fe.dsk\""), std::string::npos);
  EXPECT_EQ(state.find('\xff'), std::string::npos);
}

}  // namespace
