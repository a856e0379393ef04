// Key translation of the SDL window, the picture layout, and the input
// module's type-ahead buffer and mouse driver counters.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "platform/backend.h"
#include "platform/input.h"
#include "platform/sdl_keys.h"

namespace platform {
namespace {

// Checks the input layer without a window, from pure translation up to stateful queues. Tables of
// SDL scancode, keycode, modifiers and typed text go through ExpectKeys to TranslateSdlKey, which
// must yield a 16-bit key word made of a character and a scan code. The layout tests then take
// PictureLayout's rectangle and map window positions back through it with WindowToFrame. The
// InputModule tests post keys, buttons, moves and wheel turns and read them back; that state
// outlives a single call, so the fixture resets it around each test.
constexpr uint16_t kNoMod = 0;
constexpr uint16_t kShift = kSdlModLShift;
constexpr uint16_t kCtrl = kSdlModLCtrl;
constexpr uint16_t kAlt = kSdlModLAlt;

// One key press and the word it must give. A character of 0 marks a key that types nothing, such
// as F1 or Alt-X, and then the scan code alone tells the keys apart.
struct KeyCase {
  int scancode;
  int32_t keycode;
  uint16_t mod;
  const char* text;  // what the press typed on its layout (UTF-8)
  uint8_t character, scan;
  const char* what;
};

// Takes an upper-case letter only and relies on SDL numbering A to Z in a row: Letter('C') is
// kSdlScanA + 2. A lower-case letter would land 32 codes too far.
int Letter(char c) {
  return kSdlScanA + (c - 'A');
}
// SDL follows the order of the key row, 1 to 9 and then 0, so zero can't be reached by the offset:
// Digit(5) is kSdlScan1 + 4.
int Digit(int d) {
  return d == 0 ? kSdlScan0 : kSdlScan1 + d - 1;
}
// Counts from 1, so Fkey(4) is kSdlScanF1 + 3. SDL's codes run on without a gap only from F1 to
// F12.
int Fkey(int n) {
  return kSdlScanF1 + n - 1;
}

// Uses EXPECT rather than ASSERT so that one wrong row doesn't hide the rows after it; the row's
// text names the case in the failure.
void ExpectKeys(const KeyCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const KeyCase& c = cases[i];
    // No row expects 0xFF for both halves, so a translation that reports a key but leaves the word
    // unset fails here.
    uint16_t word = 0xFFFF;
    EXPECT_EQ(TranslateSdlKey(c.scancode, c.keycode, c.mod, c.text, word), KeyResult::kKey)
        << c.what;
    EXPECT_EQ(KeyChar(word), c.character) << c.what;
    EXPECT_EQ(KeyScan(word), c.scan) << c.what;
  }
}

TEST(SdlKeys, GiveTheBiosKeyWords) {
  // The modifier picks the scan code series of a function key: plain F1 is 59, with Shift 84, with
  // Ctrl 94, with Alt 104, so Alt-F4 is 104 + 3 = 107. Alt with a digit starts at 120, which makes
  // Alt-5 124. Ctrl with a letter keeps the key's scan but gives the control code, 25 for Y as the
  // 25th letter.
  const KeyCase cases[] = {
      {Letter('A'), 'a', kNoMod, "a", 'a', 30, "letter"},
      {Letter('A'), 'a', kShift, "A", 'A', 30, "Shift gives upper case"},
      {Letter('A'), 'a', kSdlModCaps, "A", 'A', 30, "CapsLock too"},
      {Letter('X'), 'x', kAlt, "", 0, 45, "Alt-X"},
      {Letter('X'), 'x', kSdlModRAlt, "", 0, 45, "right Alt is Alt"},
      {Letter('X'), 'x', kSdlModRAlt, "x", 0, 45, "right Alt is Alt, whatever it typed"},
      {Letter('Y'), 'y', kCtrl, "", 25, 21, "Ctrl-Y"},
      {Letter('Y'), 'y', kCtrl | kShift, "", 25, 21, "Ctrl beats Shift"},
      {Digit(1), '1', kNoMod, "1", '1', 2, "digit"},
      {Digit(0), '0', kNoMod, "0", '0', 11, "zero"},
      {Digit(9), '9', kShift, "(", '(', 10, "shifted digit"},
      {Digit(1), '1', kAlt, "", 0, 120, "Alt-1"},
      {Digit(5), '5', kAlt, "", 0, 124, "Alt-5"},
      {kSdlScanEquals, '=', kShift, "+", '+', 13, "plus"},
      {kSdlScanMinus, '-', kNoMod, "-", '-', 12, "minus"},
      {kSdlScanSlash, '/', kShift, "?", '?', 53, "question mark"},
      {kSdlScanPeriod, '.', kNoMod, ".", '.', 52, "point"},
      {kSdlScanSpace, ' ', kNoMod, " ", ' ', 57, "Space"},
      {kSdlScanReturn, '\r', kNoMod, "", 13, 28, "Enter"},
      {kSdlScanKpEnter, '\r', kNoMod, "", 13, 28, "keypad Enter"},
      {kSdlScanEscape, 27, kNoMod, "", 27, 1, "Esc"},
      {kSdlScanBackspace, 8, kNoMod, "", 8, 14, "Backspace"},
      {kSdlScanTab, 9, kNoMod, "", 9, 15, "Tab"},
      {kSdlScanTab, 9, kShift, "", 0, 15, "Shift-Tab"},
      {Fkey(1), 0, kNoMod, "", 0, 59, "F1"},
      {Fkey(10), 0, kNoMod, "", 0, 68, "F10"},
      {Fkey(1), 0, kShift, "", 0, 84, "Shift-F1"},
      {Fkey(1), 0, kCtrl, "", 0, 94, "Ctrl-F1"},
      {Fkey(1), 0, kAlt, "", 0, 104, "Alt-F1"},
      {Fkey(4), 0, kAlt, "", 0, 107, "Alt-F4 (when the window manager leaves it)"},
      {Fkey(5), 0, kAlt, "", 0, 108, "Alt-F5"},
      {kSdlScanUp, 0, kNoMod, "", 0, 72, "Up"},
      {kSdlScanDown, 0, kNoMod, "", 0, 80, "Down"},
      {kSdlScanLeft, 0, kShift, "", 0, 75, "Shift-Left is Left (Shift is in the shift state)"},
      {kSdlScanLeft, 0, kCtrl, "", 0, 115, "Ctrl-Left"},
      {kSdlScanRight, 0, kCtrl, "", 0, 116, "Ctrl-Right"},
      {kSdlScanHome, 0, kNoMod, "", 0, 71, "Home"},
      {kSdlScanEnd, 0, kNoMod, "", 0, 79, "End"},
      {kSdlScanPageUp, 0, kNoMod, "", 0, 73, "PgUp"},
      {kSdlScanPageDown, 0, kNoMod, "", 0, 81, "PgDn"},
      {kSdlScanPageUp, 0, kCtrl, "", 0, 132, "Ctrl-PgUp"},
      {kSdlScanPageDown, 0, kCtrl, "", 0, 118, "Ctrl-PgDn"},
      {kSdlScanInsert, 0, kNoMod, "", 0, 82, "Ins"},
      {kSdlScanDelete, 0, kNoMod, "", 0, 83, "Del"},
      {kSdlScanKp1 + 6, 0, kSdlModNum, "7", '7', 71, "keypad 7 with NumLock"},
      {kSdlScanKp1 + 6, 0, kNoMod, "", 0, 71, "keypad 7 without NumLock is Home"},
      {kSdlScanKpPeriod, 0, kNoMod, "", 0, 83, "keypad point without NumLock is Del"},
      {kSdlScanKpPeriod, 0, kSdlModNum, ",", '.', 83, "keypad point is a point on every layout"},
      {kSdlScanKpPlus, '+', kNoMod, "+", '+', 78, "keypad plus"},
      {kSdlScanKpMultiply, '*', kNoMod, "*", '*', 55, "keypad times"},
      {kSdlScanKpDivide, '/', kNoMod, "/", '/', 53, "keypad divide"},
      {0, '+', kNoMod, "", '+', 13, "an unplaced key with an ASCII keycode"},
  };
  ExpectKeys(cases, std::size(cases));
}

// The character the layout types where it is printable ASCII (its scan code
// that of the US key typing it); the key's US position where it is not; Alt
// and Ctrl by position.
TEST(SdlKeys, LayoutsTypeTheirOwnCharacters) {
  // Two rules meet here. The German key in the US Z place types y, which is ASCII, so its scan is
  // 21 of the US Y key and not 44 of its place; ö is not ASCII, so its place gives ';' and 39.
  // Right Alt types a character when the text differs from the key's own, as '@' on Q does,
  // whereas the earlier table keeps right Alt with "x" on the X key as Alt-X.
  const KeyCase cases[] = {
      // German: y*z+(x) typed as its keys are labelled.
      {Letter('Z'), 'y', kNoMod, "y", 'y', 21, "de: y (on the US Z key), scan of the US Y key"},
      {kSdlScanRightBracket, '+', kShift, "*", '*', 9, "de: * is Shift with +"},
      {Letter('Y'), 'z', kNoMod, "z", 'z', 44, "de: z"},
      {kSdlScanRightBracket, '+', kNoMod, "+", '+', 13, "de: +"},
      {Digit(8), '8', kShift, "(", '(', 10, "de: ( is Shift-8"},
      {Digit(9), '9', kShift, ")", ')', 11, "de: ) is Shift-9"},
      {Digit(7), '7', kShift, "/", '/', 53, "de: / is Shift-7"},
      {kSdlScanSemicolon, 0xF6, kNoMod, "ö", ';', 39, "de: ö falls back to its key's position"},
      {Letter('Q'), 'q', kSdlModRAlt, "@", '@', 3, "de: AltGr-Q types @"},
      {Letter('Q'), 'q', kSdlModMode, "@", '@', 3, "AltGr as the mode key"},
      {Letter('Y'), 'z', kCtrl, "", 25, 21, "de: Ctrl-Y by position"},
      // French: a*q+(x).
      {Letter('Q'), 'a', kNoMod, "a", 'a', 30, "fr: a (on the US Q key)"},
      {kSdlScanBackslash, '*', kNoMod, "*", '*', 9, "fr: *"},
      {Letter('A'), 'q', kNoMod, "q", 'q', 16, "fr: q"},
      {kSdlScanEquals, '=', kShift, "+", '+', 13, "fr: + is Shift with ="},
      {Digit(5), '(', kNoMod, "(", '(', 10, "fr: the 5 key types ("},
      {kSdlScanMinus, ')', kNoMod, ")", ')', 11, "fr: )"},
      {Digit(2), 0xE9, kNoMod, "é", '2', 3, "fr: é falls back to the position (2)"},
      {Digit(2), 0xE9, kShift, "2", '2', 3, "fr: Shift-2 types 2"},
      {Digit(5), '(', kAlt, "", 0, 124, "fr: Alt-5 by position"},
      {Digit(5), '(', kSdlModRAlt, "[", '[', 26, "fr: AltGr-5 types ["},
      {Letter('Q'), 'a', kAlt, "", 0, 16, "fr: Alt with the key labelled A is Alt-Q"},
      // Russian: SIN(PI), Alt+С, and the ASCII characters of the layout.
      {Letter('S'), 0x44B, kShift, "Ы", 'S', 31, "ru: Ы is S"},
      {Letter('I'), 0x448, kShift, "Ш", 'I', 23, "ru: Ш is I"},
      {Letter('N'), 0x442, kShift | kSdlModCaps, "т", 'n', 49, "ru: CapsLock and Shift"},
      {Letter('P'), 0x437, kSdlModCaps, "З", 'P', 25, "ru: CapsLock alone"},
      {Digit(9), '9', kShift, "(", '(', 10, "ru: ("},
      {Letter('C'), 0x441, kAlt, "", 0, 46, "ru: Alt+С is Alt-C"},
      {kSdlScanSlash, '.', kNoMod, ".", '.', 52, "ru: the point of the layout"},
      {kSdlScanSlash, '.', kShift, ",", ',', 51, "ru: its comma"},
      {kSdlScanPeriod, 0x44E, kNoMod, "ю", '.', 52, "ru: ю is the US point key"},
      {Digit(3), '3', kShift, "№", '#', 4, "ru: № falls back to #"},
      {Digit(2), '2', kShift, "\"", '"', 40, "ru: Shift-2 types the double quote"},
  };
  ExpectKeys(cases, std::size(cases));
  // Starts non-zero so that the check after the dead key proves the word was cleared, not merely
  // left alone.
  uint16_t word = 1;
  // A key waits when its character can come only from the text event that follows the press. Right
  // Alt has to wait too, since it may be AltGr; left Alt, Ctrl, the keypad and function keys are
  // settled by position and modifiers at once.
  EXPECT_TRUE(SdlKeyWaitsForText(Letter('A'), kShift));
  EXPECT_TRUE(SdlKeyWaitsForText(Digit(5), kSdlModRAlt));
  EXPECT_FALSE(SdlKeyWaitsForText(Letter('A'), kAlt));
  EXPECT_FALSE(SdlKeyWaitsForText(Letter('A'), kCtrl));
  EXPECT_FALSE(SdlKeyWaitsForText(kSdlScanKp1, kSdlModNum));
  EXPECT_FALSE(SdlKeyWaitsForText(Fkey(1), kNoMod));
  // Empty text on a placed key must not fall back to the keycode '^' or to the US '['. Contrast
  // the unplaced '+' of the first table, where the keycode is all there is to go by.
  EXPECT_EQ(TranslateSdlKey(kSdlScanLeftBracket, '^', kNoMod, "", word), KeyResult::kNone)
      << "a dead key types nothing until the next key";
  EXPECT_EQ(word, 0);
}

TEST(SdlKeys, TextWithoutAKeyPress) {
  // Eight characters give seven words, in order. Each carries the scan of the US key for it, so
  // '(' has 10, the 9 key, and case survives the change of alphabet: the capital Ф becomes 'A',
  // the small с becomes 'c'.
  const std::vector<uint16_t> words = TranslateSdlText("s(1)сФ€і");
  const std::vector<uint16_t> expected = {KeyWord('s', 31), KeyWord('(', 10), KeyWord('1', 2),
                                          KeyWord(')', 11), KeyWord('c', 46), KeyWord('A', 30),
                                          KeyWord('s', 31)};
  EXPECT_EQ(words, expected) << "€ has no key; і is on the S key of the Ukrainian layout";
  // 0xFF can't start a UTF-8 sequence, and 0xC3 opens a two-byte one that the string ends before
  // completing.
  EXPECT_TRUE(TranslateSdlText("\xFF\xC3").empty()) << "malformed UTF-8 types nothing";
}

TEST(SdlKeys, ModifiersAloneAndUnknownKeysGiveNothingPrintScreenIsItsOwnEvent) {
  uint16_t word = 0;
  EXPECT_EQ(TranslateSdlKey(225, 0x400000E1, kShift, "", word), KeyResult::kNone);  // left Shift
  // With no scancode there is no position to fall back to, so a keycode outside ASCII leaves
  // nothing to build a word from.
  EXPECT_EQ(TranslateSdlKey(0, 0x447, kNoMod, "", word), KeyResult::kNone);  // unplaced, not ASCII
  // Ctrl with this digit has no control code, and the press must not slip through as a plain '3'.
  EXPECT_EQ(TranslateSdlKey(Digit(3), '3', kCtrl, "", word), KeyResult::kNone);
  EXPECT_EQ(TranslateSdlKey(kSdlScanPrintScreen, 0, kNoMod, "", word), KeyResult::kPrintScreen);
}

// The bits are those of the BIOS shift flags: right Shift 1, left Shift 2, Ctrl 4, Alt 8. Left Alt
// with left Shift is therefore 8 + 2 = 0x0A.
TEST(SdlKeys, ShiftStateByte) {
  EXPECT_EQ(SdlShiftState(kSdlModRShift), 0x01);
  EXPECT_EQ(SdlShiftState(kSdlModLShift), 0x02);
  EXPECT_EQ(SdlShiftState(kSdlModRCtrl), 0x04);
  EXPECT_EQ(SdlShiftState(kSdlModLAlt | kSdlModLShift), 0x0A);
  EXPECT_EQ(SdlShiftState(0), 0);
}

TEST(SdlLayout, WholeFactorsOfThe43PictureLetterboxed) {
  // The unit is the picture's width by three quarters of it, whatever the number of lines, times
  // the largest whole factor that fits both ways. For Hercules that is 720 x 540: 1500 / 720 and
  // 1100 / 540 both give 2, so 1440 x 1080, and the halves of the remainders, 30 and 10, centre
  // it.
  struct Case {
    int fb_w, fb_h, out_w, out_h;
    PictureRect expected;
    const char* what;
  } cases[] = {
      {640, 480, 1280, 960, {0, 0, 1280, 960}, "VGA, factor 2"},
      {640, 480, 1300, 1000, {10, 20, 1280, 960}, "centred in a larger window"},
      {640, 480, 2000, 960, {360, 0, 1280, 960}, "wide window: bars left and right"},
      {640, 350, 1280, 960, {0, 0, 1280, 960}, "EGA stretched to 4:3"},
      {640, 200, 640, 480, {0, 0, 640, 480}, "CGA stretched to 4:3"},
      {720, 348, 1500, 1100, {30, 10, 1440, 1080}, "Hercules: 720 wide, 540 high per factor"},
      {640, 480, 320, 300, {0, 30, 320, 240}, "below factor 1: the largest 4:3 that fits"},
  };
  for (const Case& c : cases) {
    const PictureRect r = PictureLayout(c.fb_w, c.fb_h, c.out_w, c.out_h);
    EXPECT_EQ(r.x, c.expected.x) << c.what;
    EXPECT_EQ(r.y, c.expected.y) << c.what;
    EXPECT_EQ(r.w, c.expected.w) << c.what;
    EXPECT_EQ(r.h, c.expected.h) << c.what;
  }
}

TEST(SdlLayout, WindowPixelsMapBackToFramebufferPixels) {
  const PictureRect cga = PictureLayout(640, 200, 1300, 1000);  // at (10, 20), 1280 x 960
  int x = 0, y = 0;
  WindowToFrame(cga, 640, 200, 10, 20, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  WindowToFrame(cga, 640, 200, 10 + 641, 20 + 480, x, y);  // 4.8 window rows per CGA line
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 100);
  // Both directions are clamped on their own: x lies left of the picture and becomes 0, y lies far
  // below it and becomes the last line, 199, so the result can index the framebuffer.
  WindowToFrame(cga, 640, 200, 0, 5000, x, y);  // the letterbox clamps to the edge
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 199);
}

