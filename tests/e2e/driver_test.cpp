// The headless driver with small programs of its own: what they draw, which
// keys, clicks and shift states they read, and when the driver sees them wait.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/state_dump.h"
#include "ui/messages.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// The edition must be that of this test binary, because Start refuses another one. The directory
// and root stay at their defaults; tests that need them set them on the returned options.
driver::DriverOptions OptionsFor(std::function<int()> program) {
  driver::DriverOptions options;
  options.edition = std::string(ui::Edition());
  options.program = std::move(program);
  options.timeout_ms = 20000;
  return options;
}

// Waits for a key as the program's input loop does; 0 when the window closes.
uint16_t WaitKey() {
  // The keyboard is checked before the quit request, so a key that is already available is still
  // returned when the window is closing.
  while (!KeyAvailable()) {
    if (QuitRequested()) return 0;
    WaitForInput();
  }
  return ReadKey();
}

// A match needs the whole text and the exact position. The driver reports texts in UTF-8, although
// the programs here draw them in code page 1125.
bool HasText(const std::vector<DrawnText>& texts, const std::string& utf8, int x, int y) {
  for (const DrawnText& t : texts)
    if (t.text == utf8 && t.x == x && t.y == y) return true;
  return false;
}

std::string TempDir() {
  // mkdtemp overwrites the X's in place, so the template has to be a writable array. On failure
  // the result is an empty string, which the callers assert against before building paths from it.
  char tmpl[] = "/tmp/talx1-driver-XXXXXX";
  return mkdtemp(tmpl) ? std::string(tmpl) : std::string();
}

TEST(Driver, SeesBothScreensOfAProgramThatWaitsForAKey) {
  // Shared with the program through the lambda's captures. The test reads it only after Start or
  // Key has returned, when the program is waiting again.
  uint16_t key_read = 0;
  auto program = [&] {
    InitGraph(kDriverVGA, 2);
    SetFillStyle(kSolidFill, 2);
    Bar(0, 0, 99, 99);
    SetColor(15);
    OutTextXY(10, 10, ToCp1125("Первый"));
    key_read = WaitKey();
    if (key_read == 0) return 1;
    SetFillStyle(kSolidFill, 4);
    Bar(0, 0, 99, 99);
    OutTextXY(10, 30, ToCp1125("Второй"));
    WaitKey();
    // 7 differs from the 1 returned when the window closes before the first key, so the exit code
    // shows which wait was ended.
    return 7;
  };
  driver::Driver d;
  ASSERT_TRUE(d.Start(OptionsFor(program)));
  EXPECT_FALSE(d.Finished());
  EXPECT_EQ(d.Pixel(50, 50), 2);
  // The bar covers 0 to 99, so x = 150 is still background. On a screen 640 wide, x = -1 and x =
  // 640 are the nearest columns outside, and Pixel answers -1 for them.
  EXPECT_EQ(d.Pixel(150, 50), 0);
  EXPECT_EQ(d.Pixel(-1, 0), -1);
  EXPECT_EQ(d.Pixel(640, 0), -1);
  EXPECT_TRUE(HasText(d.TextsSince(0), "Первый", 10, 10));

  // Texts are counted from here, so the one drawn before Enter is left out and exactly one
  // remains.
  const size_t mark = d.Mark();
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(key_read, KeyWord(13, kScanEnter));
  EXPECT_EQ(d.Pixel(50, 50), 4);
  const std::vector<DrawnText> texts = d.TextsSince(mark);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "Второй");
  // The second text sets no colour of its own: 15 is still in force from SetColor, and the fill
  // style changed to 4 does not affect text.
  EXPECT_EQ(texts[0].color, 15);

  const std::string state = d.State();
  EXPECT_NE(
      state.find("\"mode\":{\"driver\":9,\"mode\":2,\"width\":640,\"height\":480,\"maxColor\":15}"),
      std::string::npos)
      << state;
  const std::string dir = TempDir();
  ASSERT_FALSE(dir.empty());
  ASSERT_TRUE(d.Shot(dir + "/screen.png"));
  std::ifstream png(dir + "/screen.png", std::ios::binary);
  char magic[4] = {};
  png.read(magic, 4);
  // A PNG file starts with a non-ASCII byte followed by the letters, hence the comparison from the
  // second byte.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");

  EXPECT_TRUE(d.Stop());  // the window is closed: the second wait ends
  EXPECT_TRUE(d.Finished());
  EXPECT_EQ(d.ExitCode(), 7);
  fs::remove_all(dir);
}

// One record per key or press. For a key, x and y stay 0; held is filled in for both kinds.
struct Seen {
  uint16_t word = 0;
  uint8_t shift = 0;
  int button = -1;  // -1 for a key
  int x = 0, y = 0, held = 0;
};

