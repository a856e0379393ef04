// The one availability check of the dispatcher, through the real program: a
// key, a screen zone and a toolbar button of a command whose menu item is
// unavailable do what the command's row says for that case (nothing at all,
// or what the program has always shown there), and the same roads run the
// command once its item is available.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver.h"
#include "e2e_util.h"
#include "objects/scale.h"
#include "objects/selection.h"
#include "objects/slots.h"
#include "shell/menus.h"
#include "shell/shell_state.h"
#include "ui/windows.h"

namespace {

constexpr int kH = 14;  // CellHeight on the VGA screen

// A click on toolbar button k (0..9, top to bottom) of the VGA screen.
struct Click {
  int x, y;
};
constexpr Click Button(int k) {
  return {19, kH + 14 + 18 * k + 8};
}
constexpr Click kFormulaLine{500, 8 * kH + 5};  // zone 26 of the object panel
constexpr Click kSecondLine{500, 14 * kH + 5};  // zone 24

class Availability : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = e2e::WithEmptyDesktop(e2e::FreshDir("availability"));
    ASSERT_TRUE(d.Start(e2e::Options({"VGA"}, dir_)));
  }
  void TearDown() override { d.Stop(); }

  void Keys(std::initializer_list<const char*> keys) {
    for (const char* k : keys) ASSERT_TRUE(d.Key(k));
  }
  void NewFunction(const std::string& y) {
    ASSERT_TRUE(d.Key("F4"));
    e2e::Answer(d, y);
    e2e::Answer(d, "");
    e2e::Answer(d, "");
  }
  // A key name or a click, as the learner takes the road.
  struct Road {
    const char* what;
    const char* key;  // nullptr: the click
    Click click;
  };
  void Take(const Road& r) {
    if (r.key) {
      ASSERT_TRUE(d.Key(r.key)) << r.what;
    } else {
      ASSERT_TRUE(d.Click(r.click.x, r.click.y)) << r.what;
    }
  }
  // The screen right of the toolbar (a button's flash redraws the button's
  // frame, over the toolbar's own top line for the first button).
  std::vector<int> Screen() {
    std::vector<int> p;
    for (int y = 0; y < 480; ++y)
      for (int x = 33; x < 640; ++x) p.push_back(d.Pixel(x, y));
    return p;
  }
  // The sections of the state dump a command could change, the shell's
  // counters of dispatches left out.
  std::string World() {
    const std::string s = d.State();
    const size_t a = s.find("\"windows\":"), b = s.find("\"shell\":");
    return a == std::string::npos || b == std::string::npos ? s : s.substr(a, b - a);
  }
  int Dispatches() { return shell::Shell().dispatch_count; }
  bool ItemAvailable(int code) { return shell::ItemAvailable(code, objects::Selection()); }

  // Each road of an unavailable command (its item unavailable too) is
  // dispatched and changes neither the screen nor the state.
  void ExpectNothing(int code, std::initializer_list<Road> roads) {
    for (const Road& r : roads) {
      ASSERT_FALSE(ItemAvailable(code)) << r.what;
      const std::vector<int> screen = Screen();
      const std::string world = World();
      const int dispatches = Dispatches();
      Take(r);
      EXPECT_EQ(Dispatches(), dispatches + 1) << r.what << ": not dispatched";
      EXPECT_EQ(World(), world) << r.what;
      EXPECT_TRUE(Screen() == screen) << r.what << ": the screen changed";
    }
  }

  std::string dir_;
  driver::Driver d;
};

