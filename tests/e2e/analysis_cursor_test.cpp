// The graph cursor through the real program: the coordinate strip and the
// guide lines of "Координаты   F9" and of a click into the graph area, the
// relation value of "Значение G(x,y)", and the zoom "Увеличить    F6".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/cursor_commands.h"
#include "formula/format_number.h"
#include "objects/graph_cursor.h"
#include "pointing_util.h"
#include "ui/messages.h"

namespace {

using M = ui::MsgId;
using e2e::kH;

class Cursor : public e2e::Pointing {
 protected:
  // The strip text of graph pixel (column, row) in the current window.
  std::string Expected(int column, int row) {
    const objects::ScaleState& s = Scale();
    const objects::WorldPoint p = objects::PixelToWorld(s.window, s.W, s.H, column, row);
    return "x=" + formula::FormatNumber(p.x) + " y=" + formula::FormatNumber(p.y);
  }
};

TEST_F(Cursor, F9ShowsTheCoordinatesAndLeavesThePictureAsItWas) {
  NewFunction("X*X");
  ASSERT_TRUE(d.Key("F5"));
  const std::vector<int> before = Picture();
  const size_t mark = d.Mark();
  ASSERT_TRUE(d.Key("F9"));
  const std::string_view hint = ui::MsgUtf8(M::kCursorHint);
  EXPECT_TRUE(Drew(mark, hint.substr(0, hint.find('\r')))) << "the hint";
  const int c = Scale().W / 2, r = Scale().H / 2;
  auto texts = StripTexts(mark);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), Expected(c, r));
  // The arrow's tip and the guide lines to both axes (XOR over the picture).
  EXPECT_NE(d.Pixel(ScreenXOf(c), ScreenYOf(r + 2)), before[0]);
  // Moves, one step each, then eight with Shift; every step erases what the
  // one before drew, so nothing is left once the cursor ends.
  EXPECT_EQ(StripAfter("Right"), Expected(c + 1, r));
  EXPECT_EQ(StripAfter("Down"), Expected(c + 1, r + 1));
  EXPECT_EQ(StripAfter("Shift-Left"), Expected(c - 7, r + 1));
  EXPECT_EQ(StripAfter("Shift-Up"), Expected(c - 7, r - 7));
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_EQ(Picture(), before);
}

TEST_F(Cursor, WhileMovingOnlyTheCurrentArrowAndGuidesAreShown) {
  // A cursor that erased at the new place instead of the old one would
  // leave the guides of the first place and remove nothing at the second.
  const std::vector<int> empty = Picture();
  ASSERT_TRUE(d.Key("F9"));
  ASSERT_TRUE(d.Key("Shift-Right"));
  const std::vector<int> at_one = Picture();
  ASSERT_TRUE(d.Key("Esc"));
  ASSERT_TRUE(d.Key("F9"));
  ASSERT_TRUE(d.Key("Shift-Left"));
  ASSERT_TRUE(d.Key("Shift-Right"));
  ASSERT_TRUE(d.Key("Shift-Right"));
  const std::vector<int> after_moves = Picture();
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_EQ(after_moves, at_one);
  EXPECT_NE(at_one, empty);
}

TEST_F(Cursor, TheArrowWrapsAroundTheGraphArea) {
  ASSERT_TRUE(d.Key("F9"));
  // A click inside moves the arrow to the click.
  EXPECT_EQ(StripAfterClick(ScreenXOf(0), ScreenYOf(0)), Expected(0, 0));
  EXPECT_EQ(StripAfter("Left"), Expected(Scale().W, 0));
  EXPECT_EQ(StripAfter("Up"), Expected(Scale().W, Scale().H));
  EXPECT_EQ(StripAfter("Right"), Expected(0, Scale().H));
  EXPECT_EQ(StripAfter("Down"), Expected(0, 0));
  EXPECT_EQ(Expected(0, 0), "x=-5 y=5");
  // A left click outside the graph area ends the command.
  ASSERT_TRUE(d.Click(500, 300));
  EXPECT_EQ(StripAfter("Right"), "");  // back on the menu bar
}

TEST_F(Cursor, AClickInTheGraphAreaFromTheMenuStartsTheCursorThere) {
  const size_t mark = d.Mark();
  ASSERT_TRUE(d.Click(ScreenXOf(100), ScreenYOf(50)));
  auto texts = StripTexts(mark);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), Expected(100, 50));
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_EQ(StripAfter("Right"), "");  // back on the menu bar
}

TEST_F(Cursor, PolarCoordinatesShowRadiusAndAngle) {
  Scale().PolarCoordinates = true;
  ASSERT_TRUE(d.Key("F9"));
  // (0, 0) of the graph area is (-5, 5): r = 5 sqrt 2, f = 3 pi / 4.
  const std::string strip = StripAfterClick(ScreenXOf(0), ScreenYOf(0));
  EXPECT_EQ(strip, "r=" + formula::FormatNumber(std::sqrt(50.0L)) +
                       " f=" + formula::FormatNumber(3 * 3.14159265358979323846L / 4));
  ASSERT_TRUE(d.Key("Esc"));
}

TEST_F(Cursor, RelationValueShowsGAtTheArrowInCartesianCoordinates) {
  NewRelation("X*X+Y*Y-1");
  Scale().window = {-1, 1, 0, 1};
  Scale().PolarCoordinates = true;
  Menu(2, 6);
  // (0, H) is (-1, 0), on the unit circle.
  EXPECT_EQ(StripAfterClick(ScreenXOf(0), ScreenYOf(Scale().H)), "x=-1 y=0 z=0");
  EXPECT_EQ(StripAfterClick(ScreenXOf(Scale().W), ScreenYOf(0)), "x=1 y=1 z=1");
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_EQ(objects::CursorState().CursorDisplayMode, objects::kDisplayPlain);
  EXPECT_TRUE(Scale().PolarCoordinates);
}

