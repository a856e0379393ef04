// "Окружность" and "С-ма нерав. G(x,y)>=0" through the real program: the six
// ways of giving a circle (points picked by clicks and typed), the slot the
// relation goes into, Esc, a circle of radius 0 plotted, and the shading of
// a system of typed relations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/regions.h"
#include "objects/relation.h"
#include "pointing_util.h"
#include "ui/messages.h"

namespace {

using M = ui::MsgId;
using e2e::Real;
using objects::Window;

enum { kObject = 0, kRowCircle = 8, kOperations = 2, kRowRelationSystem = 4 };

// One input of a way: a click at graph pixel (column, row), or a typed answer.
struct Step {
  int column = -1, row = -1;
  const char* text = nullptr;
};

class Circles : public e2e::Pointing {
 protected:
  void SetUp() override {
    Pointing::SetUp();
    // Every graph pixel a whole world point: x is the column, y is H minus the row.
    Scale().window = Window{0, Real(Scale().W), 0, Real(Scale().H)};
  }
  // Chooses "Окружность" and way `way`, then gives the steps.
  void Circle(int way, const std::vector<Step>& steps) {
    Menu(kObject, kRowCircle);
    for (int i = 0; i < way; ++i) ASSERT_TRUE(d.Key("Down"));
    ASSERT_TRUE(d.Key("Enter"));
    for (const Step& s : steps) {
      if (s.text) {
        Answer(s.text);
      } else {
        ASSERT_TRUE(d.Click(ScreenXOf(s.column), ScreenYOf(Scale().H - s.row)));
      }
    }
  }
  const objects::Relation* RelationIn(int n) {
    return dynamic_cast<const objects::Relation*>(Slot(n));
  }
};

TEST_F(Circles, EachOfTheSixWays) {
  struct Case {
    int way;
    std::vector<Step> steps;  // clicks at world points (x, y) of this window
    M title;                  // the title of the typed numbers' window
    const char* formula;
    Real x0, y0, r;
  } cases[] = {
      {0, {{10, 20}, {13, 24}}, M::kCount, "(Y-20)^2+(X-10)^2-5^2", 10, 20, 5},
      {1,
       {{10, 20}, {-1, -1, "13"}, {-1, -1, "24"}},
       M::kCirclePointTitle,
       "(Y-20)^2+(X-10)^2-5^2",
       10,
       20,
       5},
      // A negative typed radius is taken by its magnitude.
      {2, {{10, 20}, {-1, -1, "-5"}}, M::kCircleRadiusTitle, "(Y-20)^2+(X-10)^2-5^2", 10, 20, 5},
      // The centre typed, the radius from the picked point.
      {3,
       {{-1, -1, "1"}, {-1, -1, "-2"}, {4, 2}},
       M::kCircleCentreTitle,
       "(Y+2)^2+(X-1)^2-5^2",
       1,
       -2,
       5},
      {4,
       {{-1, -1, "1"}, {-1, -1, "-2"}, {-1, -1, "4"}, {-1, -1, "2"}},
       M::kCircleCentrePointTitle,
       "(Y+2)^2+(X-1)^2-5^2",
       1,
       -2,
       5},
      {5,
       {{-1, -1, "0"}, {-1, -1, "0"}, {-1, -1, "2*PI/PI"}},
       M::kCircleCentreRadiusTitle,
       "(Y-0)^2+(X-0)^2-2^2",
       0,
       0,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    const size_t mark = d.Mark();
    Circle(c.way, c.steps);
    EXPECT_TRUE(Drew(mark, ui::MsgUtf8(M::kCirclePickPick)));
    if (c.title != M::kCount) {
      EXPECT_TRUE(Drew(mark, ui::MsgUtf8(c.title)));
    }
    const objects::Relation* r = RelationIn(1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Formula.Text().View(), c.formula);
    EXPECT_EQ(r->DomainMin(), c.x0 - c.r);
    EXPECT_EQ(r->DomainMax(), c.x0 + c.r);
    EXPECT_EQ(r->DomainMinY(), c.y0 - c.r);
    EXPECT_EQ(r->DomainMaxY(), c.y0 + c.r);
    EXPECT_EQ(r->GetExtent().MinY, c.y0 - c.r);
    EXPECT_TRUE(r->Marked);
    EXPECT_FALSE(r->Plotted);  // the command does not draw it
    ASSERT_TRUE(d.Key("F8"));  // slot 1 free again
  }
}

TEST_F(Circles, TheFirstFreeSlotAndEsc) {
  NewFunction("X");
  // Esc at the radius prompt, and in the list, create nothing.
  Circle(5, {{-1, -1, "0"}, {-1, -1, "0"}});
  ASSERT_TRUE(d.Key("Esc"));
  Menu(kObject, kRowCircle);
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_EQ(Slot(2), nullptr);
  EXPECT_EQ(objects::Selection().CurrentSlot, 1);
  // Slot 1 is taken: the circle goes into slot 2, which becomes current.
  Circle(5, {{-1, -1, "0"}, {-1, -1, "0"}, {-1, -1, "1"}});
  ASSERT_NE(RelationIn(2), nullptr);
  EXPECT_EQ(objects::Selection().CurrentSlot, 2);
  EXPECT_EQ(Slot(1)->KindCode(), objects::kKindExplicit);
}

TEST_F(Circles, BothPointsAtOnePixelGiveRadiusZeroWhichPlotsNothing) {
  Circle(0, {{10, 20}, {10, 20}});
  const objects::Relation* r = RelationIn(1);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Formula.Text().View(), "(Y-20)^2+(X-10)^2-0^2");
  EXPECT_EQ(r->DomainMin(), r->DomainMax());
  EXPECT_EQ(r->DomainMinY(), r->DomainMaxY());
  // Plotted in the user scale and in the automatic one (which fits the
  // window to a point): the plot ends and draws nothing of the circle.
  for (bool automatic : {false, true}) {
    SCOPED_TRACE(automatic);
    Scale().AutoScale = automatic;
    ASSERT_TRUE(d.Key("F5"));
    EXPECT_EQ(CountInGraph(r->Color), 0);
    EXPECT_TRUE(r->Plotted);
    ASSERT_TRUE(d.Key("F7"));
  }
}

class RelationSystem : public e2e::Pointing {
 protected:
  // The graph pixels that turned into the dot colour since `before`.
  std::vector<std::pair<int, int>> NewDots(const std::vector<int>& before) {
    std::vector<std::pair<int, int>> dots;
    const std::vector<int> now = Picture();
    const int width = kPlot.x2 - kPlot.x1 + 1, top = kPlot.y1 - (e2e::kH + 16);
    for (size_t i = 0; i < now.size(); ++i)
      if (now[i] != before[i] && now[i] == 14)
        dots.emplace_back(static_cast<int>(i) % width, static_cast<int>(i) / width - top);
    return dots;
  }
};

TEST_F(RelationSystem, TheCommonSetOfTheMarkedPlottedRelationsIsDotted) {
  NewRelation("4-X*X-Y*Y");  // the disc of radius 2
  NewRelation("X");          // x >= 0
  ASSERT_TRUE(d.Key("F5"));
  const std::vector<int> before = Picture();
  const size_t mark = d.Mark();
  Menu(kOperations, kRowRelationSystem);
  EXPECT_TRUE(Drew(mark, ui::MsgUtf8(M::kCounting)));
  const auto dots = NewDots(before);
  if (const char* shot = std::getenv("TALX1_SHOT")) d.Shot(shot);
  // A fifth of the half disc's pixels, give or take the edges.
  const objects::ScaleState& s = Scale();
  const Real pixel = (s.window.MaxX - s.window.MinX) / s.W * (s.window.MaxY - s.window.MinY) / s.H;
  const double expected = double(2 * 3.14159265L / pixel / 5);
  EXPECT_NEAR(double(dots.size()), expected, expected * 0.15);
  for (const auto& [c, r] : dots) {
    const Real x = s.window.MinX + (s.window.MaxX - s.window.MinX) * c / s.W;
    const Real y = s.window.MaxY - (s.window.MaxY - s.window.MinY) * r / s.H;
    EXPECT_GE(x, -0.05L);
    EXPECT_LE(x * x + y * y, 4.2L);
  }
}

TEST_F(RelationSystem, DisjointSetsAndUnplottedRelationsShadeNothing) {
  NewRelation("1-(X-3)^2-Y*Y");
  NewRelation("1-(X+3)^2-Y*Y");
  ASSERT_TRUE(d.Key("F5"));
  std::vector<int> before = Picture();
  Menu(kOperations, kRowRelationSystem);
  EXPECT_TRUE(NewDots(before).empty());
  // Only plotted relations count: the first alone, unplotted, gives nothing.
  ASSERT_TRUE(d.Key("F7"));
  ASSERT_TRUE(d.Key("Alt-F2"));  // slot 2 unmarked
  before = Picture();
  analysis::RelationSystemCommand();  // the menu item is not available either
  EXPECT_TRUE(NewDots(before).empty());
}

}  // namespace