// Records every key (with the shift state when it is read) and every press
// (with the buttons held then) until the window closes.
int Recorder(std::vector<Seen>& seen) {
  InitGraph(kDriverVGA, 2);
  MouseReset();
  // Each pass takes at most one event, a key before a press and button 0 before button 1. The
  // waiting branch skips the push, so no empty records appear.
  while (!QuitRequested()) {
    Seen s;
    if (KeyAvailable()) {
      s.word = ReadKey();
      s.shift = ShiftState();
    } else if (MousePresses(0, s.x, s.y) > 0) {
      s.button = 0;
    } else if (MousePresses(1, s.x, s.y) > 0) {
      s.button = 1;
    } else {
      WaitForInput();
      continue;
    }
    int hx = 0, hy = 0;
    // The current pointer position is discarded, since s.x and s.y already hold the place of the
    // press. The result is a bit mask: 1 for the left button, 2 for the right.
    s.held = MouseButtons(hx, hy);
    seen.push_back(s);
  }
  return 0;
}

TEST(Driver, FeedsTypedTextKeysWithShiftAndClicksInOrder) {
  std::vector<Seen> seen;
  driver::Driver d;
  ASSERT_TRUE(d.Start(OptionsFor([&] { return Recorder(seen); })));
  ASSERT_TRUE(d.Type("Sx ы"));
  ASSERT_TRUE(d.Key("Shift-Left"));
  ASSERT_TRUE(d.Key("Up"));
  ASSERT_TRUE(d.Click(100, 200));
  ASSERT_TRUE(d.RightClick(5, 6));
  EXPECT_FALSE(d.Key("NoSuchKey"));
  ASSERT_TRUE(d.Stop());

  // Four typed characters, two named keys and two clicks make eight; the refused key name leaves
  // no record.
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_EQ(seen[0].word, KeyWord('S', 31));
  EXPECT_EQ(seen[1].word, KeyWord('x', 45));
  EXPECT_EQ(seen[2].word, KeyWord(' ', 57));
  EXPECT_EQ(seen[3].word, KeyWord(0xEB, 31));  // ы, on the S key
  EXPECT_EQ(seen[4].word, KeyWord(0, kScanLeft));
  // The mask keeps the two Shift bits, of which 0x02 is the left Shift.
  EXPECT_EQ(seen[4].shift & 0x03, 0x02) << "Shift is held while Shift-Left is read";
  EXPECT_EQ(seen[5].word, KeyWord(0, kScanUp));
  EXPECT_EQ(seen[5].shift, 0) << "and let go afterwards";
  EXPECT_EQ(seen[6].button, 0);
  EXPECT_EQ(seen[6].x, 100);
  EXPECT_EQ(seen[6].y, 200);
  EXPECT_EQ(seen[6].held, 1) << "the program sees the button held before the release";
  EXPECT_EQ(seen[7].button, 1);
  EXPECT_EQ(seen[7].x, 5);
  EXPECT_EQ(seen[7].held, 2);
}

TEST(Driver, QueuedKeysReachAPollingLoopOneByOneAndTimeIsVirtual) {
  long polls = 0;
  bool stopped_by_esc = false;
  uint32_t slept = 0;
  auto program = [&] {
    InitGraph(kDriverVGA, 2);
    const uint32_t before = TicksMs();
    // This is five times the driver's 20000 ms timeout, so a real sleep could not pass unnoticed.
    Delay(100000);  // no real sleep
    slept = TicksMs() - before;
    if (WaitKey() != KeyWord(13, kScanEnter)) return 1;
    // A long computation that looks at the keyboard now and then.
    while (polls < 1000000) {
      // Counted before the look at the keyboard, so an Esc found at the first look gives 1. The
      // test's limit of 2 allows one empty look, and the loop's own bound ends it if Esc never
      // arrives.
      ++polls;
      PumpEvents();
      if (KeyAvailable() && ReadKey() == KeyWord(27, kScanEsc)) {
        stopped_by_esc = true;
        break;
      }
    }
    // Keeps the program alive after the loop, so that Keys returns with it waiting and the results
    // can be checked before Stop.
    WaitKey();
    return 0;
  };
  driver::Driver d;
  ASSERT_TRUE(d.Start(OptionsFor(program)));
  EXPECT_GE(slept, 100000u);
  // Both keys go in with one call: WaitKey must take only Enter and leave Esc for the polling
  // loop.
  ASSERT_TRUE(d.Keys({"Enter", "Esc"}));
  EXPECT_TRUE(stopped_by_esc);
  EXPECT_LE(polls, 2);
  EXPECT_TRUE(d.Stop());
}

