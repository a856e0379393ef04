// The object slots through the real program: creating, cancelling, marking,
// choosing, deleting, the interval and scale dialogs, the plotting points,
// and the picture of three functions in automatic scale (a golden PNG per
// edition; TALX1_UPDATE_GOLDEN=1 rewrites it).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../golden_util.h"
#include "driver/driver.h"
#include "e2e_util.h"
#include "graph_picture.h"
#include "objects/scale.h"
#include "objects/slots.h"
#include "shell/shell_state.h"
#include "ui/messages.h"
#include "ui/screen_layout.h"

namespace {

using M = ui::MsgId;

const std::string kEdition(ui::Edition());

constexpr int kH = 14;  // CellHeight on the VGA screen

class Slots : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = e2e::FreshDir("objects");
    // An empty desktop: no title screen, no objects.
    std::ofstream(dir_ + "/TALX1.DSK", std::ios::binary)
        .write("\x00\xff\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12);
    ASSERT_TRUE(d.Start(e2e::Options({"VGA"}, dir_)));
  }
  void TearDown() override { d.Stop(); }

  // F4 with a formula (empty: the proposed one) and interval ends (empty: kept).
  void NewFunction(const std::string& y, const std::string& a = "", const std::string& b = "") {
    ASSERT_TRUE(d.Key("F4"));
    Answer(y);
    Answer(a);
    Answer(b);
  }
  void Answer(const std::string& text) { e2e::Answer(d, text); }
  // Opens pull-down `menu` from the bar and chooses row `row`.
  void Menu(int menu, int row) { e2e::ChooseMenu(d, menu, row); }
  std::vector<platform::DrawnText> TextsOf(const std::string& key) {
    const size_t mark = d.Mark();
    EXPECT_TRUE(d.Key(key)) << key;
    return d.TextsSince(mark);
  }
  static bool Has(const std::vector<platform::DrawnText>& texts, std::string_view utf8) {
    for (const auto& t : texts)
      if (t.text == utf8) return true;
    return false;
  }
  std::vector<int> GraphPixels() {
    const ui::Rect r = ui::ComputeLayout(639, 479, kH).PlotArea;
    std::vector<int> p;
    for (int y = r.y1; y <= r.y2; ++y)
      for (int x = r.x1; x <= r.x2; ++x) p.push_back(d.Pixel(x, y));
    return p;
  }
  static int Count(const std::vector<int>& pixels, int colour) {
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
  }

  objects::SelectionState& S() { return objects::Selection(); }
  // The state dump's section "objects" (the dispatcher's own counters aside).
  std::string ObjectsState() {
    const std::string state = d.State();
    const size_t from = state.find("\"objects\":");
    return from == std::string::npos ? "" : state.substr(from, state.find("\"shell\":") - from);
  }
  objects::GraphObject* Slot(int n) { return objects::SlotObject(n); }

  std::string dir_;
  driver::Driver d;
};

TEST_F(Slots, ANewObjectIsMarkedNotPlottedAndShownAsX1) {
  const size_t mark = d.Mark();
  NewFunction("SIN(X)");
  const objects::GraphObject* o = Slot(1);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->Formula.Text().View(), "SIN(X)");
  EXPECT_TRUE(o->Marked);
  EXPECT_FALSE(o->Plotted);
  EXPECT_EQ(o->Color, 11);
  EXPECT_NEAR(double(o->ExtentMaxY), 1, 1e-3);  // recomputed
  bool x1 = false;
  for (const auto& t : d.TextsSince(mark))
    if (t.text == "X1" && t.x == 431 + 12 && t.y == kH + 26 + 2 && t.color == 11) x1 = true;
  EXPECT_TRUE(x1);
  const std::string state = d.State();
  EXPECT_NE(state.find("\"objects\":{\"slots\":[{\"kind\":0"), std::string::npos) << state;
  EXPECT_NE(state.find("\"formula\":\"SIN(X)\""), std::string::npos);
}