TEST_F(Availability, RoadsOfUnavailableCommandsDoNothing) {
  // Empty slots: nothing to delete, edit or integrate.
  ExpectNothing(156, {{"F8", "F8", {}}, {"delete button", nullptr, Button(1)}});
  ExpectNothing(151, {{"formula line", nullptr, kFormulaLine}});
  ExpectNothing(152, {{"second line", nullptr, kSecondLine}});
  ExpectNothing(180, {{"F10", "F10", {}}});

  // A polar function is no function of x: F10 still does nothing.
  Keys({"Alt-F"});
  ASSERT_TRUE(d.Key("F4"));
  for (int i = 0; i < 3; ++i) e2e::Answer(d, i == 0 ? "1" : "");
  ASSERT_NE(objects::SlotObject(1), nullptr);
  ExpectNothing(180, {{"F10 on r(f)", "F10", {}}});

  // All five slots taken, the current one the third: F4 and its button
  // change nothing, not even the current slot.
  Keys({"Alt-X"});
  for (int i = 0; i < 4; ++i) NewFunction("X+" + std::to_string(i));
  ASSERT_EQ(objects::Selection().FreeSlotCount, 0);
  Keys({"Alt-3"});
  ExpectNothing(150, {{"F4", "F4", {}}, {"new object button", nullptr, Button(0)}});
  EXPECT_EQ(objects::Selection().CurrentSlot, 3);
}

// F5 and its button with nothing to plot (nothing marked, the current slot
// empty) clear the picture, as they always have: the screen is the one F7 gives.
TEST_F(Availability, PlotWithNothingToPlotClearsThePicture) {
  NewFunction("SIN(X)");
  for (const Road& r : {Road{"F5", "F5", {}}, Road{"plot button", nullptr, Button(3)}}) {
    Keys({"Alt-1", "F5"});  // the function, current and marked, plotted
    ASSERT_TRUE(objects::SlotObject(1)->Plotted) << r.what;
    Keys({"Alt-F1", "Alt-2"});  // unmarked, and the current slot empty
    ASSERT_FALSE(ItemAvailable(160)) << r.what;
    ASSERT_TRUE(ItemAvailable(162)) << r.what;
    Take(r);
    EXPECT_FALSE(objects::SlotObject(1)->Plotted) << r.what;
    EXPECT_FALSE(objects::Scale().PictureShown) << r.what;
    const std::vector<int> cleared = Screen();
    Keys({"F7"});
    EXPECT_TRUE(Screen() == cleared) << r.what << ": not the picture F7 gives";
    Keys({"Alt-F1"});  // marked again for the next road
  }
}

// A polyline has no parameters: its "edit parameters" item is unavailable,
// and a click on the second line of the object panel only draws the status
// table again, opening nothing; on a function the same click asks for the
// interval.
TEST_F(Availability, SecondLineOfAPolylineRedrawsTheStatusOnly) {
  Keys({"Alt-B", "F4", "Enter", "Enter"});
  for (const char* line : {"0 0", "1 0", "1 1"}) {
    ASSERT_TRUE(d.Type(line));
    ASSERT_TRUE(d.Key("Enter"));
  }
  Keys({"F2"});
  ASSERT_NE(objects::CurrentSlotObject(), nullptr);
  ASSERT_FALSE(ItemAvailable(152));

  const std::vector<int> screen = Screen();
  const std::string world = World();
  const size_t mark = d.Mark();
  ASSERT_TRUE(d.Click(kSecondLine.x, kSecondLine.y));
  int panel_texts = 0;
  for (const platform::DrawnText& t : d.TextsSince(mark))
    if (t.x >= 432 && t.y >= 7 * kH + 15 && t.y <= 20 * kH + 4) ++panel_texts;
  EXPECT_GT(panel_texts, 0) << "the object panel was not drawn again";
  EXPECT_EQ(World(), world);
  EXPECT_TRUE(Screen() == screen);

  Keys({"Alt-X", "Alt-2"});
  NewFunction("X");
  ASSERT_TRUE(ItemAvailable(152));
  ASSERT_TRUE(d.Click(kSecondLine.x, kSecondLine.y));
  EXPECT_GT(ui::WindowDepth(), 0) << "the interval prompt did not open";
  Keys({"Esc"});
}

}  // namespace
