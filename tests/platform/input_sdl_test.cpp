// The SDL window itself (on SDL's dummy video driver): opening, waiting, the
// refusal of drivers that show nothing, and SDL's key and text events as the
// program's key words. This test includes SDL to push those events.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "shell/program.h"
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
  testing::internal::CaptureStderr();
  EXPECT_FALSE(InitGraph(kDriverVGA, 2));
  const std::string said = testing::internal::GetCapturedStderr();
  // (The system's display libraries may add lines of their own.)
  const size_t at = said.find("talx1: no display is available\n");
  EXPECT_NE(at, std::string::npos) << said;
  EXPECT_EQ(said.find("talx1:", at + 1), std::string::npos) << "one line: " << said;
  EXPECT_FALSE(GraphActive());

  testing::internal::CaptureStderr();
  EXPECT_EQ(shell::RunProgram({}), 1);
  testing::internal::GetCapturedStderr();

  setenv("SDL_VIDEODRIVER", "offscreen", 1);  // asked for by name: taken
  EXPECT_TRUE(InitGraph(kDriverVGA, 2));
  CloseGraph();
  SetBackend(nullptr);
  ResetInput();
}
void PushKey(SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod, const char* text = nullptr) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  if (!text) return;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, text, sizeof e.text.text - 1);
  ASSERT_EQ(SDL_PushEvent(&e), 1);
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
  PushKey(SDL_SCANCODE_Z, 'y', KMOD_NONE, "y");               // German y
  PushKey(SDL_SCANCODE_RIGHTBRACKET, '+', KMOD_LSHIFT, "*");  // German *
  PushKey(SDL_SCANCODE_S, 0x44B, KMOD_NONE, "\xD1\x8B");      // Russian ы
  PushKey(SDL_SCANCODE_X, 'x', KMOD_LALT, "x");               // Alt-X: its text is not typed
  PushKey(SDL_SCANCODE_F4, SDLK_F4, KMOD_NONE);               // F4
  PushKey(SDL_SCANCODE_LEFTBRACKET, SDLK_CARET, KMOD_NONE);   // a dead key: nothing yet
  PushKey(SDL_SCANCODE_SPACE, ' ', KMOD_NONE, "^");           // ... then Space: ^
  PushKey(SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, "7");       // keypad 7 by position
  SDL_Event text;
  std::memset(&text, 0, sizeof text);
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "\xD1\x81(");  // text of an input method: с(
  ASSERT_EQ(SDL_PushEvent(&text), 1);
  PushKey(SDL_SCANCODE_2, 0xE9, KMOD_NONE, "\xC3\xA9");  // French é falls back to 2
  const std::vector<uint16_t> expected = {
      KeyWord('y', 21), KeyWord('*', 9),  KeyWord('s', 31), KeyWord(0, 45),   KeyWord(0, 62),
      KeyWord('^', 7),  KeyWord('7', 71), KeyWord('c', 46), KeyWord('(', 10), KeyWord('2', 3)};
  EXPECT_EQ(KeysRead(), expected);
  EXPECT_EQ(ShiftState(), 0);

  // A burst of keys queued in the window arrives whole.
  for (char c : std::string("123456789+123456789")) {
    PushKey(c == '+' ? SDL_SCANCODE_EQUALS : SDL_Scancode(SDL_SCANCODE_1 + (c - '1')), c,
            c == '+' ? KMOD_LSHIFT : KMOD_NONE, std::string(1, c).c_str());
  }
  std::string typed;
  for (uint16_t w : KeysRead()) typed += char(KeyChar(w));
  EXPECT_EQ(typed, "123456789+123456789");

  SDL_Event close;
  std::memset(&close, 0, sizeof close);
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  ASSERT_EQ(SDL_PushEvent(&close), 1);
  WaitForInput();
  EXPECT_TRUE(QuitRequested()) << "the close button, or Alt-F4 taken by the window manager";
  CloseGraph();
  SetBackend(nullptr);
  ResetInput();
}
}  // namespace
}  // namespace platform
