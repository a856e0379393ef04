// The file chooser over a real directory, driven through the headless
// driver: pages, directories, typed names, case, long and unshowable names,
// and directories that cannot be read.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files_fixture.h"
#include "platform/codepage.h"
#include "ui/file_chooser.h"
#include "ui/framed_window.h"
#include "ui/input.h"

namespace {

using uitest::Drawn;
using uitest::Step;
using uitest::Utf8;

namespace fs = std::filesystem;

// StartChooser runs ChooseFile in a fresh directory and, once it returns, records the chosen name,
// the current directory and the input settings. While the chooser waits for input, Shown() and
// Field() read its page from the state dump, so the tests alternate steps with checks of the
// listing. Entries fill three columns row by row, starting with the title entry for typing a name;
// arrow steps and CellClick rely on that layout. A test that runs several choosers stops the
// driver before starting the next. The constant is the height of a text cell.
constexpr int kH = 14;
// Screen point inside list cell (column, row) on the VGA screen.
std::string CellClick(int column, int row) {
  // Columns are 104 pixels apart from x = 92, and the rows begin one cell below y = 182. Adding 50
  // and 7 aims near the middle: cell (0, 1) gives the point (142, 217).
  return "click:" + std::to_string(92 + 104 * column + 50) + "," +
         std::to_string(182 + kH + kH * row + 7);
}

class FileChooser : public uitest::InFreshDir {
 protected:
  bool StartChooser(const std::string& start = "") {
    start_ = start;
    return Run([this] {
      // An empty start leaves the program in the fresh directory that Run made current.
      if (!start_.empty()) platform::ChangeDir(start_);
      ui::ChooseFile(name_, ui::Msg(ui::MsgId::kChooserNameEntry));
      // Directory and settings are read inside the program, right after the chooser returns, to
      // catch what it leaves to its caller.
      after_dir_ = platform::CurrentDir();
      after_ = ui::SaveInputSettings();
    });
  }
  // The texts of the page shown, from the state dump (in UTF-8).
  std::vector<std::string> Shown() {
    const std::string s = d.State();
    size_t at = s.find("\"file_chooser\":");
    // The search begins at the chooser's own section, so an earlier field of the same name is not
    // taken. If the section is absent, the position stays npos and the list comes back empty.
    at = s.find("\"shown\":[", at);
    std::vector<std::string> texts;
    if (at == std::string::npos) return texts;
    at += 9;
    while (at < s.size() && s[at] == '"') {
      size_t end = at + 1;
      std::string t;
      while (end < s.size() && s[end] != '"') {
        // The dump escapes backslashes, so the escape is skipped and the character after it kept;
        // the parent entry then reads as a backslash and two dots.
        if (s[end] == '\\') ++end;
        t += s[end++];
      }
      texts.push_back(t);
      at = end + 1;
      if (at < s.size() && s[at] == ',') ++at;
    }
    return texts;
  }
  int Field(const std::string& field) {
    const std::string s = d.State();
    // The closing quote and colon are part of the search, so "page" does not match "pages". The 3
    // skips the two quotes and the colon, and stoi stops at the first character after the number.
    const size_t at = s.find("\"" + field + "\":", s.find("\"file_chooser\":"));
    return at == std::string::npos ? -1 : std::stoi(s.substr(at + field.size() + 3));
  }
  void Files(int n) {
    // Numbering from 100 keeps three digits in each name, so text order is also numeric order.
    for (int i = 0; i < n; ++i) Put("f" + std::to_string(100 + i) + ".txt");
  }
  // The name starts as "unset" so that an empty result shows the chooser cleared it.
  std::string start_, name_ = "unset", after_dir_;
  ui::InputSettings after_;
};

// The frame's buttons on the VGA screen.
const char* const kNextClick = "click:402,356";
const char* const kPreviousClick = "click:422,356";
const char* const kCloseClick = "click:90,356";

// These rectangles are what the three click constants aim at: x = 402 lies in 393..411, 422 in
// 413..431 and 90 in 81..99, with y = 356 inside 350..363.
TEST_F(FileChooser, TheFramesButtons) {
  ui::FramedWindow frame;
  ASSERT_TRUE(Run([&frame] { frame = ui::FramedWindowPlace(); }));
  ASSERT_TRUE(d.Finished());
  EXPECT_EQ(frame.next_button, (ui::Rect{393, 350, 411, 363}));
  EXPECT_EQ(frame.previous_button, (ui::Rect{413, 350, 431, 363}));
  EXPECT_EQ(frame.close_button, (ui::Rect{81, 350, 99, 363}));
}

// A page holds 30 entries, and the title and parent entries count among them. 44 files make 46
// entries, pages of 30 and 16; 28 files fill exactly one page, so PgDn has nowhere to go. Paging
// past either end stays on the same page.
TEST_F(FileChooser, Pages) {
  const std::string next = kNextClick, previous = kPreviousClick;
  struct Case {
    int files;  // the parent entry comes on top of these
    std::vector<std::pair<std::string, std::pair<int, int>>> steps;  // step, (page, shown)
  } cases[] = {
      {44,
       {{"PgDn", {1, 16}},
        {"PgDn", {1, 16}},
        {"PgUp", {0, 30}},
        {"PgUp", {0, 30}},
        {next, {1, 16}},
        {previous, {0, 30}}}},
      {28, {{"PgDn", {0, 30}}, {next, {0, 30}}}},
      {0, {{"PgDn", {0, 2}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files);
    // The directory is emptied for each case, or the files of the one before would be counted too.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Files(c.files);
    ASSERT_TRUE(StartChooser());
    std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), static_cast<size_t>(std::min(30, c.files + 2)));
    EXPECT_EQ(shown[0], Utf8(ui::MsgId::kChooserNameEntry));
    EXPECT_EQ(shown[1], "\\..");
    for (const auto& [step, want] : c.steps) {
      SCOPED_TRACE(step);
      ASSERT_TRUE(Step(d, step));
      EXPECT_EQ(Field("page"), want.first);
      EXPECT_EQ(Shown().size(), static_cast<size_t>(want.second));
    }
    if (c.files == 44) {
      ASSERT_TRUE(d.Key("PgDn"));
      // The last of 44 files is number 100 + 43.
      EXPECT_EQ(Shown().back(), "f143.txt");
    }
    ASSERT_TRUE(d.Key("Esc"));
    ASSERT_TRUE(d.Finished());
    EXPECT_EQ(name_, "");
    d.Stop();
  }
}

TEST_F(FileChooser, DirectoriesAndTheParentEntry) {
  fs::create_directory(dir_ + "/MixedCase");
  Put("MixedCase/inner.txt", "x");
  Put("1.txt");
  Put("b.txt");
  ASSERT_TRUE(StartChooser());
  // Plain order of the shown texts: a digit comes before the backslash.
  EXPECT_EQ(Shown(), (std::vector<std::string>{Utf8(ui::MsgId::kChooserNameEntry), "1.txt", "\\..",
                                               "\\MIXEDCASE", "b.txt"}));
  ASSERT_TRUE(d.Key("Down"));  // the fourth entry: row 1, column 0
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{Utf8(ui::MsgId::kChooserNameEntry), "\\..", "inner.txt"}));
  // After a change of directory the cursor is back on the title entry, so one Right reaches the
  // parent entry at index 1.
  ASSERT_TRUE(d.Key("Right"));
  ASSERT_TRUE(d.Key("Enter"));  // up again
  EXPECT_EQ(Shown().size(), 5u);
  ASSERT_TRUE(d.Key("Down"));
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Key("Esc"));
  ASSERT_TRUE(d.Finished());
  EXPECT_EQ(name_, "");
  EXPECT_EQ(after_dir_, dir_ + "/MixedCase");  // the directory stays changed
}