TEST_F(Slots, WithNothingMarkedTheCurrentObjectCounts) {
  NewFunction("X");
  NewFunction("X*X");
  EXPECT_EQ(S().MarkedCount, 2);
  ASSERT_TRUE(d.Key("Alt-F1"));
  ASSERT_TRUE(d.Key("Alt-F2"));
  EXPECT_FALSE(Slot(1)->Marked);
  EXPECT_FALSE(Slot(2)->Marked);
  ASSERT_TRUE(d.Key("Alt-1"));
  EXPECT_EQ(S().MarkedCount, 1);
  EXPECT_EQ(S().MarkedList[1], 1);
  EXPECT_EQ(S().MarkedFunctionCount, 1);
  EXPECT_EQ(S().MarkedCurveCount, 1);
  EXPECT_EQ(S().FreeSlotCount, 3);
  ASSERT_TRUE(d.Key("Alt-4"));  // an empty current slot
  EXPECT_EQ(S().CurrentSlot, 4);
  EXPECT_EQ(S().MarkedCount, 0);
  EXPECT_EQ(S().MarkedFunctionCount, 0);
  // Clicks on the slot row and the mark row.
  ASSERT_TRUE(d.Click(431 + 39 + 5, kH + 30));
  EXPECT_EQ(S().CurrentSlot, 2);
  ASSERT_TRUE(d.Click(431 + 5, 2 * kH + 28));
  EXPECT_TRUE(Slot(1)->Marked);
  EXPECT_EQ(S().MarkedCount, 1);
  EXPECT_EQ(S().MarkedList[1], 1);
}

TEST_F(Slots, F4WithAllSlotsFullChangesNothing) {
  for (int i = 0; i < 5; ++i) NewFunction("");
  ASSERT_TRUE(d.Key("Alt-3"));
  const std::string before = ObjectsState();
  ASSERT_TRUE(d.Key("F4"));
  EXPECT_EQ(ObjectsState(), before);
  EXPECT_EQ(S().CurrentSlot, 3);
}

TEST_F(Slots, F4TakesTheFirstEmptySlotAndACancelRestoresTheCurrentOne) {
  for (int i = 0; i < 3; ++i) NewFunction("");
  ASSERT_TRUE(d.Key("Alt-1"));
  ASSERT_TRUE(d.Key("F8"));
  ASSERT_FALSE(Slot(1));
  ASSERT_TRUE(d.Key("Alt-3"));
  ASSERT_TRUE(d.Key("F4"));  // the formula window is open now
  EXPECT_EQ(S().CurrentSlot, 1);
  EXPECT_TRUE(Slot(1));
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_FALSE(Slot(1));
  EXPECT_FALSE(Slot(4));
  EXPECT_EQ(S().CurrentSlot, 3);
}

TEST_F(Slots, ACancelledNewObjectLeavesTheSlotEmpty) {
  ASSERT_TRUE(d.Key("Alt-S"));
  EXPECT_EQ(S().CurrentKind, objects::kKindSample);
  ASSERT_TRUE(d.Key("F4"));
  ASSERT_TRUE(d.Key("Esc"));  // the sample's entry dialog
  EXPECT_FALSE(Slot(1));
  ASSERT_TRUE(d.Click(431 + 2, 3 * kH + 24));  // the kind selector, first cell
  EXPECT_EQ(S().CurrentKind, objects::kKindExplicit);
}

TEST_F(Slots, TheIntervalNeedsAToBeBelowB) {
  NewFunction("X", "3", "3");  // refused: the defaults stay
  EXPECT_EQ(Slot(1)->DomainMin(), -5);
  EXPECT_EQ(Slot(1)->DomainMax(), 5);
  // "Изменить отрезок": a formula for an end, then a reversed interval.
  Menu(0, 2);
  Answer("-PI");
  Answer("2*PI");
  EXPECT_EQ(Slot(1)->DomainMinExpr.formula.Text().View(), "-PI");
  EXPECT_NEAR(double(Slot(1)->DomainMax()), 2 * 3.14159265358979, 1e-12);
  EXPECT_NEAR(double(Slot(1)->ExtentMinX), -3.14159265358979, 1e-12);  // recomputed
  Menu(0, 2);
  Answer("2");
  Answer("1");
  EXPECT_EQ(Slot(1)->DomainMinExpr.formula.Text().View(), "-PI");
  // Esc in the first prompt keeps the interval too.
  Menu(0, 2);
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_EQ(Slot(1)->DomainMinExpr.formula.Text().View(), "-PI");
}

