// The picture on a VGA screen without a window: the axes, grid and unit
// marks, plotting the marked objects, stopping a plot, the object panel.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "objects/default_formulas.h"
#include "objects/explicit_function.h"
#include "objects/plot_curve.h"
#include "objects/scale.h"
#include "objects/slots.h"
#include "platform/codepage.h"
#include "platform/graphics.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/screen_layout.h"
#include "ui/windows.h"

namespace {

using formula::Real;
using objects::Scale;
using objects::Window;

int Px(int x, int y) {
  return platform::FrameBuffer()[y * platform::ScreenWidth() + x];
}

class Picture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::InitGraph(platform::kDriverVGA, 2));
    ui::InitLook();
    ui::SetupLookForScreen();
    ui::InitInput();
    ui::InitWindows();
    formula::InitEvaluator();
    objects::InitSelection();
    objects::InitDefaultFormulas();
    plot_ = ui::Layout().PlotArea;
  }
  void TearDown() override {
    objects::InitSelection();
    platform::CloseGraph();
  }

  // A function in slot n, its extent computed.
  objects::GraphObject* Put(int n, const char* y, bool marked = true) {
    formula::FormulaCode f, a, b;
    EXPECT_TRUE(formula::CompileText(y, f));
    formula::CompileText("-5", a);
    formula::CompileText("5", b);
    objects::PlaceObject(
        n, std::make_unique<objects::ExplicitFunction>(f, a, b, objects::SlotColour(n)));
    objects::GraphObject* o = objects::SlotObject(n);
    o->Recompute();
    o->Marked = marked;
    return o;
  }
  // The colour at a point of the graph area, in its own pixels.
  int At(int x, int y) { return Px(plot_.x1 + x, plot_.y1 + y); }
  int CountColour(int colour) {
    int n = 0;
    for (int y = plot_.y1; y <= plot_.y2; ++y)
      for (int x = plot_.x1; x <= plot_.x2; ++x) n += Px(x, y) == colour;
    return n;
  }
  std::vector<platform::DrawnText> TextsOf(void (*action)()) {
    const size_t mark = platform::TranscriptMark();
    action();
    return platform::TranscriptSince(mark);
  }
  static bool HasText(const std::vector<platform::DrawnText>& texts, const std::string& cp) {
    for (const auto& t : texts)
      if (t.text == cp) return true;
    return false;
  }

  ui::Rect plot_;
};

TEST_F(Picture, DefaultWindowAxesInTheMiddleDotsAtIntegersUnitMarksOne) {
  const auto texts = TextsOf(objects::ClearPicture);
  const int x0 = objects::ScreenX(0), y0 = objects::ScreenY(0);
  EXPECT_EQ(x0, 180);
  EXPECT_EQ(y0, 201);
  EXPECT_EQ(At(x0, 100), 14);  // the vertical axis and its shadow
  EXPECT_EQ(At(x0 + 1, 100), 8);
  EXPECT_EQ(At(100, y0), 14);  // the horizontal axis
  EXPECT_EQ(At(100, y0 + 1), 8);
  const int graph = ui::Colours().GraphBack;
  for (int i = -5; i <= 5; ++i) {  // every integer, the window's edges included
    for (int j = -5; j <= 5; ++j) {
      if (i == 0 || j == 0) continue;  // on the axes
      EXPECT_EQ(At(objects::ScreenX(i), objects::ScreenY(j)), 14) << i << j;
    }
  }
  EXPECT_EQ(At(objects::ScreenX(1.5L), objects::ScreenY(1.5L)), graph);
  // The two unit marks read 1, beside the axes.
  int ones = 0;
  for (const auto& t : texts)
    if (t.text == "1") {
      ++ones;
      EXPECT_TRUE(t.x == plot_.x1 + objects::ScreenX(1) + 2 || t.x == plot_.x1 + x0 + 6);
    }
  EXPECT_EQ(ones, 2);
  // The scale labels.
  EXPECT_TRUE(HasText(texts, "\x11\x11MinX=-5  \x18MaxY=5"));
  EXPECT_TRUE(HasText(texts, "MinY=-5\x19  MaxX=5\x10\x10"));
}

