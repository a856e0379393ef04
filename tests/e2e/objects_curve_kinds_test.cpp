// The polar function, the parametric curve and the relation through the real
// program: made, plotted, marked, edited and deleted with keys and with the
// mouse in every display mode; the relation's keypad and domain dialog; the
// parametric entry cancelled half-way; the panel of two lines; Esc during a
// relation's scan; and one of each kind plotted together (a golden PNG per
// edition; TALX1_UPDATE_GOLDEN=1 rewrites it).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "../golden_util.h"
#include "driver/driver.h"
#include "e2e_util.h"
#include "graph_picture.h"
#include "objects/parametric_curve.h"
#include "objects/relation.h"
#include "objects/scale.h"
#include "objects/slots.h"
#include "shell/menus.h"
#include "ui/formula_window.h"
#include "ui/messages.h"
#include "ui/screen_layout.h"

namespace {

using M = ui::MsgId;

const std::string kEdition(ui::Edition());

class CurveKinds : public ::testing::Test {
 protected:
  void TearDown() override { d.Stop(); }

  void Start(const std::string& mode = "VGA") {
    dir_ = e2e::FreshDir("kinds_" + mode);
    // An empty desktop: no title screen, no objects.
    std::ofstream(dir_ + "/TALX1.DSK", std::ios::binary)
        .write("\x00\xff\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12);
    ASSERT_TRUE(d.Start(e2e::Options({mode}, dir_)));
  }
  // Each text typed and entered (an empty one keeps the proposed text).
  void Answers(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) {
      if (!t.empty()) {
        ASSERT_TRUE(d.Type(t));
      }
      ASSERT_TRUE(d.Key("Enter"));
    }
  }
  std::vector<int> GraphPixels() {
    const ui::Rect r = ui::Layout().PlotArea;
    std::vector<int> p;
    for (int y = r.y1; y <= r.y2; ++y)
      for (int x = r.x1; x <= r.x2; ++x) p.push_back(d.Pixel(x, y));
    return p;
  }
  static int Count(const std::vector<int>& pixels, int colour) {
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
  }
  static const platform::DrawnText* Find(const std::vector<platform::DrawnText>& texts,
                                         std::string_view utf8) {
    for (const auto& t : texts)
      if (t.text == utf8) return &t;
    return nullptr;
  }
  objects::GraphObject* Slot(int n) { return objects::SlotObject(n); }
  // The middle of keypad key (column, row) on the screen.
  void ClickKey(int column, int row) {
    const ui::ScreenLayout& l = ui::Layout();
    ASSERT_TRUE(d.Click(l.Keypad.x1 + 36 * column + 18, l.Keypad.y1 + l.h * row + l.h / 2 + 1));
  }