TEST_F(FileChooser, TheRootHasNoParentEntry) {
  ASSERT_TRUE(StartChooser("/"));
  // The contents of the root differ between machines, so the test checks each page for the parent
  // entry and nothing else. The last PgDn simply stays on the last page.
  for (int page = 0; page < Field("pages"); ++page) {
    for (const std::string& t : Shown()) EXPECT_NE(t, "\\..");
    ASSERT_TRUE(d.Key("PgDn"));
  }
  ASSERT_TRUE(d.Key("Esc"));
  ASSERT_TRUE(d.Finished());
}

// The page's stored directory: the chooser lists it without the parent
// entry, so the learner cannot leave it, while a directory inside it keeps
// the way back up.
TEST_F(FileChooser, TheTopDirectoryHasNoParentEntry) {
  fs::create_directory(dir_ + "/INNER");
  Put("a.txt");
  ui::SetChooserTopDirectory(dir_);
  struct Reset {
    ~Reset() { ui::SetChooserTopDirectory(""); }
  } reset;
  ASSERT_TRUE(StartChooser());
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{Utf8(ui::MsgId::kChooserNameEntry), "\\INNER", "a.txt"}));
  ASSERT_TRUE(d.Key("Right"));
  ASSERT_TRUE(d.Key("Enter"));  // into INNER
  EXPECT_EQ(Shown(), (std::vector<std::string>{Utf8(ui::MsgId::kChooserNameEntry), "\\.."}));
  ASSERT_TRUE(d.Key("Right"));
  ASSERT_TRUE(d.Key("Enter"));  // and up again, to the top
  EXPECT_EQ(Shown().size(), 3u);
  ASSERT_TRUE(d.Key("Esc"));
  ASSERT_TRUE(d.Finished());
  EXPECT_EQ(after_dir_, dir_);
}