TEST_F(Picture, AWindowFromZeroHasNoVerticalAxis) {
  Scale().window = Window{0, 10, -5, 5};
  const auto texts = TextsOf(objects::ClearPicture);
  const int graph = ui::Colours().GraphBack;
  const int between = objects::ScreenY(0.5L);
  EXPECT_EQ(At(0, between), graph);  // no axis at column 0
  EXPECT_EQ(At(1, between), graph);
  EXPECT_EQ(At(0, objects::ScreenY(1)), 14);  // the dots start at x = 0
  EXPECT_EQ(At(objects::ScreenX(1), objects::ScreenY(1)), 14);
  int marks = 0;
  for (const auto& t : texts) marks += t.text == "1";
  EXPECT_EQ(marks, 1);  // only the y unit mark
}

TEST_F(Picture, PlottingFitsTheWindowAndClearingForgetsThePlot) {
  objects::GraphObject* a = Put(1, "X/2");
  objects::GraphObject* b = Put(2, "3", false);
  objects::DrawMarked();
  EXPECT_TRUE(a->Plotted);
  EXPECT_FALSE(b->Plotted);  // not marked
  EXPECT_TRUE(Scale().PictureShown);
  // Fitted to the marked object alone (the unmarked y = 3 would raise MaxY).
  const objects::Extent e = a->GetExtent();
  EXPECT_NEAR(double(e.MaxY), 2.5, 1e-15);
  Window want{e.MinX, e.MaxX, e.MinY, e.MaxY};
  objects::AddMargins(want, 361, 401);
  EXPECT_EQ(Scale().window, want);
  EXPECT_GT(CountColour(objects::SlotColour(1)), 300);

  objects::ClearPicture();
  EXPECT_FALSE(a->Plotted);
  EXPECT_FALSE(Scale().PictureShown);
  EXPECT_EQ(CountColour(objects::SlotColour(1)), 0);

  // Nothing marked: the current slot's object is plotted.
  a->Marked = false;
  objects::Selection().CurrentSlot = 2;
  objects::DrawMarked();
  EXPECT_TRUE(b->Plotted);
  EXPECT_FALSE(a->Plotted);
  // An empty current slot and nothing marked: the picture is cleared.
  objects::Selection().CurrentSlot = 3;
  objects::DrawMarked();
  EXPECT_FALSE(b->Plotted);
  EXPECT_FALSE(Scale().PictureShown);
}

TEST_F(Picture, EscDuringTheSecondOfThreePlots) {
  objects::GraphObject* first = Put(1, "SIN(X)");
  objects::GraphObject* second = Put(2, "COS(X)");
  objects::GraphObject* third = Put(3, "X/5");
  // Esc comes as soon as the second plot has drawn 50 of its pixels. It
  // stops there, well before its end (a plot looks at the keyboard often),
  // and the third plots whole, polling on its own.
  static int polls, polls_at_esc, drawn_at_esc;
  static int (*count)();
  static std::remove_pointer_t<decltype(this)>* self;
  polls = 0;
  polls_at_esc = drawn_at_esc = -1;
  self = this;
  count = [] { return self->CountColour(objects::SlotColour(2)); };
  Scale().poll = [] {
    ++polls;
    if (drawn_at_esc >= 0 || count() < 50) return uint8_t{0};
    drawn_at_esc = count();
    polls_at_esc = polls;
    return static_cast<uint8_t>(ui::kCharEsc);
  };
  objects::DrawMarked();
  EXPECT_TRUE(first->Plotted);
  EXPECT_FALSE(second->Plotted);
  EXPECT_TRUE(third->Plotted);
  EXPECT_GT(polls, polls_at_esc + 1);
  const int drawn = CountColour(objects::SlotColour(2));
  EXPECT_EQ(drawn, drawn_at_esc);  // not a step further
  Scale().poll = [] { return uint8_t{0}; };
  objects::DrawMarked();
  const int whole = CountColour(objects::SlotColour(2));
  EXPECT_GT(whole, 2 * drawn) << drawn;
}

