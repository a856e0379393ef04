#include <gtest/gtest.h>
#include <stdlib.h>
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/input.h"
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
}  // namespace
}  // namespace platform