TEST_F(Slots, EditingAPlottedObjectRedrawsThePicture) {
  NewFunction("X");
  ASSERT_TRUE(d.Key("F5"));
  EXPECT_TRUE(Slot(1)->Plotted);
  Menu(0, 1);  // "Изменить функцию"
  Answer("X*X");
  EXPECT_EQ(Slot(1)->Formula.Text().View(), "X*X");
  EXPECT_TRUE(Slot(1)->Plotted);
  EXPECT_NEAR(double(objects::Scale().window.MinY), 0, 0.5);  // fitted to 0..25 again
  EXPECT_GT(objects::Scale().window.MaxY, 25);
}

TEST_F(Slots, DeletingRedrawsOnlyWhenThePlotHadTheObject) {
  NewFunction("X/2");
  NewFunction("X*X/5");
  ASSERT_TRUE(d.Key("F5"));
  NewFunction("SIN(X)");  // slot 3, not plotted
  const std::vector<int> before = GraphPixels();
  EXPECT_GT(Count(before, 5), 100);  // slot 2's colour
  ASSERT_TRUE(d.Key("F8"));
  EXPECT_FALSE(Slot(3));
  EXPECT_EQ(GraphPixels(), before);

  ASSERT_TRUE(d.Key("Alt-2"));
  ASSERT_TRUE(d.Key("F8"));
  const std::vector<int> after = GraphPixels();
  EXPECT_EQ(Count(after, 5), 0);
  EXPECT_GT(Count(after, 11), 100);
  EXPECT_TRUE(Slot(1)->Plotted);
  EXPECT_LT(objects::Scale().window.MaxY, 3);  // fitted to X/2 alone
  // The last plotted object gone: the picture is cleared.
  ASSERT_TRUE(d.Key("Alt-1"));
  ASSERT_TRUE(d.Key("F8"));
  EXPECT_EQ(Count(GraphPixels(), 11), 0);
  EXPECT_FALSE(objects::Scale().PictureShown);
}

TEST_F(Slots, ChoosingMovesOverTheSlotsAndMarks) {
  NewFunction("X");
  NewFunction("X*X");
  NewFunction("X*X*X");
  const size_t mark = d.Mark();
  Menu(0, 7);  // "Выбор"
  EXPECT_TRUE(Has(d.TextsSince(mark), "Выберите нужную функ-") ||
              Has(d.TextsSince(mark), "Виберiть потрiбну функ-"));
  ASSERT_TRUE(d.Key("Left"));
  EXPECT_EQ(S().CurrentSlot, 2);
  ASSERT_TRUE(d.Key("Space"));
  EXPECT_FALSE(Slot(2)->Marked);
  ASSERT_TRUE(d.Key("Left"));
  ASSERT_TRUE(d.Key("Left"));  // wraps to slot 5
  EXPECT_EQ(S().CurrentSlot, 5);
  ASSERT_TRUE(d.Key("Space"));  // an empty slot: nothing to mark
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(S().CurrentSlot, 5);
  EXPECT_TRUE(Slot(1)->Marked);
  EXPECT_FALSE(Slot(2)->Marked);
  EXPECT_TRUE(Slot(3)->Marked);
}

// Alt-U inside an open pull-down: the pull-down is closed before the user
// scale redraws the picture, so the screen is the one Alt-U on the bar gives
// (not the old picture put back from under the pull-down).
TEST_F(Slots, UserScaleFromInsideAPullDownShowsTheNewPicture) {
  NewFunction("X*X");
  ASSERT_TRUE(d.Key("F5"));
  auto user_scale = [&] {
    ASSERT_TRUE(d.Key("Alt-U"));
    for (const char* v : {"-2", "2", "-2", "2"}) Answer(v);
  };
  auto picture = [&] {
    std::vector<int> p;
    const ui::ScreenLayout l = ui::ComputeLayout(639, 479, kH);
    for (int y = l.GraphFrame.y1; y <= l.GraphFrame.y2; y += 2)
      for (int x = l.GraphFrame.x1; x <= l.GraphFrame.x2; x += 2) p.push_back(d.Pixel(x, y));
    return p;
  };
  const std::vector<int> before = picture();
  ASSERT_TRUE(d.Key("Right"));
  ASSERT_TRUE(d.Key("Enter"));  // "График" lies over the picture
  user_scale();
  EXPECT_EQ(shell::Shell().open_menu, 0);
  EXPECT_EQ(objects::Scale().window, (objects::Window{-2, 2, -2, 2}));
  const std::vector<int> from_menu = picture();
  EXPECT_NE(from_menu, before);
  user_scale();  // the same window again, from the bar
  EXPECT_EQ(picture(), from_menu);
}