TEST(Driver, RefusesAWrongEditionAMissingDirectoryAndASecondProgram) {
  const std::string dir = TempDir();
  ASSERT_FALSE(dir.empty());
  std::string seen_dir;
  bool found_mark = false;
  auto program = [&] {
    InitFiles();  // as the program's start-up does
    seen_dir = CurrentDir();
    found_mark = FileExists("MARK.TXT");
    WaitKey();
    return 0;
  };
  driver::DriverOptions options = OptionsFor(program);
  // Picks whichever edition this binary is not, so the refusal is tested in both builds.
  options.edition = ui::IsUkrainianEdition() ? "ru" : "uk";
  driver::Driver d;
  EXPECT_FALSE(d.Start(options));
  EXPECT_FALSE(d.Running());

  options = OptionsFor(program);
  options.dir = dir + "/missing";
  EXPECT_FALSE(d.Start(options));
  EXPECT_FALSE(d.Running());

  // The file is created in lower case while the program asks for MARK.TXT, so finding it also
  // shows that the lookup ignores case.
  std::ofstream(dir + "/mark.txt") << "x";
  options.dir = dir;
  ASSERT_TRUE(d.Start(options));
  EXPECT_EQ(seen_dir, dir);
  EXPECT_TRUE(found_mark);
  driver::Driver other;
  // Only one program can run at a time in the process, whether the second Start comes from another
  // driver or from the same one.
  EXPECT_FALSE(other.Start(OptionsFor(program)));
  EXPECT_FALSE(d.Start(OptionsFor(program)));
  EXPECT_TRUE(d.Stop());
  EXPECT_TRUE(other.Start(OptionsFor(program)));  // free again
  EXPECT_TRUE(other.Stop());
  fs::remove_all(dir);
}

TEST(Driver, ConfinesTheProgramToItsRoot) {
  const std::string dir = TempDir();
  ASSERT_FALSE(dir.empty());
  fs::create_directories(dir + "/root/sub");
  std::string seen_dir, seen_root;
  auto program = [&] {
    InitFiles();
    seen_dir = CurrentDir();
    seen_root = RootDirectory();
    WaitKey();
    return 0;
  };
  driver::Driver d;
  // An empty dir means the program starts in the root itself; seen is the current directory
  // expected then. One driver runs all the cases, so a refused start must leave it usable for the
  // next.
  struct Case {
    std::string root, dir;
    bool starts;
    std::string seen;
  } cases[] = {
      {dir + "/missing", "", false, ""},
      {dir + "/root", dir, false, ""},  // the start directory lies outside
      {dir + "/root", "", true, dir + "/root"},
      {dir + "/root", dir + "/root/sub", true, dir + "/root/sub"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root + " " + c.dir);
    driver::DriverOptions options = OptionsFor(program);
    options.root = c.root;
    options.dir = c.dir;
    EXPECT_EQ(d.Start(options), c.starts);
    if (c.starts) {
      EXPECT_EQ(seen_dir, c.seen);
      EXPECT_EQ(seen_root, dir + "/root");
      EXPECT_TRUE(d.Stop());
    }
    EXPECT_EQ(RootDirectory(), "");  // let go after the end and after a refusal
  }
  fs::remove_all(dir);
}

TEST(Driver, StateDumpCarriesRegisteredSections) {
  auto program = [&] {
    InitGraph(kDriverVGA, 2);
    SetPalette(3, 63);
    RegisterStateSection("probe", [] { return std::string("{\"n\":1}"); });
    WaitKey();
    return 0;
  };
  driver::Driver d;
  ASSERT_TRUE(d.Start(OptionsFor(program)));
  const std::string state = d.State();
  EXPECT_NE(state.find(",\"probe\":{\"n\":1}"), std::string::npos) << state;
  // Only entry 3 was changed, so the entries before it still hold their own numbers.
  EXPECT_NE(state.find("\"palette\":[0,1,2,63,"), std::string::npos) << state;
  EXPECT_EQ(state.back(), '}');
  // JsonString takes code page 1125 and returns quoted UTF-8: the quote and the backslash are
  // escaped, the Cyrillic letters are not.
  EXPECT_EQ(JsonString(ToCp1125("\"А\\б\"")), "\"\\\"А\\\\б\\\"\"");
  EXPECT_TRUE(d.Stop());
}

TEST(Driver, TheRealProgramStartsAndLeavesWhenTheWindowCloses) {
  const std::string dir = TempDir();
  ASSERT_FALSE(dir.empty());
  // No program is set here, so the driver runs the real one.
  driver::DriverOptions options;
  options.edition = std::string(ui::Edition());
  options.dir = dir;
  options.timeout_ms = 20000;
  driver::Driver d;
  ASSERT_TRUE(d.Start(options));
  EXPECT_FALSE(d.Finished());
  EXPECT_NE(d.Pixel(639, 479), -1);  // a VGA screen is up
  EXPECT_TRUE(d.Stop());
  EXPECT_EQ(d.ExitCode(), 0);
  fs::remove_all(dir);
}

}  // namespace