// Names are shown in lower case, cut to 12 characters, with a question mark for what cannot be
// shown, yet the result must be the stored name. "Data.TXT" sorts before "data.txt" because D
// precedes d, so it sits at index 4: Down to 3, then Right.
TEST_F(FileChooser, ChoosingAFile) {
  Put("data.txt", "lower");
  Put("Data.TXT", "mixed");
  Put("a_very_long_file_name.txt", "long");
  Put("\xE6\x97\xA5\xE6\x9C\xAC.txt", "far");          // two CJK characters
  Put("\xD0\x94\xD0\xB0\xD0\xBD\xD1\x96.txt", "ukr");  // Дані
  ASSERT_TRUE(StartChooser());
  // Stored-name order decides between two names shown alike.
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{Utf8(ui::MsgId::kChooserNameEntry), "??.txt", "\\..",
                                      "a_very_long_", "data.txt", "data.txt", "дані.txt"}));
  struct Case {
    std::vector<std::string> steps;
    std::string stored;
  } cases[] = {
      {{"Down", "Right", "Enter"}, "Data.TXT"},
      {{"Down", "Right", "Right", "Enter"}, "data.txt"},
      {{CellClick(0, 1)}, "a_very_long_file_name.txt"},  // a click counts as Enter
      {{"Right", "Enter"}, "\xE6\x97\xA5\xE6\x9C\xAC.txt"},
      {{"Down", "Down", "Enter"}, "\xD0\x94\xD0\xB0\xD0\xBD\xD1\x96.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The first case uses the chooser already started for the listing check; later ones need a new
    // one after Stop().
    if (!d.Running()) {
      ASSERT_TRUE(StartChooser());
    }
    for (const std::string& s : c.steps) ASSERT_TRUE(Step(d, s));
    ASSERT_TRUE(d.Finished());
    EXPECT_EQ(name_, dir_ + "/" + c.stored);
    // The name opens its own file.
    platform::TextFile f;
    ASSERT_EQ(f.Open(name_), 0);
    char ch = 0;
    ASSERT_TRUE(f.ReadChar(ch));
    // The first byte separates the two names shown alike: l for data.txt, m for Data.TXT.
    EXPECT_EQ(ch, Get(c.stored)[0]);
    d.Stop();
  }
}

TEST_F(FileChooser, TypingANewName) {
  ASSERT_TRUE(StartChooser());
  ASSERT_TRUE(d.Key("Enter"));  // the title entry
  ASSERT_TRUE(d.Type("x"));
  // Esc leaves only the name entry here; in the listing it would end the chooser.
  ASSERT_TRUE(d.Key("Esc"));  // back to the listing
  EXPECT_EQ(Shown().size(), 2u);
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Key("Enter"));  // an empty name goes back too
  EXPECT_FALSE(d.Finished());
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Type("New.Dsk"));
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Finished());
  EXPECT_EQ(name_, dir_ + "/New.Dsk");  // no such file needs to exist
  EXPECT_FALSE(fs::exists(name_));
}