TEST_F(Picture, APlotDrawsThePixelsOfItsSegments) {
  // The plotter maps each point once, skips steps that stay on a pixel and
  // sets single pixels for steps to a neighbour: the picture is the one of
  // drawing every segment as a line.
  const char* formulas[] = {"SIN(X)/X", "TG(X)", "SQRT(X)", "1/X", "X*X*X", "SIN(30*X)*3"};
  const Window windows[] = {{-5, 5, -5, 5}, {-1, 1, -1.5L, 1.5L}, {-7, 3, -40, 40}};
  for (const Window& w : windows) {
    for (const char* y : formulas) {
      objects::GraphObject* o = Put(1, y);
      Scale().window = w;
      objects::ClearPicture();
      o->Draw();
      const std::vector<uint8_t> plotted(platform::FrameBuffer(),
                                         platform::FrameBuffer() + 640 * 480);
      objects::ClearPicture();
      platform::SetColor(o->Color);
      for (const objects::Segment& s :
           objects::SampleCurve(*o, objects::PlanCurve(*o, w, Scale().PlotPoints)))
        platform::Line(objects::ScreenX(s.x0), objects::ScreenY(s.y0), objects::ScreenX(s.x1),
                       objects::ScreenY(s.y1));
      const std::vector<uint8_t> lines(platform::FrameBuffer(),
                                       platform::FrameBuffer() + 640 * 480);
      EXPECT_TRUE(plotted == lines) << y << " in " << static_cast<double>(w.MinX);
    }
  }
}

TEST_F(Picture, ThePanelShowsTheIntervalAndOnlyDefinedBounds) {
  Put(1, "X*X");
  auto texts = TextsOf([] { objects::ShowObjectPanel(); });
  EXPECT_TRUE(HasText(texts, platform::ToCp1125("Y(x)=X*X")));
  EXPECT_TRUE(HasText(texts, "A=-5"));
  EXPECT_TRUE(HasText(texts, "B=5"));
  // The smallest sample lies a rounding error away from x = 0.
  bool min_y = false;
  for (const auto& t : texts) min_y = min_y || t.text.rfind("MinY=", 0) == 0;
  EXPECT_TRUE(min_y);
  EXPECT_TRUE(HasText(texts, "MaxY=25"));

  Put(1, "LN(-1-X*X)");
  texts = TextsOf([] { objects::ShowObjectPanel(); });
  EXPECT_TRUE(HasText(texts, "A=-5"));
  for (const auto& t : texts) EXPECT_EQ(t.text.find("MinY"), std::string::npos);
  for (const auto& t : texts) EXPECT_EQ(t.text.find("MaxY"), std::string::npos);

  // Two marked objects: each described on its own pair of rows.
  Put(2, "SIN(X)");
  texts = TextsOf([] { objects::ShowObjectPanel(); });
  EXPECT_TRUE(HasText(texts, platform::ToCp1125("Y(x)=SIN(X)")));
  for (const auto& t : texts) EXPECT_EQ(t.text.find("A="), std::string::npos);
  EXPECT_EQ(std::string(ui::Msg(ui::MsgId::kCaptionExplicit)), "Y(x)=");
}

TEST_F(Picture, TheStatusTableShowsLetterNumberAndMark) {
  Put(3, "X");
  objects::Selection().CurrentSlot = 3;
  const auto texts = TextsOf([] { objects::DrawStatusSlots(true); });
  const ui::Rect slots = ui::Layout().SlotArea;
  const int h = ui::CellHeight();
  bool found = false;
  for (const auto& t : texts)
    if (t.text == "X3") {
      found = true;
      EXPECT_EQ(t.x, slots.x1 + 2 * 39 + 12);
      EXPECT_EQ(t.y, slots.y1 + 2);
      EXPECT_EQ(t.color, objects::SlotColour(3));
    }
  EXPECT_TRUE(found);
  // The mark: two lines in the object's colour under its cell; the frame of
  // the current slot in the marking colour.
  EXPECT_EQ(Px(slots.x1 + 2 * 39 + 20, slots.y1 + h + 2), 10);
  EXPECT_EQ(Px(slots.x1 + 2 * 39 + 20, slots.y1 + h + 3), 10);
  EXPECT_EQ(Px(slots.x1 + 2 * 39 + 20, slots.y1), ui::Colours().Marking);
  EXPECT_NE(Px(slots.x1 + 20, slots.y1 + h + 2), 11);
}

}  // namespace
