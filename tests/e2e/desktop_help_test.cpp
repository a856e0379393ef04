// The desktop file, the help viewer, the title screen and Print-Screen
// through the real program, in the edition of this test binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "driver/driver.h"
#include "e2e_util.h"
#include "formula/text.h"
#include "objects/slots.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/window_title.h"
#include "shell/desktop.h"
#include "shell/print_screen.h"
#include "ui/help.h"
#include "ui/messages.h"

namespace {

using M = ui::MsgId;

class Desk : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = e2e::FreshDir("desk"); }
  void TearDown() override {
    d.Stop();
    platform::SetFileFaultHook({});
    shell::SetPrinterSink({});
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
  // The chooser's first entry: a typed name.
  void TypeName(const std::string& name) {
    ASSERT_TRUE(d.Key("Enter"));
    ASSERT_TRUE(d.Type(name));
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
  static std::string Trimmed(M id) {
    std::string s(ui::MsgUtf8(id));
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  std::string Formula(int slot) {
    const objects::GraphObject* o = objects::SlotObject(slot);
    return o ? std::string(o->Formula.Text().View()) : "";
  }
  driver::Driver d;
  std::string dir_;
};

TEST_F(Desk, FiveObjectsSurviveClosingTheWindowAndStartingAgain) {
  Start();
  ASSERT_TRUE(d.Key("Enter"));  // past the title screen
  for (int n = 1; n <= 5; ++n) NewFunction("X+" + std::to_string(n));
  ASSERT_TRUE(d.Stop());  // the window's close button
  EXPECT_EQ(Get("TALX1.DSK").size(), 12u + 5 * 2474u);
  Start();
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(Formula(n), "X+" + std::to_string(n));
  EXPECT_FALSE(objects::SlotObject(1)->Plotted);
}

TEST_F(Desk, SavedUnderANameAndLoadedBack) {
  e2e::WithEmptyDesktop(dir_);
  Start();
  NewFunction("SIN(X)");
  ASSERT_TRUE(d.Key("F2"));  // no name yet: the chooser asks for one
  TypeName("lesson.dsk");
  EXPECT_EQ(Get("lesson.dsk").size(), 12u + 2474u);
  EXPECT_EQ(shell::Desktop().current_name, dir_ + "/lesson.dsk");
  ASSERT_TRUE(d.Key("F8"));
  EXPECT_EQ(objects::SlotObject(1), nullptr);
  // Entries: the name entry, lesson.dsk, talx1.dsk (no parent entry in the
  // directory the program is confined to).
  ASSERT_TRUE(d.Key("F3"));
  ASSERT_TRUE(d.Key("Right"));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(Formula(1), "SIN(X)");
  // F2 now saves under the current name without asking.
  NewFunction("COS(X)");
  ASSERT_TRUE(d.Key("F2"));
  EXPECT_EQ(Get("lesson.dsk").size(), 12u + 2 * 2474u);
}

TEST_F(Desk, AFailedSaveShowsFileErrorAndKeepsTheOldFile) {
  e2e::WithEmptyDesktop(dir_);
  Put("old.dsk", "previous");
  Start();
  NewFunction("X");
  platform::SetFileFaultHook(
      [](platform::FileFault f, const std::string&) { return f == platform::FileFault::kClose; });
  const size_t mark = d.Mark();
  ASSERT_TRUE(d.Key("F2"));
  TypeName("old.dsk");
  EXPECT_TRUE(Drawn(mark, ui::MsgUtf8(M::kFileError)));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(Get("old.dsk"), "previous");
}

TEST_F(Desk, ADamagedDesktopIsRefusedWithTheObjectsIntact) {
  // A good header naming slot 1, but the record is cut short.
  const std::string damaged =
      std::string("\x00\xff\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00", 12) + "cut";
  Put("TALX1.DSK", damaged);
  Put("bad.dsk", damaged);
  const size_t mark = d.Mark();
  Start();
  // At start-up: no title screen, no message box, a line in the hint panel.
  EXPECT_EQ(d.State().find("\"title_screen_calls\":1"), std::string::npos);
  // The name line shows names in lower case.
  EXPECT_TRUE(Drawn(mark, platform::ToUtf8(formula::LowerCaseText(ui::Msg(M::kDesktopNotRead)))));
  NewFunction("X^2");
  const size_t before_load = d.Mark();
  ASSERT_TRUE(d.Key("F3"));  // entries: the name entry, \.., bad.dsk, talx1.dsk
  ASSERT_TRUE(d.Key("Right"));
  ASSERT_TRUE(d.Key("Right"));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_TRUE(Drawn(before_load, ui::MsgUtf8(M::kFileError)));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(Formula(1), "X^2");
  ASSERT_TRUE(d.Stop());
  EXPECT_EQ(Get("TALX1.BAK"), damaged);
  EXPECT_EQ(Get("TALX1.DSK").size(), 12u + 2474u);
}

TEST_F(Desk, HelpTopicsPageAndTheContentsOpensOne) {
  e2e::WithEmptyDesktop(dir_);
  Start();
  ASSERT_TRUE(ui::HelpAvailable());
  EXPECT_EQ(ui::LastHelpTopic(), 46);
  ASSERT_TRUE(d.Key("F1"));  // on the menu bar: topic N - 2
  EXPECT_EQ(ui::HelpRequestLog().shown_topic, 44);
  ASSERT_TRUE(d.Key("F1"));  // no second window inside the first
  EXPECT_EQ(ui::HelpRequestLog().shown_topic, 44);
  EXPECT_EQ(ui::HelpRequestLog().pages, 1);
  ASSERT_TRUE(d.Key("PgDn"));
  EXPECT_EQ(ui::HelpRequestLog().page, 0);
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_EQ(ui::HelpRequestLog().shown_topic, 0);

  // The contents: 45 titles over 15 rows; the last row's middle cell is topic 44.
  const size_t mark = d.Mark();
  ASSERT_TRUE(d.Key("Ctrl-F1"));
  EXPECT_TRUE(ui::HelpRequestLog().contents_open);
  EXPECT_TRUE(Drawn(mark, ui::MsgUtf8(M::kHelpContentsTitle)));
  ASSERT_TRUE(d.Key("Up"));  // wraps to row 14
  ASSERT_TRUE(d.Key("Right"));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(ui::HelpRequestLog().shown_topic, 44);
  // Paging a topic of more than ten lines, by key and by its buttons.
  ASSERT_TRUE(d.Key("Esc"));
  ASSERT_TRUE(d.Key("Enter"));  // pull-down "Object", first item
  ASSERT_TRUE(d.Key("F1"));
  EXPECT_EQ(ui::HelpRequestLog().shown_topic, 1);
  const int pages = ui::HelpRequestLog().pages;
  EXPECT_GE(pages, 2);
  ASSERT_TRUE(d.Key("PgDn"));
  EXPECT_EQ(ui::HelpRequestLog().page, 1);
  ASSERT_TRUE(d.Key("PgUp"));
  ASSERT_TRUE(d.Key("PgUp"));
  EXPECT_EQ(ui::HelpRequestLog().page, 0);
  ASSERT_TRUE(d.Key("Esc"));
  ASSERT_TRUE(d.Key("Esc"));
}

TEST_F(Desk, TitleScreenShowsThePictureOrTheDescription) {
  // The picture is found in the data directory of the build.
  size_t mark = d.Mark();
  Start();
  EXPECT_TRUE(Drawn(mark, ui::MsgUtf8(M::kTitleProgramLine)));
  EXPECT_FALSE(Drawn(mark, Trimmed(M::kTitleDescription1)));
  EXPECT_EQ(d.Pixel(80 + 160, 9 * 14 + 100), 0);  // the picture's x axis
  ASSERT_TRUE(d.Key("Enter"));
  d.Stop();
  // A picture of 256 colours in the current directory comes first and is not used.
  std::filesystem::remove(dir_ + "/TALX1.DSK");
  std::string pcx(128, '\0');
  pcx[0] = 10, pcx[3] = 8, pcx[65] = 1;
  Put("G.PCX", pcx);
  mark = d.Mark();
  Start();
  EXPECT_TRUE(Drawn(mark, Trimmed(M::kTitleDescription1)));
  ASSERT_TRUE(d.Key("Enter"));
}

TEST_F(Desk, PrintScreenSendsTheStreamAndWritesAPngLeavingTheScreen) {
  e2e::WithEmptyDesktop(dir_);
  std::vector<uint8_t> sent;
  shell::SetPrinterSink([&](const std::vector<uint8_t>& b) {
    sent = b;
    return true;
  });
  Start();
  std::vector<int> before;
  for (int y = 0; y < 480; y += 7)
    for (int x = 0; x < 640; x += 7) before.push_back(d.Pixel(x, y));
  ASSERT_TRUE(d.Key("PrintScreen"));
  ASSERT_EQ(sent.size(), 9u + 54u * (3 + 3 * 644 + 9) + 6);
  std::vector<int> after;
  for (int y = 0; y < 480; y += 7)
    for (int x = 0; x < 640; x += 7) after.push_back(d.Pixel(x, y));
  EXPECT_EQ(after, before);
  int pngs = 0, prns = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) {
    pngs += e.path().extension() == ".png";
    prns += e.path().extension() == ".prn";
  }
  EXPECT_EQ(pngs, 1);
  EXPECT_EQ(prns, 0);
  EXPECT_NE(platform::CurrentWindowTitle().find(ui::MsgUtf8(M::kPrintSentToPrinter)),
            std::string::npos);

  // No printer: the stream goes to a file beside the picture.
  shell::SetPrinterSink([](const std::vector<uint8_t>&) { return false; });
  std::filesystem::path png;
  for (const auto& e : std::filesystem::directory_iterator(dir_))
    if (e.path().extension() == ".png") std::filesystem::remove(e.path());
  ASSERT_TRUE(d.Key("PrintScreen"));
  for (const auto& e : std::filesystem::directory_iterator(dir_)) {
    if (e.path().extension() == ".prn") {
      EXPECT_EQ(std::filesystem::file_size(e.path()), sent.size());
    }
    if (e.path().extension() == ".png") png = e.path();
  }
  EXPECT_FALSE(png.empty());
  EXPECT_NE(platform::CurrentWindowTitle().find(ui::MsgUtf8(M::kPrintWrittenToFile)),
            std::string::npos);

  // Presses in quick succession (within one second as a rule) keep every
  // pair of files, and the title names both files of the last one.
  ASSERT_TRUE(d.Key("PrintScreen"));
  ASSERT_TRUE(d.Key("PrintScreen"));
  std::set<std::string> prn_stems, png_stems;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) {
    const std::string stem = e.path().stem().string();
    if (e.path().extension() == ".prn") prn_stems.insert(stem);
    if (e.path().extension() == ".png") png_stems.insert(stem);
  }
  EXPECT_EQ(prn_stems.size(), 3u);
  EXPECT_EQ(png_stems, prn_stems);
  const std::string title = platform::CurrentWindowTitle();
  EXPECT_TRUE(std::any_of(png_stems.begin(), png_stems.end(), [&](const std::string& stem) {
    return title.find("/" + stem + ".prn") != std::string::npos &&
           title.find(std::string(ui::MsgUtf8(M::kPrintPictureSaved)) + stem + ".png") !=
               std::string::npos;
  })) << title;
}

TEST_F(Desk, TheAboutBoxShowsItsCredits) {
  e2e::WithEmptyDesktop(dir_);
  Start();
  const size_t mark = d.Mark();
  ASSERT_TRUE(d.Click(19, 14 + 14 + 18 * 9 + 8));  // the tenth toolbar button
  EXPECT_TRUE(Drawn(mark, ui::MsgUtf8(M::kAboutCredit1)));
  ASSERT_TRUE(d.Key("Esc"));
}

}  // namespace