TEST(KeyScans, CharactersHaveTheScanCodesOfTheirKeys) {
  EXPECT_EQ(ScanOfLetter('X'), 45);
  EXPECT_EQ(ScanOfLetter('x'), 45);
  // Zero means no key. ScanOfLetter refuses a digit, while ScanOfChar also covers digits' shifted
  // signs, Space and control codes.
  EXPECT_EQ(ScanOfLetter('1'), 0);
  EXPECT_EQ(ScanOfChar('S'), 31);
  EXPECT_EQ(ScanOfChar('('), 10);
  EXPECT_EQ(ScanOfChar(' '), 57);
  EXPECT_EQ(ScanOfChar(13), 28);
  EXPECT_EQ(ScanOfChar(27), 1);
  // From here the arguments are bytes of the program's Cyrillic code page, and the scan is that of
  // the key holding the letter on a Russian layout.
  EXPECT_EQ(ScanOfChar(0x80), 33);  // А on the F key
  EXPECT_EQ(ScanOfChar(0xE6), 17);  // ц on W
  EXPECT_EQ(ScanOfChar(0xEF), 44);  // я on Z
  EXPECT_EQ(ScanOfChar(0xF7), 31);  // і where ы is
  EXPECT_EQ(ScanOfChar(0xB0), 0);   // a line-drawing character has no key
}

