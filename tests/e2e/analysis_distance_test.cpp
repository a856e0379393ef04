// "Расстояние до точки" through the real program: the point from the keyboard
// or from the screen, the live distance in the cursor's strip with the line
// to the point, the crosses Enter leaves, the temporary relation that comes
// and goes, and the silent ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "objects/graph_cursor.h"
#include "objects/relation.h"
#include "pointing_util.h"
#include "ui/messages.h"

namespace {

using M = ui::MsgId;
using e2e::Real;
using objects::Window;

enum { kOperations = 2, kRowDistance = 8 };

class Distance : public e2e::Pointing {
 protected:
  void SetUp() override {
    Pointing::SetUp();
    // A window in which every graph pixel is a whole world point: x is the
    // column, y is H minus the row.
    Scale().window = Window{0, Real(Scale().W), 0, Real(Scale().H)};
  }
  // Chooses the command and the way the point is given (0 screen, 1 keyboard).
  size_t Start(int way) {
    const size_t mark = d.Mark();
    Menu(kOperations, kRowDistance);
    for (int i = 0; i < way; ++i) EXPECT_TRUE(d.Key("Down"));
    EXPECT_TRUE(d.Key("Enter"));
    return mark;
  }
  // The point typed at the prompts "  x=" and "  y=".
  void TypePoint(const std::string& x, const std::string& y) {
    Start(1);
    Answer(x);
    Answer(y);
  }
  bool Taken(int n) { return objects::SlotObject(n) != nullptr; }
  static void ExpectDomain(const objects::Relation& r, Real xa, Real xb, Real ya, Real yb) {
    EXPECT_EQ(r.DomainMin(), xa);
    EXPECT_EQ(r.DomainMax(), xb);
    EXPECT_EQ(r.DomainMinY(), ya);
    EXPECT_EQ(r.DomainMaxY(), yb);
  }
  // Pixel (column, row) of the graph area.
  int At(int column, int row) { return d.Pixel(ScreenXOf(column), ScreenYOf(row)); }
};

TEST_F(Distance, TheStripShowsTheDistanceFromTheTypedPoint) {
  NewFunction("X");  // slot 1 is taken: the distance goes into slot 2
  Scale().window = Window{0, Real(Scale().W), 0, Real(Scale().H)};
  Scale().PolarCoordinates = true;  // the distance is read in Cartesian coordinates
  const std::vector<int> before = Picture();
  const size_t mark = d.Mark();
  TypePoint("0", "0");
  EXPECT_TRUE(Drew(mark, ui::MsgUtf8(M::kPointFromScreen)));
  EXPECT_TRUE(Drew(mark, ui::MsgUtf8(M::kPointFromKeyboard)));
  EXPECT_TRUE(Drew(mark, ui::MsgUtf8(M::kPointCoordinatesTitle)));

  // While the cursor runs, the relation of the distance is the current
  // object, over [x0 - 5, x0 + 5] x [y0 - 5, y0 + 5], and its slot cell
  // shows the relation's letter.
  ASSERT_TRUE(Taken(2));
  const auto* o = dynamic_cast<const objects::Relation*>(Slot(2));
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(std::string(o->Formula.Text().View()), "SQRT((Y-0)^2+(X-0)^2)");
  ExpectDomain(*o, -5, 5, -5, 5);
  EXPECT_TRUE(o->Marked);
  EXPECT_TRUE(Drew(mark, "G2"));
  EXPECT_EQ(objects::Selection().CurrentSlot, 2);
  EXPECT_EQ(objects::CursorState().CursorDisplayMode, objects::kDisplayDistance);

  // From (0, 0) to the arrow at (3, 4): r=5; the line from the point runs
  // to the arrow.
  const int H = Scale().H;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(d.Key("Right"));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(d.Key("Up"));
  EXPECT_EQ(StripAfter("Up"), "x=3 y=4 r=5");
  EXPECT_EQ(StripAfter("Shift-Right"), "x=11 y=4 r=11.704699911");
  EXPECT_NE(At(5, H - 2), before[0]) << "the line to the point";

  // Esc takes the cross away again, deletes the relation and puts back the
  // settings; slot 2 stays the current one.
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_EQ(Picture(), before);
  EXPECT_FALSE(Taken(2));
  EXPECT_TRUE(Taken(1));
  EXPECT_EQ(objects::Selection().CurrentSlot, 2);
  EXPECT_EQ(objects::CursorState().CursorDisplayMode, objects::kDisplayPlain);
  EXPECT_TRUE(Scale().PolarCoordinates);
}

TEST_F(Distance, APointFromTheScreenAndEnterLeaveBothCrosses) {
  const int H = Scale().H;
  const std::vector<int> before = Picture();
  const int background = At(100, 100);
  Start(0);
  // The first cursor starts at pixel (5, 5): move it to (20, 10), mark it.
  ASSERT_TRUE(d.Key("Shift-Right"));
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(d.Key("Right"));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(d.Key("Down"));
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(Taken(1));
  EXPECT_EQ(std::string(Slot(1)->Formula.Text().View()),
            "SQRT((Y-" + std::to_string(H - 10) + ")^2+(X-20)^2)");
  const auto* o = dynamic_cast<const objects::Relation*>(Slot(1));
  ASSERT_NE(o, nullptr);
  ExpectDomain(*o, 15, 25, H - 15, H - 5);
  // The strip from the point itself, then two pixels down.
  EXPECT_EQ(StripAfter("Down"), "x=20 y=" + std::to_string(H - 11) + " r=1");
  EXPECT_EQ(StripAfter("Down"), "x=20 y=" + std::to_string(H - 12) + " r=2");
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(d.Key("Shift-Right"));  // to (60, 12)
  ASSERT_TRUE(d.Key("Enter"));
  // A cross at each point: the arms 2 pixels from the centre are set.
  EXPECT_NE(At(22, 10), background);
  EXPECT_NE(At(20, 8), background);
  EXPECT_NE(At(62, 12), background);
  EXPECT_NE(At(60, 14), background);
  EXPECT_NE(Picture(), before);
  EXPECT_FALSE(Taken(1));
  EXPECT_EQ(objects::CursorState().CursorDisplayMode, objects::kDisplayPlain);
}

TEST_F(Distance, EndsSilentlyOutsideTheWindowOrOnEsc) {
  const std::vector<int> before = Picture();
  // Typed outside the window: nothing is taken, no cursor runs.
  size_t mark = d.Mark();
  TypePoint("-1", "0");
  EXPECT_TRUE(StripTexts(mark).empty());
  EXPECT_FALSE(Taken(1));
  // Esc at the pop-up, at the y prompt and in the first cursor.
  Menu(kOperations, kRowDistance);
  ASSERT_TRUE(d.Key("Esc"));
  mark = Start(1);
  Answer("0");
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_TRUE(StripTexts(mark).empty());
  Start(0);
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_FALSE(Taken(1));
  EXPECT_EQ(Picture(), before);
}

TEST_F(Distance, WithEverySlotTakenTheItemCannotBeChosen) {
  for (int n = 1; n <= 5; ++n) NewRelation("X*X+Y*Y-1");
  const size_t mark = d.Mark();
  Menu(kOperations, kRowDistance);
  EXPECT_FALSE(Drew(mark, ui::MsgUtf8(M::kPointFromScreen)));
  for (int n = 1; n <= 5; ++n) EXPECT_TRUE(Taken(n)) << n;
}

}  // namespace
