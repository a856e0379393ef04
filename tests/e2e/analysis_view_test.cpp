// Exploring the picture with the mouse through the real program: a wheel
// notch zooms about the pointer, a drag moves the window by its pixels (the
// picture following the pointer while the button is held), a click without
// movement still opens the graph cursor, + and - zoom about the centre, and
// Backspace goes back to each window shown before, every digit of it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formula/format_number.h"
#include "objects/scale.h"
#include "objects/window_moves.h"
#include "pointing_util.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace {

using M = ui::MsgId;
using formula::Real;
using objects::Window;

class View : public e2e::Pointing {
 protected:
  void SetUp() override {
    e2e::Pointing::SetUp();
    NewFunction("SIN(X)*X");
    ASSERT_TRUE(d.Key("F5"));
  }
  int W() { return Scale().W; }
  int H() { return Scale().H; }
  Real PixelWidth(const Window& w) { return (w.MaxX - w.MinX) / W(); }
  Real PixelHeight(const Window& w) { return (w.MaxY - w.MinY) / H(); }
  // The plotting area's pixels.
  std::vector<int> Graph() {
    std::vector<int> p;
    for (int y = kPlot.y1; y <= kPlot.y2; ++y)
      for (int x = kPlot.x1; x <= kPlot.x2; ++x) p.push_back(d.Pixel(x, y));
    return p;
  }
  bool DrewContaining(size_t mark, const std::string& part) {
    for (const auto& t : d.TextsSince(mark))
      if (t.text.find(part) != std::string::npos) return true;
    return false;
  }
  // After a move: the user scale, the curve drawn again, the labels and the
  // scale mode telling of the new window.
  void ExpectShownInUserScale(size_t mark) {
    EXPECT_FALSE(Scale().AutoScale);
    EXPECT_TRUE(Scale().PictureShown);
    EXPECT_TRUE(Slot(1)->Plotted);
    EXPECT_GT(CountInGraph(Slot(1)->Color), 30) << "the curve is drawn in the new window";
    EXPECT_TRUE(DrewContaining(mark, "MinX=" + formula::FormatNumber(Scale().window.MinX)));
    EXPECT_TRUE(DrewContaining(mark, "MaxY=" + formula::FormatNumber(Scale().window.MaxY)));
    EXPECT_TRUE(Drew(mark, ui::MsgUtf8(M::kScaleUser)));
  }
};

TEST_F(View, AWheelNotchZoomsAboutThePointerByTheFactor) {
  const int c = 100, r = 300;
  for (int notches : {1, -1, 2, -3}) {
    const Window before = Scale().window;
    const objects::WorldPoint p = objects::PixelToWorld(before, W(), H(), c, r);
    const size_t mark = d.Mark();
    ASSERT_TRUE(d.Wheel(ScreenXOf(c), ScreenYOf(r), notches));
    const Window after = Scale().window;
    // The world point under the pointer is still under it (to the pixel), and
    // the pixel's world point now lies within a millionth of a pixel of it.
    EXPECT_EQ(objects::WorldToPixel(after, W(), H(), p.x, p.y), (objects::Pixel{c, r}));
    const objects::WorldPoint q = objects::PixelToWorld(after, W(), H(), c, r);
    EXPECT_LE(std::fabs(double((q.x - p.x) / PixelWidth(after))), 1e-6);
    EXPECT_LE(std::fabs(double((q.y - p.y) / PixelHeight(after))), 1e-6);
    const double factor = double(objects::ZoomFactor(notches));
    EXPECT_NEAR(double((before.MaxX - before.MinX) / (after.MaxX - after.MinX)), factor, 1e-15);
    EXPECT_NEAR(double((before.MaxY - before.MinY) / (after.MaxY - after.MinY)), factor, 1e-15);
    ExpectShownInUserScale(mark);
  }
}

TEST_F(View, TheWheelElsewhereOrInsideACommandDoesNothing) {
  const Window before = Scale().window;
  const int history = Scale().history.Size();
  ASSERT_TRUE(d.Wheel(500, 300, 2));                     // over the status table
  ASSERT_TRUE(d.Wheel(ScreenXOf(10), kPlot.y1 - 5, 2));  // over the labels above the graph
  EXPECT_EQ(Scale().window, before);
  // Inside the graph cursor and the calculator the wheel means nothing: the
  // first goes on, the second stays open.
  ASSERT_TRUE(d.Key("F9"));
  ASSERT_TRUE(d.Wheel(ScreenXOf(100), ScreenYOf(100), 1));
  EXPECT_EQ(StripAfter("Right"),
            "x=" + formula::FormatNumber(objects::WorldX(before, W(), W() / 2 + 1)) +
                " y=" + formula::FormatNumber(objects::WorldY(before, H(), H() / 2)));
  ASSERT_TRUE(d.Key("Esc"));
  ASSERT_TRUE(d.Key("Alt-C"));
  const int depth = ui::WindowDepth();
  ASSERT_GT(depth, 0);
  ASSERT_TRUE(d.Wheel(ScreenXOf(100), ScreenYOf(100), -1));
  EXPECT_EQ(ui::WindowDepth(), depth);
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_EQ(Scale().window, before);
  EXPECT_EQ(Scale().history.Size(), history);
  EXPECT_TRUE(Scale().AutoScale);
}