// Pending events belong to the module, not to the test, so a quit or key left by one test would
// make EventPending true in the next.
class InputModule : public ::testing::Test {
 protected:
  void SetUp() override { ResetInput(); }
  void TearDown() override { ResetInput(); }
};

TEST_F(InputModule, TypeAheadBufferKeepsOrderAndFlushes) {
  EXPECT_FALSE(KeyAvailable());
  // Reading an empty buffer returns 0 at once instead of waiting. A real key can't be mistaken for
  // it: F1 has character 0 but a non-zero scan.
  EXPECT_EQ(ReadKey(), 0);
  PostKey(KeyWord('a', 30));
  PostKey(KeyWord(0, kScanF1));
  EXPECT_TRUE(EventPending());
  EXPECT_EQ(ReadKey(), KeyWord('a', 30));
  EXPECT_EQ(ReadKey(), KeyWord(0, kScanF1));
  EXPECT_FALSE(KeyAvailable());
  PostKey(KeyWord('b', 48));
  FlushKeyboard();
  EXPECT_FALSE(KeyAvailable());
  EXPECT_FALSE(EventPending());
}

TEST_F(InputModule, PointerShowCountAsTheClassicDriver) {
  // The pointer shows only at count 0. The calls below take it from -1 to 0, hold it at 0 on the
  // second show, then go -1, -2, -1 and 0 again, until the last reset brings back -1.
  EXPECT_TRUE(MouseReset());
  EXPECT_FALSE(MouseVisible());  // reset leaves the count at -1
  MouseShow();
  EXPECT_TRUE(MouseVisible());
  MouseShow();  // never above 0: one hide hides it again
  MouseHide();
  EXPECT_FALSE(MouseVisible());
  MouseHide();
  MouseShow();
  EXPECT_FALSE(MouseVisible());  // two hides need two shows
  MouseShow();
  EXPECT_TRUE(MouseVisible());
  EXPECT_TRUE(MouseReset());
  EXPECT_FALSE(MouseVisible());
}

