// The SDL window itself (on SDL's dummy video driver): opening, waiting, the
// refusal of drivers that show nothing, and SDL's key, text and wheel events
// as the program's key words and notches, pushed into SDL's queue through
// the backend.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/codepage.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/sdl_keys.h"
#include "shell/program.h"
#include "ui/messages.h"
namespace platform {
namespace {
// It opens, shows the picture with the pointer, and a pending quit ends
// every wait at once.
TEST(InputSdlWindow, OpensShowsAndReturnsFromWaitsOnceQuitIsSet) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ResetInput();
  SetBackend(&SdlBackend());
  ASSERT_TRUE(InitGraph(kDriverCGA, 4));
  SetFillStyle(kSolidFill, 1);
  Bar(0, 0, 100, 100);
  MouseReset();
  MouseShow();
  PumpEvents();
  Delay(5);
  const uint32_t t0 = TicksMs();
  Delay(30);
  EXPECT_GE(TicksMs() - t0, 30u) << "Delay sleeps in the window";
  ASSERT_TRUE(InitGraph(kDriverHerc, 0));  // another mode: the picture is made anew
  PostQuit();
  WaitForInput();  // returns at once
  EXPECT_TRUE(QuitRequested());
  CloseGraph();
  SetBackend(nullptr);
  ResetInput();
}

// The window is never smaller than the picture at 1x (a smaller one could only
// drop rows and columns): the minimum follows the mode, and a window shrunk
// past it by a window manager that ignores it grows back at the size change.
TEST(InputSdlWindow, NeverSmallerThanThePictureAtOneToOne) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ResetInput();
  SetBackend(&SdlBackend());
  struct Mode {
    int16_t driver, mode;
    int min_w, min_h;
  };
  for (const Mode m : {Mode{kDriverVGA, 2, 640, 480}, Mode{kDriverHerc, 0, 720, 540},
                       Mode{kDriverCGA, 4, 640, 480}}) {
    ASSERT_TRUE(InitGraph(m.driver, m.mode));
    int w = 0, h = 0, min_w = 0, min_h = 0;
    ASSERT_TRUE(SdlWindowSize(w, h, min_w, min_h));
    EXPECT_EQ(min_w, m.min_w) << m.driver;
    EXPECT_EQ(min_h, m.min_h) << m.driver;
    EXPECT_GE(w, m.min_w) << m.driver;
    EXPECT_GE(h, m.min_h) << m.driver;

    ASSERT_TRUE(SdlShrinkWindow(m.min_w / 2, m.min_h / 2));
    PumpEvents();  // the size change comes in as an SDL window event
    ASSERT_TRUE(SdlWindowSize(w, h, min_w, min_h));
    EXPECT_EQ(min_w, m.min_w) << m.driver;
    EXPECT_EQ(min_h, m.min_h) << m.driver;
    EXPECT_EQ(w, m.min_w) << m.driver;
    EXPECT_EQ(h, m.min_h) << m.driver;
  }
  CloseGraph();
  SetBackend(nullptr);
  ResetInput();
}

// SIGTERM is a request to end, as the close button is: the program then saves
// its desktop first. A request taken back leaves the next one to come.
TEST(InputSdlWindow, SigtermIsARequestToEnd) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ResetInput();
  SetBackend(&SdlBackend());
  ASSERT_TRUE(InitGraph(kDriverVGA, 2));
  ASSERT_EQ(raise(SIGTERM), 0);
  PumpEvents();
  EXPECT_TRUE(QuitRequested());
  ClearQuitRequest();
  EXPECT_FALSE(QuitRequested());
  ASSERT_EQ(raise(SIGTERM), 0);
  PumpEvents();
  EXPECT_TRUE(QuitRequested());
  CloseGraph();
  SetBackend(nullptr);
  ResetInput();
}