TEST_F(View, ADragMovesTheWindowByExactlyItsPixels) {
  const struct {
    int c1, r1, dx, dy;
  } drags[] = {{100, 100, 60, -40}, {300, 50, -250, 330}, {20, 380, 4, 0}, {180, 200, 0, -7}};
  for (const auto& g : drags) {
    const Window before = Scale().window;
    const size_t mark = d.Mark();
    ASSERT_TRUE(
        d.Drag(ScreenXOf(g.c1), ScreenYOf(g.r1), ScreenXOf(g.c1 + g.dx), ScreenYOf(g.r1 + g.dy)));
    const Window after = Scale().window;
    EXPECT_NEAR(double((before.MinX - after.MinX) / PixelWidth(before)), g.dx, 1e-9);
    EXPECT_NEAR(double((before.MaxX - after.MaxX) / PixelWidth(before)), g.dx, 1e-9);
    EXPECT_NEAR(double((after.MinY - before.MinY) / PixelHeight(before)), g.dy, 1e-9);
    EXPECT_NEAR(double((after.MaxY - before.MaxY) / PixelHeight(before)), g.dy, 1e-9);
    // The point grabbed is under the pointer where the button was let go.
    const objects::WorldPoint grabbed = objects::PixelToWorld(before, W(), H(), g.c1, g.r1);
    EXPECT_EQ(objects::WorldToPixel(after, W(), H(), grabbed.x, grabbed.y),
              (objects::Pixel{g.c1 + g.dx, g.r1 + g.dy}));
    ExpectShownInUserScale(mark);
  }
}

TEST_F(View, ThePictureFollowsThePointerAndEscPutsItBack) {
  const Window before = Scale().window;
  const std::vector<int> picture = Graph();
  const int x = ScreenXOf(150), y = ScreenYOf(150);
  ASSERT_TRUE(d.Press(x, y));
  ASSERT_TRUE(d.MoveTo(x + 30, y + 20));
  // Every pixel of the plotting area now shows the one 30 columns left and 20
  // rows up; the strips it uncovered are the background.
  const int w = W() + 1, h = H() + 1;
  const std::vector<int> moved = Graph();
  int same = 0, background = 0;
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      const int now = moved[static_cast<size_t>(r * w + c)];
      if (c >= 30 && r >= 20)
        same += now == picture[static_cast<size_t>((r - 20) * w + c - 30)];
      else
        background += now == ui::Colours().GraphBack;
    }
  }
  EXPECT_EQ(same, (w - 30) * (h - 20));
  EXPECT_EQ(background, w * h - (w - 30) * (h - 20));
  // The wheel and keys while the button is held mean nothing (and the
  // program waits for the pointer again).
  ASSERT_TRUE(d.Wheel(x + 30, y + 20, 2));
  ASSERT_TRUE(d.Key("Keypad-Plus"));
  EXPECT_EQ(Graph(), moved);
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_EQ(Graph(), picture);
  ASSERT_TRUE(d.Release(x + 30, y + 20));  // nothing more
  EXPECT_EQ(Scale().window, before);
  EXPECT_EQ(Graph(), picture);
  EXPECT_TRUE(Scale().AutoScale);
  EXPECT_EQ(StripAfter("Right"), "") << "on the menu bar";
}

