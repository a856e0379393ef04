// The type-ahead buffer between two reads: keys that reach the program while
// it waits are all read, in order; keys let in while a computation polls are
// dropped by the next read.
#include <chrono>
#include <string>

#include "ui_fixture.h"

namespace {

using uitest::StartDialog;

TEST(TypeAhead, ABurstWhileWaitingArrivesWholeKeysOfAComputationAreDropped) {
  std::string read;
  uint8_t polled = 0;
  driver::Driver d;
  ASSERT_TRUE(StartDialog(d, [&] {
    int x = 0, y = 0;
    for (int i = 0; i < 5; ++i) read += char(ui::ReadKeyOrClick(x, y) & 0xFF);
    // A computation polls until a key comes in: the burst "xy" arrives there.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do polled = ui::PollKeyOrClick();
    while (polled == 0 && std::chrono::steady_clock::now() < end);
    read += char(ui::ReadKeyOrClick(x, y) & 0xFF);  // y was typed while busy
    read += char(ui::ReadKeyOrClick(x, y) & 0xFF);
  }));
  ASSERT_TRUE(d.TypeBursts({"12+", "34", "xy", "z"}));
  ASSERT_TRUE(d.Type("!"));
  EXPECT_TRUE(d.Finished());
  EXPECT_EQ(polled, 'x');
  EXPECT_EQ(read, "12+34z!");
}

}  // namespace