// With no display, SDL would fall back to a driver that shows nothing: the
// window refuses it with one line on stderr and the program ends with 1.
TEST(InputSdlWindow, NoDisplayIsRefusedUnlessADriverIsAskedFor) {
  if (access("/dev/dri", F_OK) == 0) GTEST_SKIP() << "a DRM device could show the window";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("XDG_RUNTIME_DIR");  // no default Wayland socket either
  unsetenv("SDL_VIDEODRIVER");
  ResetInput();
  SetBackend(&SdlBackend());
  EXPECT_FALSE(InitGraph(kDriverVGA, 2));
  EXPECT_FALSE(GraphActive());

  testing::internal::CaptureStderr();
  EXPECT_EQ(shell::RunProgram({}), 1);
  const std::string said = testing::internal::GetCapturedStderr();
  // (The system's display libraries may add lines of their own.)
  const std::string line = ToUtf8(ui::Msg(ui::MsgId::kStartNoDisplay)) + "\n";
  const size_t at = said.find(line);
  EXPECT_NE(at, std::string::npos) << said;
  EXPECT_EQ(said.find("talx1:", at + 1), std::string::npos) << "one line: " << said;

  setenv("SDL_VIDEODRIVER", "offscreen", 1);  // asked for by name: taken
  EXPECT_TRUE(InitGraph(kDriverVGA, 2));
  CloseGraph();
  SetBackend(nullptr);
  ResetInput();
}
// SDL keycodes of the keys that type no character.
constexpr int32_t kSdlKeyF4 = 0x4000003D;
constexpr int32_t kSdlKeyCaret = '^';
constexpr int32_t kSdlKeyKp7 = 0x4000005F;

void PushKey(int scancode, int32_t sym, uint16_t mod, const char* text = nullptr) {
  ASSERT_TRUE(SdlPushKeyEvent(scancode, sym, mod, text));
}
constexpr int Letter(char c) {
  return kSdlScanA + (c - 'a');
}

std::vector<uint16_t> KeysRead() {
  WaitForInput();
  std::vector<uint16_t> words;
  while (KeyAvailable()) words.push_back(ReadKey());
  return words;
}

// Key presses with the text events that follow them, as a German, French or
// Russian layout sends them, all queued before the program looks.
TEST(InputSdlWindow, KeyAndTextEventsBecomeKeyWords) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ResetInput();
  SetBackend(&SdlBackend());
  ASSERT_TRUE(InitGraph(kDriverVGA, 2));
  PushKey(Letter('z'), 'y', 0, "y");                       // German y
  PushKey(kSdlScanRightBracket, '+', kSdlModLShift, "*");  // German *
  PushKey(Letter('s'), 0x44B, 0, "\xD1\x8B");              // Russian ы
  PushKey(Letter('x'), 'x', kSdlModLAlt, "x");             // Alt-X: its text is not typed
  PushKey(kSdlScanF1 + 3, kSdlKeyF4, 0);                   // F4
  PushKey(kSdlScanLeftBracket, kSdlKeyCaret, 0);           // a dead key: nothing yet
  PushKey(kSdlScanSpace, ' ', 0, "^");                     // ... then Space: ^
  PushKey(kSdlScanKp1 + 6, kSdlKeyKp7, kSdlModNum, "7");   // keypad 7 by position
  ASSERT_TRUE(SdlPushTextEvent("\xD1\x81("));              // text of an input method: с(
  PushKey(kSdlScan1 + 1, 0xE9, 0, "\xC3\xA9");             // French é falls back to 2
  const std::vector<uint16_t> expected = {
      KeyWord('y', 21), KeyWord('*', 9),  KeyWord('s', 31), KeyWord(0, 45),   KeyWord(0, 62),
      KeyWord('^', 7),  KeyWord('7', 71), KeyWord('c', 46), KeyWord('(', 10), KeyWord('2', 3)};
  EXPECT_EQ(KeysRead(), expected);
  EXPECT_EQ(ShiftState(), 0);

  // A burst of keys queued in the window arrives whole.
  for (char c : std::string("123456789+123456789")) {
    PushKey(c == '+' ? kSdlScanEquals : kSdlScan1 + (c - '1'), c, c == '+' ? kSdlModLShift : 0,
            std::string(1, c).c_str());
  }
  std::string typed;
  for (uint16_t w : KeysRead()) typed += char(KeyChar(w));
  EXPECT_EQ(typed, "123456789+123456789");

  // The wheel: whole notches, a "natural" direction turned back, added up.
  ASSERT_TRUE(SdlPushWheelEvent(2, false));
  ASSERT_TRUE(SdlPushWheelEvent(1, true));
  WaitForInput();
  int x = 0, y = 0;
  EXPECT_EQ(MouseWheel(x, y), 1);

  ASSERT_TRUE(SdlPushCloseEvent());
  WaitForInput();
  EXPECT_TRUE(QuitRequested()) << "the close button, or Alt-F4 taken by the window manager";
  CloseGraph();
  SetBackend(nullptr);
  ResetInput();
}
}  // namespace
}  // namespace platform