TEST_F(Cursor, AnUndefinedRelationValueIsShownAsItIs) {
  NewRelation("SQRT(X-10)");
  Menu(2, 6);
  const std::string strip = StripAfter("Right");
  EXPECT_NE(strip.find(" z=3.00E+303"), std::string::npos) << strip;
  ASSERT_TRUE(d.Key("Esc"));
}

TEST_F(Cursor, RelationValueDoesNothingForAFunction) {
  NewFunction("X");
  const size_t mark = d.Mark();
  analysis::RelationValueCommand();  // the menu item is not available either
  EXPECT_TRUE(StripTexts(mark).empty());
}

class Zoom : public e2e::Pointing {
 protected:
  // F6 with both corners clicked, the second confirmed with Enter.
  void ZoomBy(int c1, int r1, int c2, int r2) {
    ASSERT_TRUE(d.Key("F6"));
    ASSERT_TRUE(d.Click(ScreenXOf(c1), ScreenYOf(r1)));
    ASSERT_TRUE(d.Click(ScreenXOf(c2), ScreenYOf(r2)));
    ASSERT_TRUE(d.Key("Enter"));
  }
};

TEST_F(Zoom, ThePickedRectangleBecomesTheWindowAndThePictureIsDrawnAgain) {
  NewFunction("X*X");
  ASSERT_TRUE(d.Key("F5"));
  ASSERT_TRUE(Scale().AutoScale);
  const int colour = Slot(1)->Color;
  const objects::Window plotted = Scale().window;
  ZoomBy(100, 400, 250, 250);
  const objects::Window w = Scale().window;
  const objects::ScaleState& s = Scale();
  const objects::WorldPoint a = objects::PixelToWorld(w, s.W, s.H, 0, s.H);
  const objects::WorldPoint b = objects::PixelToWorld(w, s.W, s.H, s.W, 0);
  EXPECT_EQ(a.x, w.MinX);
  EXPECT_EQ(b.y, w.MaxY);
  EXPECT_LT(w.MinX, w.MaxX);
  EXPECT_LT(w.MinY, w.MaxY);
  EXPECT_TRUE(Slot(1)->Plotted);
  EXPECT_TRUE(Scale().PictureShown);
  EXPECT_GT(CountInGraph(colour), 100) << "the curve is drawn in the new window";
  EXPECT_TRUE(Scale().AutoScale) << "the scale mode is given back";
  // So the next plot fits the window to the objects again, unless the user
  // scale takes the zoomed window over (Alt-U proposes it).
  ASSERT_TRUE(d.Key("F5"));
  EXPECT_EQ(Scale().window, plotted);
  ZoomBy(100, 400, 250, 250);
  ASSERT_TRUE(d.Key("Alt-U"));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Key("F5"));
  EXPECT_FALSE(Scale().AutoScale);
  const objects::Window& kept = Scale().window;  // as the prompts show it: ten digits
  const double span = double(w.MaxX - w.MinX) * 1e-8;
  EXPECT_NEAR(double(kept.MinX), double(w.MinX), span);
  EXPECT_NEAR(double(kept.MaxX), double(w.MaxX), span);
  EXPECT_NEAR(double(kept.MinY), double(w.MinY), double(w.MaxY - w.MinY) * 1e-8);
  EXPECT_NEAR(double(kept.MaxY), double(w.MaxY), double(w.MaxY - w.MinY) * 1e-8);
  ASSERT_TRUE(d.Key("Alt-A"));

  // The same rectangle whichever corner comes first.
  Scale().window = plotted;
  ZoomBy(250, 250, 100, 400);
  EXPECT_EQ(Scale().window, w);
}

TEST_F(Zoom, ADegenerateRectangleKeepsTheWindowButRedraws) {
  NewFunction("X*X");
  ASSERT_TRUE(d.Key("F5"));
  const objects::Window before = Scale().window;
  ZoomBy(100, 100, 100, 300);  // one column
  EXPECT_EQ(Scale().window, before);
  EXPECT_TRUE(Slot(1)->Plotted);
  EXPECT_GT(CountInGraph(Slot(1)->Color), 100);
}

TEST_F(Zoom, WithoutAPictureOnlyTheAxesAreDrawn) {
  NewFunction("X*X");  // not plotted
  ZoomBy(0, 0, 180, 200);
  EXPECT_EQ(Scale().window.MinX, -5);
  EXPECT_FALSE(Scale().PictureShown);
  EXPECT_EQ(CountInGraph(Slot(1)->Color), 0);
}

TEST_F(Zoom, EscCancelsAtEitherCorner) {
  NewFunction("X*X");
  ASSERT_TRUE(d.Key("F5"));
  const objects::Window before = Scale().window;
  const std::vector<int> picture = Picture();
  ASSERT_TRUE(d.Key("F6"));
  ASSERT_TRUE(d.Key("Esc"));
  ASSERT_TRUE(d.Key("F6"));
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Key("Shift-Right"));
  ASSERT_TRUE(d.Key("Esc"));  // the mark of the first corner is erased too
  EXPECT_EQ(Scale().window, before);
  EXPECT_EQ(Picture(), picture);
}

}  // namespace
