// How often the computations' poll reads the clock and lets the window's
// events in, against a backend whose clock the test sets.
#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/input.h"
#include "ui/input.h"

namespace {

struct ClockBackend final : platform::Backend {
  bool Open() override { return true; }
  void Close() override {}
  void Pump(bool) override { ++pumps; }
  void Delay(int) override {}
  uint32_t TicksMs() override {
    ++reads;
    return now += step;
  }
  uint32_t now = 1000;
  uint32_t step = 0;  // added by every read
  int reads = 0, pumps = 0;
};

class PollClock : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetInput();
    ui::InitInput();
    platform::SetBackend(&backend);
  }
  void TearDown() override { platform::SetBackend(nullptr); }
  void Poll(int n) {
    for (int i = 0; i < n; ++i) EXPECT_EQ(ui::PollKeyOrClick(), 0);
  }
  ClockBackend backend;
};

TEST_F(PollClock, FastPollsReadTheClockRarelyAndStillPumpSoonAfterTenMilliseconds) {
  Poll(1);
  EXPECT_EQ(backend.pumps, 1) << "the first poll lets the events in";
  Poll(2000);
  EXPECT_LE(backend.reads, 2000 / 32 + 8) << "within one millisecond the clock is seldom read";
  EXPECT_EQ(backend.pumps, 1);
  backend.now += 10;
  int polls = 0;
  while (backend.pumps == 1 && polls < 1000) {
    Poll(1);
    ++polls;
  }
  EXPECT_EQ(backend.pumps, 2);
  EXPECT_LE(polls, 32) << "the next read is at most the longest skip away";
  // A new millisecond starts again from a read on every poll.
  const int reads = backend.reads;
  Poll(1);
  EXPECT_EQ(backend.reads, reads + 1);
}

TEST_F(PollClock, PollsAMillisecondApartReadTheClockEveryTimeAndPumpEveryTenth) {
  backend.step = 1;  // as the driver's virtual clock: each read is a millisecond later
  Poll(101);
  EXPECT_EQ(backend.reads, 101);
  EXPECT_EQ(backend.pumps, 11);
}

TEST_F(PollClock, AKeyLetInByThePumpIsTaken) {
  Poll(1);
  platform::PostKey(27 | (platform::kScanEsc << 8));
  EXPECT_EQ(ui::PollKeyOrClick(), ui::kCharEsc);
}

}  // namespace