TEST_F(Slots, CancellingTheUserScaleLeavesTheWindowButNotTheMode) {
  const size_t mark = d.Mark();
  ASSERT_TRUE(d.Key("Alt-U"));
  Answer("-1");               // MinX
  ASSERT_TRUE(d.Key("Esc"));  // at MaxX
  EXPECT_FALSE(objects::Scale().AutoScale);
  EXPECT_EQ(objects::Scale().window, (objects::Window{-5, 5, -5, 5}));
  EXPECT_TRUE(Has(d.TextsSince(mark), ui::MsgUtf8(M::kScaleUser)));

  ASSERT_TRUE(d.Key("Alt-U"));
  Answer("-1");
  Answer("1");
  Answer("2");
  Answer("2");  // MinY = MaxY: dropped silently
  EXPECT_EQ(objects::Scale().window, (objects::Window{-5, 5, -5, 5}));
  ASSERT_TRUE(d.Key("Alt-U"));
  Answer("-1");
  Answer("1");
  Answer("0");
  Answer("2*PI");
  EXPECT_EQ(objects::Scale().window.MinX, -1);
  EXPECT_NEAR(double(objects::Scale().window.MaxY), 6.283185307179586, 1e-15);
  // In user scale a plot keeps the window.
  NewFunction("X*100");
  ASSERT_TRUE(d.Key("F5"));
  EXPECT_EQ(objects::Scale().window.MinX, -1);
  ASSERT_TRUE(d.Key("Alt-A"));
  EXPECT_TRUE(objects::Scale().AutoScale);
  ASSERT_TRUE(d.Key("F5"));
  EXPECT_GT(objects::Scale().window.MaxY, 400);
}

TEST_F(Slots, PlottingPointsFromTenToFiveHundred) {
  struct {
    const char* answer;
    int points;
    bool refused;
  } cases[] = {
      {"10", 10, false},   {"9.9", 10, true},  {"12.5", 12, false},  // halves to even
      {"500", 500, false}, {"501", 500, true}, {"2*50", 100, false},
  };
  for (const auto& c : cases) {
    Menu(4, 2);
    ASSERT_TRUE(d.Type(c.answer));
    const std::vector<platform::DrawnText> texts = TextsOf("Enter");
    EXPECT_EQ(Has(texts, ui::MsgUtf8(M::kInvalidValue)), c.refused) << c.answer;
    if (c.refused) {
      ASSERT_TRUE(d.Key("Enter"));  // the message box
    }
    EXPECT_EQ(objects::Scale().PlotPoints, c.points) << c.answer;
  }
}

TEST_F(Slots, ThePopUpsSetScaleModeAndCoordinateType) {
  Menu(4, 3);  // "Тип координат": Cartesian preselected
  ASSERT_TRUE(d.Key("Down"));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_TRUE(objects::Scale().PolarCoordinates);
  Menu(4, 1);  // "Установить масш": automatic preselected
  ASSERT_TRUE(d.Key("Up"));
  ASSERT_TRUE(d.Key("Enter"));  // the user scale dialog
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_FALSE(objects::Scale().AutoScale);
  Menu(4, 0);  // "Установить тип"
  ASSERT_TRUE(d.Key("Down"));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(S().CurrentKind, objects::kKindPolar);
}

TEST_F(Slots, ThreeFunctionsInAutomaticScale) {
  NewFunction("SIN(X)/X");
  NewFunction("1/X");
  NewFunction("SQRT(X)");
  ASSERT_TRUE(d.Key("F5"));
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(Slot(n)->Plotted) << n;
  EXPECT_TRUE(golden::MatchesGolden(std::string("plot_") + kEdition));
  e2e::ExpectGraphPictureMatches(d, dir_, "plot");
}

}  // namespace