TEST_F(View, AClickOrAMoveOfAFewPixelsStillOpensTheGraphCursor) {
  const Window before = Scale().window;
  const int history = Scale().history.Size();
  const auto strip = [&](int c, int r) {
    const objects::WorldPoint p = objects::PixelToWorld(before, W(), H(), c, r);
    return "x=" + formula::FormatNumber(p.x) + " y=" + formula::FormatNumber(p.y);
  };
  size_t mark = d.Mark();
  ASSERT_TRUE(d.Click(ScreenXOf(120), ScreenYOf(80)));
  auto texts = StripTexts(mark);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), strip(120, 80));
  ASSERT_TRUE(d.Key("Esc"));
  // Within kDragSlop pixels the press is still a click, where it was pressed.
  mark = d.Mark();
  ASSERT_TRUE(d.Drag(ScreenXOf(200), ScreenYOf(300), ScreenXOf(200 + ui::kDragSlop),
                     ScreenYOf(300 - ui::kDragSlop)));
  texts = StripTexts(mark);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), strip(200, 300));
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_EQ(Scale().window, before);
  EXPECT_EQ(Scale().history.Size(), history);
  EXPECT_TRUE(Scale().AutoScale);
}

TEST_F(View, PlusAndMinusZoomAboutTheCentre) {
  const Window before = Scale().window;
  const size_t mark = d.Mark();
  ASSERT_TRUE(d.Key("Keypad-Plus"));
  EXPECT_EQ(Scale().window, objects::ZoomAboutCentre(before, 1));
  ExpectShownInUserScale(mark);
  ASSERT_TRUE(d.Type("+"));  // the main keyboard's + alike
  EXPECT_EQ(Scale().window, objects::ZoomAboutCentre(objects::ZoomAboutCentre(before, 1), 1));
  const Window in = Scale().window;
  ASSERT_TRUE(d.Key("Keypad-Minus"));
  EXPECT_EQ(Scale().window, objects::ZoomAboutCentre(in, -1));
  ASSERT_TRUE(d.Type("-"));
  EXPECT_NEAR(double((Scale().window.MaxX - Scale().window.MinX) / (before.MaxX - before.MinX)), 1,
              1e-15);
  EXPECT_EQ(Slot(1)->KindCode(), objects::kKindExplicit) << "'-' is not Alt-X";
}

// Each window shown, whatever changed it, comes back on Backspace to the last
// digit: the plot's automatic fit, the wheel, a drag, the zoom F6, the user
// scale, the zoom keys.
TEST_F(View, BackReturnsEachPreviousWindowExactly) {
  // The window the program starts with, then the plot's fit of it.
  std::vector<Window> shown = {Window{-5, 5, -5, 5}, Scale().window};
  ASSERT_EQ(Scale().history.Size(), 1);
  auto keep = [&] {
    ASSERT_NE(Scale().window, shown.back());
    shown.push_back(Scale().window);
  };
  ASSERT_TRUE(d.Wheel(ScreenXOf(70), ScreenYOf(333), 1));
  keep();
  ASSERT_TRUE(d.Drag(ScreenXOf(200), ScreenYOf(100), ScreenXOf(150), ScreenYOf(160)));
  keep();
  ASSERT_TRUE(d.Key("F6"));
  ASSERT_TRUE(d.Click(ScreenXOf(40), ScreenYOf(60)));
  ASSERT_TRUE(d.Click(ScreenXOf(300), ScreenYOf(350)));
  ASSERT_TRUE(d.Key("Enter"));
  keep();
  ASSERT_TRUE(d.Key("Alt-U"));
  for (const char* v : {"-3", "2.5", "-1", "4"}) Answer(v);
  keep();
  ASSERT_TRUE(d.Key("Keypad-Plus"));
  keep();
  ASSERT_TRUE(d.Key("Keypad-Minus"));
  keep();
  EXPECT_EQ(Scale().history.Size(), 7);
  for (size_t i = shown.size() - 1; i-- > 0;) {
    const size_t mark = d.Mark();
    ASSERT_TRUE(d.Key("Backspace"));
    EXPECT_EQ(Scale().window, shown[i]) << "back to window " << i;
    ExpectShownInUserScale(mark);
  }
  ASSERT_TRUE(d.Key("Backspace"));  // nothing further back
  EXPECT_EQ(Scale().window, shown.front());
  EXPECT_EQ(Scale().history.Size(), 0);
}

TEST_F(View, BackGoesTwentyWindowsFarAtMost) {
  std::vector<Window> shown;
  for (int i = 0; i < 25; ++i) {
    shown.push_back(Scale().window);
    ASSERT_TRUE(d.Key("Keypad-Minus"));
  }
  EXPECT_EQ(Scale().history.Size(), objects::kWindowHistoryDepth);
  for (int i = 0; i < objects::kWindowHistoryDepth; ++i) ASSERT_TRUE(d.Key("Backspace"));
  EXPECT_EQ(Scale().window, shown[25 - objects::kWindowHistoryDepth]);
  ASSERT_TRUE(d.Key("Backspace"));
  EXPECT_EQ(Scale().window, shown[25 - objects::kWindowHistoryDepth]);
}

}  // namespace