  std::string dir_;
  driver::Driver d;
};

TEST_F(CurveKinds, MadePlottedMarkedEditedAndDeletedInEveryMode) {
  for (const char* mode : {"VGA", "EGA", "CGA", "HERC"}) {
    SCOPED_TRACE(mode);
    Start(mode);
    // With the keys: the kind, then F4 and the proposed texts.
    ASSERT_TRUE(d.Key("Alt-F"));
    ASSERT_TRUE(d.Key("F4"));
    Answers({"", "", ""});
    ASSERT_TRUE(d.Key("Alt-T"));
    ASSERT_TRUE(d.Key("F4"));
    Answers({"", "", "", ""});
    ASSERT_TRUE(d.Key("Alt-G"));
    ASSERT_TRUE(d.Key("F4"));
    Answers({"", "", "", "", ""});
    const int kinds[3] = {objects::kKindPolar, objects::kKindParametric, objects::kKindRelation};
    for (int n = 1; n <= 3; ++n) {
      ASSERT_TRUE(Slot(n));
      EXPECT_EQ(Slot(n)->KindCode(), kinds[n - 1]);
      EXPECT_TRUE(Slot(n)->Marked);
      EXPECT_FALSE(Slot(n)->Plotted);
    }
    // None of them is a function of x: integrals, inequalities refuse them.
    for (int code : {171, 180, 181}) EXPECT_FALSE(shell::ItemAvailable(code, objects::Selection()));
    const std::string_view hint = ui::MsgUtf8(M::kFormulaHint);
    const std::string first_line(hint.substr(0, hint.find('\r')));
    for (const char* slot : {"Alt-1", "Alt-2", "Alt-3"}) {
      ASSERT_TRUE(d.Key(slot));
      const size_t mark = d.Mark();
      ASSERT_TRUE(d.Key("F10"));  // the integral asks for no limits
      EXPECT_FALSE(Find(d.TextsSince(mark), first_line)) << slot;
    }
    ASSERT_TRUE(d.Key("F5"));
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(Slot(n)->Plotted);

    // With the mouse: the kind selector, the toolbar's first button, the
    // keypad's "Ввод"; then a click on the panel's formula line edits it.
    const ui::ScreenLayout l = ui::Layout();
    ASSERT_TRUE(d.Click(l.KindX(objects::kKindPolar) + 3, l.KindSelector.y1 + 3));
    ASSERT_TRUE(d.Click(19, l.ToolbarTop + 8));
    ASSERT_TRUE(d.Type("2"));
    ClickKey(7, 4);
    ClickKey(7, 4);
    ClickKey(7, 4);
    ASSERT_TRUE(Slot(4));
    EXPECT_EQ(Slot(4)->KindCode(), objects::kKindPolar);
    EXPECT_EQ(Slot(4)->Formula.Text().View(), "2");
    EXPECT_EQ(objects::Selection().CurrentSlot, 4);
    ASSERT_TRUE(d.Click((l.FormulaLineZone.x1 + l.FormulaLineZone.x2) / 2,
                        (l.FormulaLineZone.y1 + l.FormulaLineZone.y2) / 2));
    Answers({"3"});
    EXPECT_EQ(Slot(4)->Formula.Text().View(), "3");
    // Marks and deletion.
    ASSERT_TRUE(d.Key("Alt-F4"));
    EXPECT_FALSE(Slot(4)->Marked);
    ASSERT_TRUE(d.Key("F8"));
    EXPECT_FALSE(Slot(4));
    ASSERT_TRUE(d.Key("Alt-3"));
    ASSERT_TRUE(d.Key("F8"));  // the plotted relation: the picture is drawn again without it
    EXPECT_FALSE(Slot(3));
    EXPECT_TRUE(Slot(1)->Plotted && Slot(2)->Plotted);
    ASSERT_TRUE(d.Stop());
  }
}

TEST_F(CurveKinds, TheRelationsKeypadOffersYAndItsPanelTheDomain) {
  Start();
  ASSERT_TRUE(d.Key("Alt-G"));
  size_t mark = d.Mark();
  ASSERT_TRUE(d.Key("F4"));
  EXPECT_EQ(ui::KeypadKey(7, 0), "Y");
  EXPECT_EQ(ui::KeypadKey(3, 2), "X");
  EXPECT_TRUE(Find(d.TextsSince(mark), "Y"));
  EXPECT_TRUE(Find(d.TextsSince(mark), "   0="));
  ASSERT_TRUE(d.Type("X*"));
  ClickKey(7, 0);  // the key in place of "E" types Y
  Answers({"-1", "", "", "", ""});
  auto& r = static_cast<objects::Relation&>(*Slot(1));
  EXPECT_EQ(r.Formula.Text().View(), "X*Y-1");
  EXPECT_EQ(ui::KeypadKey(7, 0), "E");  // put back
  // The panel: caption, then the four ends.
  mark = d.Mark();
  ASSERT_TRUE(d.Key("Alt-1"));
  const std::vector<platform::DrawnText> texts = d.TextsSince(mark);
  const platform::DrawnText* caption = Find(texts, "0=X*Y-1");
  ASSERT_TRUE(caption);
  const int h = ui::Layout().h;
  const char* lines[4] = {"xA=-5", "xB=5", "yA=-5", "yB=5"};
  const int rows[4] = {6, 7, 9, 10};
  for (int i = 0; i < 4; ++i) {
    const platform::DrawnText* t = Find(texts, lines[i]);
    ASSERT_TRUE(t) << lines[i];
    EXPECT_EQ(t->y - caption->y, h * rows[i]) << lines[i];
  }
  const std::string state = d.State();
  EXPECT_NE(state.find("\"yA\":\"-5\",\"yB\":\"5\",\"DomainMinY\":-5,\"DomainMaxY\":5"),
            std::string::npos);
}

TEST_F(CurveKinds, TheDomainNeedsBothPairsInOrder) {
  Start();
  ASSERT_TRUE(d.Key("Alt-G"));
  ASSERT_TRUE(d.Key("F4"));
  const size_t mark = d.Mark();
  // A new relation whose domain dialog is given yA = yB keeps the default.
  Answers({"X+Y", "-1", "1", "3", "3"});
  EXPECT_FALSE(Find(d.TextsSince(mark), ui::MsgUtf8(M::kAttention)));  // silently
  auto& r = static_cast<objects::Relation&>(*Slot(1));
  EXPECT_EQ(r.DomainMin(), -5);
  EXPECT_EQ(r.DomainMinY(), -5);
  // Through the panel's second line: a valid domain is stored and becomes
  // the extent, and the automatic scale fits the window to it.
  const ui::ScreenLayout l = ui::Layout();
  ASSERT_TRUE(d.Click((l.SecondLineZone.x1 + l.SecondLineZone.x2) / 2,
                      (l.SecondLineZone.y1 + l.SecondLineZone.y2) / 2));
  Answers({"-1", "3", "0", "2*PI"});
  EXPECT_EQ(r.DomainMax(), 3);
  EXPECT_NEAR(double(r.DomainMaxY()), 6.283185307, 1e-9);
  ASSERT_TRUE(d.Key("F5"));
  const objects::Extent e = r.GetExtent();
  EXPECT_EQ(e.MinX, -1);
  EXPECT_EQ(e.MinY, 0);
  const objects::ScaleState& s = objects::Scale();
  EXPECT_EQ(s.window, objects::ScaleFromExtents({&e, 1}, s.W, s.H));
  EXPECT_TRUE(r.Plotted);
}

TEST_F(CurveKinds, AnAcceptedXStaysWhenYIsCancelled) {
  Start();
  ASSERT_TRUE(d.Key("Alt-T"));
  ASSERT_TRUE(d.Key("F4"));
  Answers({"COS(T)", "SIN(T)", "0", "2*PI"});
  ASSERT_TRUE(d.Key("F5"));
  auto& c = static_cast<objects::ParametricCurve&>(*Slot(1));
  const objects::Extent before = c.GetExtent();
  EXPECT_NEAR(double(before.MinX), -1, 1e-3);
  EXPECT_NEAR(double(before.MaxY), 1, 1e-3);
  const std::vector<int> picture = GraphPixels();
  const ui::ScreenLayout l = ui::Layout();
  ASSERT_TRUE(d.Click((l.FormulaLineZone.x1 + l.FormulaLineZone.x2) / 2,
                      (l.FormulaLineZone.y1 + l.FormulaLineZone.y2) / 2));
  Answers({"T*T"});
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_EQ(c.XFormula.Text().View(), "T*T");
  EXPECT_EQ(c.Formula.Text().View(), "SIN(T)");
  const objects::Extent after = c.GetExtent();
  EXPECT_EQ(after.MinX, before.MinX);
  EXPECT_EQ(after.MaxX, before.MaxX);
  EXPECT_EQ(GraphPixels(), picture);
  EXPECT_NE(d.State().find("\"XFormula\":\"T*T\""), std::string::npos);
}

TEST_F(CurveKinds, ACaptionOfThePanelWidthWrapsOnlyOnce) {
  Start();
  ASSERT_TRUE(d.Key("Alt-T"));
  ASSERT_TRUE(d.Key("F4"));
  Answers({"", "SIN(T)+COS(T)+T*T+1", "", ""});  // Y(t)=SIN(T)+COS(T)+T*T+1: 24 characters
  ASSERT_TRUE(d.Key("Alt-X"));
  ASSERT_TRUE(d.Key("F4"));
  Answers({"X*X", "", ""});
  const ui::ScreenLayout l = ui::Layout();
  ASSERT_EQ((l.ObjectPanelArea.x2 - l.ObjectPanelArea.x1) / 8, 24);
  const size_t mark = d.Mark();
  ASSERT_TRUE(d.Key("Alt-1"));  // two marked: the descriptions, two rows each
  const std::vector<platform::DrawnText> texts = d.TextsSince(mark);
  const platform::DrawnText* caption = Find(texts, "Y(t)=SIN(T)+COS(T)+T*T+1");
  const platform::DrawnText* x_line = Find(texts, "X(t)=T");
  const platform::DrawnText* next = Find(texts, "Y(x)=X*X");
  ASSERT_TRUE(caption && x_line && next);
  EXPECT_EQ(x_line->y - caption->y, l.h);
  EXPECT_EQ(x_line->x, caption->x);
  EXPECT_EQ(next->y - caption->y, 2 * l.h);
}

TEST_F(CurveKinds, EscDuringTheScanKeepsThePartDrawnAndNotPlotted) {
  Start();
  ASSERT_TRUE(d.Key("Alt-G"));
  ASSERT_TRUE(d.Key("F4"));
  Answers({"SIN(9*X*Y)", "", "", "", ""});  // sign changes in nearly every cell
  ASSERT_TRUE(d.Keys({"F5", "Esc"}));
  ASSERT_TRUE(d.WaitIdle());
  EXPECT_FALSE(Slot(1)->Plotted);
  const int part = Count(GraphPixels(), Slot(1)->Color);
  ASSERT_TRUE(d.Key("F5"));
  EXPECT_TRUE(Slot(1)->Plotted);
  const int whole = Count(GraphPixels(), Slot(1)->Color);
  EXPECT_GT(part, 0);
  EXPECT_LT(part, whole);
}

TEST_F(CurveKinds, OneOfEachKindPlottedTogether) {
  Start();
  ASSERT_TRUE(d.Key("Alt-F"));
  ASSERT_TRUE(d.Key("F4"));
  Answers({"2+COS(5*F)", "0", "2*PI"});
  ASSERT_TRUE(d.Key("Alt-T"));
  ASSERT_TRUE(d.Key("F4"));
  Answers({"4*COS(T)", "3*SIN(2*T)", "0", "2*PI"});
  ASSERT_TRUE(d.Key("Alt-G"));
  ASSERT_TRUE(d.Key("F4"));
  Answers({"Y^2-X^3+4*X-1", "", "", "", ""});
  ASSERT_TRUE(d.Key("F5"));
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(Slot(n)->Plotted);
  EXPECT_TRUE(golden::MatchesGolden(std::string("curve_kinds_") + kEdition));
  e2e::ExpectGraphPictureMatches(d, dir_, "curve_kinds");
}

}  // namespace