TEST_F(InputModule, PressesAreCountedPerButtonUntilQueried) {
  MouseReset();
  PostMouseButton(0, true, 10, 20);
  PostMouseButton(0, false, 10, 20);
  PostMouseButton(0, true, 30, 40);
  PostMouseButton(1, true, 50, 60);
  EXPECT_TRUE(EventPending());
  int x = 0, y = 0;
  // The value is a mask, bit 0 for button 0 and bit 1 for button 1. Button 0 counts as held
  // because its second press has had no release, and reading the mask leaves the press counts
  // alone.
  EXPECT_EQ(MouseButtons(x, y), 3);  // left and right held
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 60);
  EXPECT_EQ(MousePresses(0, x, y), 2);
  EXPECT_EQ(x, 30);  // the last press
  EXPECT_EQ(y, 40);
  EXPECT_EQ(MousePresses(0, x, y), 0);  // querying cleared it
  EXPECT_TRUE(EventPending());          // the right press is still there
  MouseClearPresses();
  EXPECT_EQ(MousePresses(1, x, y), 0);
  // Both buttons are still down here: a held button is state, and only an unqueried press counts
  // as an event.
  EXPECT_FALSE(EventPending());
  PostMouseButton(1, false, 50, 60);
  PostMouseButton(0, false, 50, 60);
  EXPECT_EQ(MouseButtons(x, y), 0);
  EXPECT_EQ(MousePresses(7, x, y), 0);  // no such button
}

