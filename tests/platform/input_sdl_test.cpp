#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "shell/program.h"
namespace platform {
namespace {
// The SDL window on SDL's dummy video driver: it opens, shows the picture
// with the pointer, and a pending quit ends every wait at once.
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
}  // namespace
}  // namespace platform