TEST_F(FileChooser, GivingUpAndTheInputSettings) {
  const std::string close = kCloseClick;
  for (const std::string& step : {std::string("Esc"), close, std::string("rclick:300,250")}) {
    SCOPED_TRACE(step);
    Put("a.txt");
    name_ = "unset";
    // Run is used directly because the zone mode and page steps must be set before ChooseFile,
    // which has to give them back unchanged.
    ASSERT_TRUE(Run([this] {
      ui::SetMouseZoneMode(ui::kZoneModeMenu);
      ui::SetPageSteps(3, 4);
      ui::ChooseFile(name_, ui::Msg(ui::MsgId::kChooserNewEntry));
      after_ = ui::SaveInputSettings();
    }));
    EXPECT_EQ(Depth(), 1);
    ASSERT_TRUE(Step(d, step));
    ASSERT_TRUE(d.Finished());
    EXPECT_EQ(name_, "");
    EXPECT_EQ(after_.zone_mode, ui::kZoneModeMenu);
    EXPECT_EQ(after_.column_step, 3);
    EXPECT_EQ(after_.row_step, 4);
    EXPECT_EQ(after_.viewer_zones[4].x2, -1);
    EXPECT_EQ(ui::WindowDepth(), 0);
    d.Stop();
  }
}

TEST_F(FileChooser, ADirectoryThatCannotBeRead) {
  fs::create_directory(dir_ + "/locked");
  Put("locked/secret.txt");
  Put("z.txt");
  const std::string locked = dir_ + "/locked";
  // The fault hits reading this one directory, so the listing around it still works. TearDown
  // removes the hook.
  platform::SetFileFaultHook([locked](platform::FileFault f, const std::string& path) {
    return f == platform::FileFault::kReadDirectory && path == locked;
  });
  ASSERT_TRUE(StartChooser());
  const std::vector<std::string> before = Shown();
  ASSERT_EQ(before.size(), 4u);
  ASSERT_TRUE(d.Key("Right"));
  ASSERT_TRUE(d.Key("Right"));
  ASSERT_TRUE(d.Key("Enter"));  // \LOCKED
  EXPECT_EQ(Shown(), before);   // the listing as it was, not an empty page
  EXPECT_EQ(Field("error"), 5);
  ASSERT_TRUE(d.Key("Down"));  // the cursor stayed on the third cell: z.txt is below the first
  // Row 1 holds only z.txt, in column 0, so from the third column Right has to come round to the
  // first.
  ASSERT_TRUE(d.Key("Right"));
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Finished());
  EXPECT_EQ(name_, dir_ + "/z.txt");
  EXPECT_EQ(after_dir_, dir_);
}

TEST_F(FileChooser, AStartDirectoryThatCannotBeRead) {
  const std::string dir = dir_;
  platform::SetFileFaultHook([dir](platform::FileFault f, const std::string& path) {
    return f == platform::FileFault::kReadDirectory && path == dir;
  });
  // The mark precedes the start because the error is drawn before the chooser first waits for
  // input.
  const size_t mark = d.Mark();
  ASSERT_TRUE(StartChooser());
  EXPECT_TRUE(Drawn(d.TextsSince(mark), Utf8(ui::MsgId::kFileError)));
  ASSERT_TRUE(d.Key("Enter"));  // the message box
  EXPECT_EQ(Shown(), (std::vector<std::string>{Utf8(ui::MsgId::kChooserNameEntry), "\\.."}));
  ASSERT_TRUE(d.Key("Right"));
  ASSERT_TRUE(d.Key("Enter"));  // the way out still works
  // A directory that reads well clears the error left by the last failure.
  EXPECT_EQ(Field("error"), 0);
  ASSERT_TRUE(d.Key("Esc"));
  ASSERT_TRUE(d.Finished());
  EXPECT_EQ(after_dir_, fs::path(dir_).parent_path().string());
}

// Real permissions only mean something to a user other than root (CI runs
// this test again as one: .ci/permissions.sh).
TEST_F(FileChooser, RealPermissions) {
  if (geteuid() == 0) GTEST_SKIP() << "root ignores permissions";
  fs::create_directory(dir_ + "/locked");
  // With execute permission alone the directory can be entered but not listed, which must give the
  // same error 5 as the simulated fault.
  fs::permissions(dir_ + "/locked", fs::perms::owner_exec);
  ASSERT_TRUE(StartChooser());
  ASSERT_TRUE(d.Key("Right"));
  ASSERT_TRUE(d.Key("Right"));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(Field("error"), 5);
  EXPECT_EQ(Shown().size(), 3u);
  ASSERT_TRUE(d.Key("Esc"));
  ASSERT_TRUE(d.Finished());
  EXPECT_EQ(after_dir_, dir_);
  // Permissions are given back so that TearDown can remove the directory.
  fs::permissions(dir_ + "/locked", fs::perms::owner_all);
}

}  // namespace