// The wheel's notches add up at the pointer until taken; moves and releases
// are events only while the mouse is tracked (a drag), so that the pointer
// moving over a waiting program wakes nothing.
TEST_F(InputModule, WheelNotchesAddUpAndTrackedMovesAreEvents) {
  MouseReset();
  PostMouseMove(100, 120);
  EXPECT_FALSE(EventPending());
  PostMouseWheel(2);
  PostMouseMove(101, 122);
  PostMouseWheel(-5);
  EXPECT_TRUE(EventPending());
  int x = 0, y = 0;
  // The sum is 2 - 5 = -3, and the position is that of the latest move, not of the first notch.
  // Taking it sets the sum back to 0.
  EXPECT_EQ(MouseWheel(x, y), -3);
  EXPECT_EQ(x, 101);
  EXPECT_EQ(y, 122);
  EXPECT_EQ(MouseWheel(x, y), 0);
  EXPECT_FALSE(EventPending());
  PostMouseWheel(1000000);  // held to a bound, never an overflow
  EXPECT_EQ(MouseWheel(x, y), 1000);

  PostMouseButton(0, true, 10, 10);
  // Takes the press just posted, which would otherwise keep EventPending true and spoil the checks
  // on tracked moves.
  MousePresses(0, x, y);
  TrackMouse(true);
  EXPECT_FALSE(EventPending());
  // The button press already put the pointer at (10, 10), so only a real change of position may
  // count.
  PostMouseMove(10, 10);  // no move at all
  EXPECT_FALSE(TakeMouseChange());
  PostMouseMove(12, 10);
  EXPECT_TRUE(EventPending());
  PostMouseMove(14, 11);
  EXPECT_TRUE(TakeMouseChange()) << "once for the batch";
  EXPECT_FALSE(TakeMouseChange());
  EXPECT_FALSE(EventPending());
  PostMouseButton(1, false, 14, 11);  // a button that was not held
  EXPECT_FALSE(EventPending());
  // A release of a held button is a change while tracking, which is how a drag learns that it has
  // ended; the position comes with it.
  PostMouseButton(0, false, 15, 11);
  EXPECT_TRUE(TakeMouseChange());
  EXPECT_EQ(MouseButtons(x, y), 0);
  EXPECT_EQ(x, 15);
  TrackMouse(false);
  PostMouseMove(30, 30);
  EXPECT_FALSE(EventPending());
  EXPECT_EQ(MouseWheel(x, y), 0);
}

TEST_F(InputModule, PrintScreenOncePerPressQuitStays) {
  PostPrintScreen();
  EXPECT_TRUE(EventPending());
  EXPECT_FALSE(KeyAvailable());  // never a key word
  EXPECT_TRUE(TakePrintScreen());
  EXPECT_FALSE(TakePrintScreen());
  EXPECT_FALSE(EventPending());
  PostQuit();
  EXPECT_TRUE(QuitRequested());
  EXPECT_TRUE(EventPending());
  // Reading a key uses up that key only. The quit stays pending, so later waits keep returning
  // until it is cleared.
  PostKey(KeyWord(27, 1));
  ReadKey();
  EXPECT_TRUE(QuitRequested());
  EXPECT_TRUE(EventPending());
}

}  // namespace
}  // namespace platform
