// The calculus commands through the real program, in the edition of this
// binary: integrals, volumes and areas with their result boxes and refusals,
// arc length of functions, polar and parametric curves with the arc
// highlighted, arithmetic on functions, tangent and secants; and the picture
// of a hatched integral, an area between two functions and a solid of
// revolution (a golden PNG per edition; TALX1_UPDATE_GOLDEN=1 rewrites it).
#include <gtest/gtest.h>

#include <cmath>

#include <fstream>
#include <string>
#include <vector>

#include "../golden_util.h"
#include "driver/driver.h"
#include "e2e_util.h"
#include "formula/format_number.h"
#include "graph_picture.h"
#include "objects/integrate.h"
#include "objects/scale.h"
#include "objects/slots.h"
#include "shell/shell_state.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen_layout.h"

namespace {

using M = ui::MsgId;

const std::string kEdition(ui::Edition());
constexpr int kH = 14;  // CellHeight on the VGA screen

std::string Utf8(M id) {
  return std::string(ui::MsgUtf8(id));
}
std::string Number(long double v) {
  return formula::FormatNumber(v);
}

// Menu rows of the operations and integrals menus.
enum { kOperations = 2, kIntegrals = 3 };
enum { kRowArithmetic = 0, kRowTangent = 2, kRowArcLength = 3 };
enum {
  kRowIntegral = 0,
  kRowArea = 1,
  kRowV2Ox = 2,
  kRowV2Oy = 3,
  kRowVolumeOx = 4,
  kRowVolumeOy = 5
};

class Calculus : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = e2e::FreshDir("calculus");
    std::ofstream(dir_ + "/TALX1.DSK", std::ios::binary)
        .write("\x00\xff\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12);
    ASSERT_TRUE(d.Start(e2e::Options({"VGA"}, dir_)));
  }
  void TearDown() override {
    objects::Scale().poll = saved_poll_;
    d.Stop();
  }

  void Answer(const std::string& text) { e2e::Answer(d, text); }
  void NewFunction(const std::string& y, const std::string& a = "", const std::string& b = "") {
    ASSERT_TRUE(d.Key("F4"));
    Answer(y);
    Answer(a);
    Answer(b);
  }
  void Menu(int menu, int row) { e2e::ChooseMenu(d, menu, row); }
  // Answers the two limit prompts and returns the texts drawn by the last answer.
  std::vector<platform::DrawnText> Limits(const std::string& a, const std::string& b) {
    Answer(a);
    const size_t mark = d.Mark();
    Answer(b);
    return d.TextsSince(mark);
  }
  static bool Has(const std::vector<platform::DrawnText>& texts, std::string_view utf8) {
    for (const auto& t : texts)
      if (t.text == utf8) return true;
    return false;
  }
  int Depth() {
    const std::string s = d.State();
    const size_t at = s.find("\"windows\":{\"depth\":");
    return at == std::string::npos ? -1 : std::stoi(s.substr(at + 19));
  }
  // A pixel of the graph area at world (x, y).
  int WorldPixel(long double x, long double y) {
    const ui::Rect r = ui::ComputeLayout(639, 479, kH).PlotArea;
    return d.Pixel(r.x1 + objects::ScreenX(x), r.y1 + objects::ScreenY(y));
  }
  objects::GraphObject* Slot(int n) { return objects::SlotObject(n); }

  std::string dir_;
  driver::Driver d;
  uint8_t (*saved_poll_)() = objects::Scale().poll;
};

// --- Integrals and volumes -----------------------------------------------------------------
TEST_F(Calculus, F10IntegratesTheMarkedFunctionsOverTheTypedLimits) {
  NewFunction("X");
  size_t mark = d.Mark();
  ASSERT_TRUE(d.Key("F10"));
  auto texts = d.TextsSince(mark);
  EXPECT_TRUE(Has(texts, Utf8(M::kIntegralLimitsTitle)));
  EXPECT_TRUE(Has(texts, "-5"));  // a proposed from the domain
  texts = Limits("0", "1");
  EXPECT_TRUE(Has(texts, Utf8(M::kResultIntegralTitle)));
  EXPECT_TRUE(Has(texts, "a=0"));
  EXPECT_TRUE(Has(texts, "b=1"));
  EXPECT_TRUE(Has(texts, "I=0.5"));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(Depth(), 0);
  // Two marked functions: the sum of their integrals, from the menu item.
  NewFunction("1");
  Menu(kIntegrals, kRowIntegral);
  EXPECT_TRUE(Has(Limits("0", "1"), "I=1.5"));
  ASSERT_TRUE(d.Key("Enter"));
  // Limits wholly outside the domain give 0.
  ASSERT_TRUE(d.Key("F10"));
  EXPECT_TRUE(Has(Limits("6", "7"), "I=0"));
  ASSERT_TRUE(d.Key("Enter"));
}

TEST_F(Calculus, VolumesAboutBothAxes) {
  NewFunction("1");
  const std::string pi = "V=" + Number(3.14159265358979323846L);
  struct Row {
    int row;
    const char *a, *b;
  } rows[] = {{kRowVolumeOx, "0", "1"}, {kRowVolumeOy, "0", "1"}, {kRowVolumeOy, "-1", "0"}};
  for (const Row& r : rows) {
    Menu(kIntegrals, r.row);
    const auto texts = Limits(r.a, r.b);
    EXPECT_TRUE(Has(texts, pi)) << r.row << " " << r.a;
    EXPECT_TRUE(Has(texts, Utf8(M::kResultVolumeTitle)));
    ASSERT_TRUE(d.Key("Enter"));
  }
  // About Oy across the axis: refused with two lines, no result box.
  Menu(kIntegrals, kRowVolumeOy);
  auto texts = Limits("-1", "1");
  EXPECT_TRUE(Has(texts, Utf8(M::kAxisCrossed)));
  EXPECT_TRUE(Has(texts, Utf8(M::kAxisCrossedWhy)));
  EXPECT_FALSE(Has(texts, Utf8(M::kResultVolumeTitle)));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(Depth(), 0);
  // The same for the difference of two volumes.
  NewFunction("2");
  Menu(kIntegrals, kRowV2Oy);
  texts = Limits("-1", "1");
  EXPECT_TRUE(Has(texts, Utf8(M::kAxisCrossed)));
  ASSERT_TRUE(d.Key("Enter"));
  Menu(kIntegrals, kRowV2Ox);
  EXPECT_TRUE(Has(Limits("0", "1"), "V=" + Number(3 * 3.14159265358979323846L)));
  ASSERT_TRUE(d.Key("Enter"));
}

TEST_F(Calculus, BadLimitsAndUndefinedIntegrals) {
  NewFunction("X");
  ASSERT_TRUE(d.Key("F10"));
  auto texts = Limits("1", "1");
  EXPECT_TRUE(Has(texts, Utf8(M::kBadLimits)));
  ASSERT_TRUE(d.Key("Enter"));
  // A running sum reaching 1e100, positive or negative: no result box.
  for (const char* y : {"10^99", "-10^99"}) {
    ASSERT_TRUE(d.Key("Alt-1"));
    ASSERT_TRUE(d.Key("F8"));
    NewFunction(y);
    ASSERT_TRUE(d.Key("F10"));
    texts = Limits("0", "1");
    EXPECT_TRUE(Has(texts, Utf8(M::kInvalidValue))) << y;
    EXPECT_FALSE(Has(texts, Utf8(M::kResultIntegralTitle))) << y;
    ASSERT_TRUE(d.Key("Enter"));
  }
  // Esc in the prompt ends the command without a message.
  ASSERT_TRUE(d.Key("F10"));
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_EQ(Depth(), 0);
}

TEST_F(Calculus, EscDuringTheComputationShowsThePartialFirstPass) {
  NewFunction("1");
  // The program's poll answers Esc at its first look, after the first block
  // of 16 points of the first pass: (1 + 1 + 8 * 4 + 8 * 2) h / 3 with h = 1/20.
  objects::Scale().poll = [] { return uint8_t{ui::kCharEsc}; };
  ASSERT_TRUE(d.Key("F10"));
  EXPECT_TRUE(Has(Limits("0", "1"), "I=0.833333333"));
  ASSERT_TRUE(d.Key("Enter"));
}

// --- Two functions -------------------------------------------------------------------------
TEST_F(Calculus, AreaBetweenTwoFunctionsAndItsRefusals) {
  NewFunction("X");
  size_t mark = d.Mark();
  Menu(kIntegrals, kRowArea);  // one function only: the item cannot be chosen
  EXPECT_FALSE(Has(d.TextsSince(mark), Utf8(M::kIntegralLimitsTitle)));
  ASSERT_TRUE(d.Key("Esc"));
  NewFunction("X*X");
  Menu(kIntegrals, kRowArea);
  auto texts = Limits("0", "1");
  EXPECT_TRUE(Has(texts, Utf8(M::kResultAreaTitle)));
  EXPECT_TRUE(Has(texts, "S=" + Number(1.0L / 6)));
  ASSERT_TRUE(d.Key("Enter"));
  // The defaults are the smaller start and the larger end of the two domains.
  ASSERT_TRUE(d.Key("Alt-2"));
  Menu(0, 2);
  Answer("0");
  Answer("10");
  mark = d.Mark();
  Menu(kIntegrals, kRowArea);
  texts = d.TextsSince(mark);
  EXPECT_TRUE(Has(texts, "-5"));
  ASSERT_TRUE(d.Key("Enter"));
  mark = d.Mark();
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_EQ(Depth(), 0);
}

TEST_F(Calculus, AnUndefinedIntegralOfEitherFunctionShowsNoArea) {
  // Both undefined would give |1e100 - 1e100| = 0, one about 1E+100.
  for (const char* g : {"10^99", "X"}) {
    NewFunction("10^99");
    NewFunction(g);
    Menu(kIntegrals, kRowArea);
    const auto texts = Limits("0", "1");
    EXPECT_TRUE(Has(texts, Utf8(M::kInvalidValue))) << g;
    EXPECT_FALSE(Has(texts, Utf8(M::kResultAreaTitle))) << g;
    ASSERT_TRUE(d.Key("Enter"));
    ASSERT_TRUE(d.Key("Alt-1"));
    ASSERT_TRUE(d.Key("F8"));
    ASSERT_TRUE(d.Key("Alt-2"));
    ASSERT_TRUE(d.Key("F8"));
    ASSERT_TRUE(d.Key("Alt-1"));
  }
}

TEST_F(Calculus, HatchedIntegralAreaAndSolidOfRevolution) {
  NewFunction("X*X/5-2");
  NewFunction("2");
  ASSERT_TRUE(d.Key("F5"));
  // The band between the parabola and y = 2 over [-2, 2].
  Menu(kIntegrals, kRowArea);
  Limits("-2", "2");
  ASSERT_TRUE(d.Key("Enter"));
  // Only the parabola: its integral over [3, 5] and its solid about Ox over [-5, -3].
  ASSERT_TRUE(d.Key("Alt-F2"));
  ASSERT_TRUE(d.Key("F10"));
  Limits("3", "5");
  ASSERT_TRUE(d.Key("Enter"));
  Menu(kIntegrals, kRowVolumeOx);
  Limits("-5", "-3");
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(Depth(), 0);
  // Strokes of both graphs on the same side of the axis cancel; the band stays.
  // (The white strokes are exclusive-or over the graph's background 1: 14.)
  const ui::Rect r = ui::ComputeLayout(639, 479, kH).PlotArea;
  auto strokes_in_column = [&](long double x, long double y_from, long double y_to) {
    int n = 0;
    const int column = r.x1 + objects::ScreenX(x) + 1;
    for (int y = r.y1 + objects::ScreenY(y_to); y <= r.y1 + objects::ScreenY(y_from); ++y)
      for (int c = column - 2; c <= column + 2; ++c) n += d.Pixel(c, y) == 14;
    return n;
  };
  EXPECT_GT(strokes_in_column(1, 0.5L, 1.5L), 0);    // between y = 2 and the axis
  EXPECT_GT(strokes_in_column(1, -1.5L, -0.5L), 0);  // between the axis and the parabola
  EXPECT_GT(strokes_in_column(4, 0.2L, 1), 0);       // under the parabola, in [3, 5]
  EXPECT_EQ(strokes_in_column(4, 1.5L, 2.5L), 0);    // above it
  EXPECT_TRUE(golden::MatchesGolden("calculus_" + kEdition));
  e2e::ExpectGraphPictureMatches(d, dir_, "calculus");
}

// --- Arc length ------------------------------------------------------------------------------
TEST_F(Calculus, ArcLengthOfTheMarkedCurves) {
  NewFunction("X");
  Menu(kOperations, kRowArcLength);
  auto texts = Limits("0", "1");
  EXPECT_TRUE(Has(texts, Utf8(M::kArcResultTitle)));
  EXPECT_TRUE(Has(texts, "L=" + Number(1.41421356237309504880L)));
  ASSERT_TRUE(d.Key("Enter"));
  Menu(kOperations, kRowArcLength);
  EXPECT_TRUE(Has(Limits("1", "0"), Utf8(M::kBadLimits)));
  ASSERT_TRUE(d.Key("Enter"));
}

TEST_F(Calculus, TheHighlightOfAnArcLeavesOutItsUndefinedPart) {
  NewFunction("SQRT(X)", "-1", "1");
  ASSERT_TRUE(d.Key("F5"));
  Menu(kOperations, kRowArcLength);
  Limits("-1", "1");
  ASSERT_TRUE(d.Key("Enter"));
  // Nothing white left of the axis above the curve's start (no line to the top edge).
  const ui::Rect r = ui::ComputeLayout(639, 479, kH).PlotArea;
  const int axis = r.x1 + objects::ScreenX(0);
  int white = 0;
  for (int y = r.y1; y < r.y1 + objects::ScreenY(0) - 6; ++y)
    for (int x = axis - 40; x < axis - 3; ++x) white += d.Pixel(x, y) == 15;
  EXPECT_EQ(white, 0);
  // The end circle at (1, 1) is there.
  EXPECT_EQ(WorldPixel(1, 1) == 15 ||
                d.Pixel(r.x1 + objects::ScreenX(1) + 3, r.y1 + objects::ScreenY(1)) == 15,
            true);
}

// White pixels within `d` pixels of world (x, y) in the graph area.
int WhiteNear(driver::Driver& drv, long double x, long double y, int reach = 2) {
  const ui::Rect r = ui::ComputeLayout(639, 479, kH).PlotArea;
  const int cx = r.x1 + objects::ScreenX(x), cy = r.y1 + objects::ScreenY(y);
  int white = 0;
  for (int py = cy - reach; py <= cy + reach; ++py)
    for (int px = cx - reach; px <= cx + reach; ++px) white += drv.Pixel(px, py) == 15;
  return white;
}

TEST_F(Calculus, ArcLengthOfPolarAndParametricCurvesWithTheirHighlight) {
  // The circle r = 1 over [0, 2 pi]: the 320 chords of the last pass.
  ASSERT_TRUE(d.Key("Alt-F"));
  NewFunction("1", "0", "2*PI");
  ASSERT_TRUE(d.Key("F5"));
  const long double k = 0.70710678118654752440L;  // cos and sin of pi/4
  EXPECT_EQ(WhiteNear(d, k, k) + WhiteNear(d, -k, -k), 0);
  Menu(kOperations, kRowArcLength);
  auto texts = Limits("", "");  // the proposed ends: the domain
  const long double circle = objects::ArcLength(0, Slot(1)->DomainMax(), *Slot(1));
  EXPECT_NEAR(double(circle), 6.28308, 5e-6);
  EXPECT_TRUE(Has(texts, Utf8(M::kArcResultTitle)));
  EXPECT_TRUE(Has(texts, "L=" + Number(circle)));
  ASSERT_TRUE(d.Key("Enter"));
  // The highlight runs round the circle in white, with a circle at its ends.
  EXPECT_GT(WhiteNear(d, k, k), 0);
  EXPECT_GT(WhiteNear(d, -k, -k), 0);
  // The circle at the ends (1, 0): its rightmost pixel, beyond any chord.
  const ui::Rect plot = ui::ComputeLayout(639, 479, kH).PlotArea;
  EXPECT_EQ(d.Pixel(plot.x1 + objects::ScreenX(1) + 3, plot.y1 + objects::ScreenY(0)), 15);
  ASSERT_TRUE(d.Key("F8"));

  // The straight line x = 1 - t, y = t over [0, 1]: sqrt 2.
  ASSERT_TRUE(d.Key("Alt-T"));
  ASSERT_TRUE(d.Key("F4"));
  Answer("1-T");
  Answer("T");
  Answer("0");
  Answer("1");
  ASSERT_TRUE(d.Key("F5"));
  EXPECT_EQ(WhiteNear(d, 0.5L, 0.5L), 0);
  Menu(kOperations, kRowArcLength);
  texts = Limits("", "");
  EXPECT_TRUE(Has(texts, "L=" + Number(1.41421356237309504880L)));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_GT(WhiteNear(d, 0.5L, 0.5L), 0);
}

// --- Arithmetic --------------------------------------------------------------------------------
TEST_F(Calculus, ArithmeticBuildsTheCombinationInTheCurrentSlot) {
  NewFunction("SIN(X)");
  NewFunction("X", "0", "10");
  ASSERT_TRUE(d.Key("Alt-3"));
  Menu(kOperations, kRowArithmetic);  // the operator pop-up
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(d.Key("Down"));
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(Slot(3));
  EXPECT_EQ(Slot(3)->Formula.Text().View(), "(SIN(X))/(X)");
  EXPECT_TRUE(Slot(3)->Marked);
  EXPECT_EQ(Slot(3)->DomainMin(), -5);
  EXPECT_EQ(Slot(3)->DomainMax(), 10);
  EXPECT_EQ(Slot(1)->Formula.Text().View(), "SIN(X)");
  EXPECT_EQ(Slot(2)->Formula.Text().View(), "X");
  // The pop-up starts on the last choice; with slot 1 current, F itself is replaced.
  ASSERT_TRUE(d.Key("Alt-F3"));  // unmark the result: two marked again
  ASSERT_TRUE(d.Key("Alt-1"));
  Menu(kOperations, kRowArithmetic);
  ASSERT_TRUE(d.Key("Up"));  // "*"
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(Slot(1)->Formula.Text().View(), "(SIN(X))*(X)");
  EXPECT_EQ(Slot(1)->DomainMin(), -5);
  EXPECT_EQ(Slot(1)->DomainMax(), 10);
  EXPECT_EQ(Slot(1)->Color, objects::SlotColour(1));
}

// Typed in lower case, the two formulas combine into the upper-case text
// every formula is compiled from.
TEST_F(Calculus, ArithmeticShowsTheCombinationInUpperCase) {
  NewFunction("sin(x)");
  NewFunction("x");
  ASSERT_TRUE(d.Key("Alt-3"));
  Menu(kOperations, kRowArithmetic);
  ASSERT_TRUE(d.Key("Enter"));  // "+", the first choice
  ASSERT_TRUE(Slot(3));
  EXPECT_EQ(Slot(3)->Formula.Text().View(), "(SIN(X))+(X)");
  EXPECT_EQ(Slot(1)->Formula.Text().View(), "sin(x)");
  EXPECT_NEAR(double(Slot(3)->PointY(1)), std::sin(1.0) + 1, 1e-15);
}

TEST_F(Calculus, ArithmeticRefusesATextTooLongToCompile) {
  const std::string long_formula = [] {
    std::string s = "X";
    while (s.size() < 128) s += "+X";
    return s;
  }();
  NewFunction(long_formula);
  NewFunction(long_formula);
  ASSERT_TRUE(d.Key("Alt-3"));
  Menu(kOperations, kRowArithmetic);
  const size_t mark = d.Mark();
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_TRUE(Has(d.TextsSince(mark), Utf8(M::kFormulaError)));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_FALSE(Slot(3));
}

// --- Tangent and secants -----------------------------------------------------------------------
TEST_F(Calculus, SecantAndTangentOfTheSquare) {
  NewFunction("X^2");
  ASSERT_TRUE(d.Key("F5"));
  Menu(kOperations, kRowTangent);
  Answer("1");
  // "Прирост аргумента" with the proposed 0.1.
  ASSERT_TRUE(d.Key("Enter"));
  size_t mark = d.Mark();
  ASSERT_TRUE(d.Key("Enter"));
  auto texts = d.TextsSince(mark);
  EXPECT_TRUE(Has(texts, Utf8(M::kTangentQuotientTitle)));
  EXPECT_TRUE(Has(texts, "X=1"));
  EXPECT_TRUE(Has(texts, "⌂X=0.1"));
  EXPECT_TRUE(Has(texts, "⌂Y=" + Number(1.1L * 1.1L - 1)));
  EXPECT_TRUE(Has(texts, "⌂Y/⌂X=" + Number((1.1L * 1.1L - 1) / 0.1L)));
  EXPECT_TRUE(Has(texts, "X+⌂X"));
  ASSERT_TRUE(d.Key("Enter"));
  // "Касательная".
  ASSERT_TRUE(d.Key("Down"));
  mark = d.Mark();
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_TRUE(Has(d.TextsSince(mark), "Y'(X)=2"));
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_EQ(Depth(), 0);
  // The tangent's green passes through (1, 1).
  EXPECT_EQ(WorldPixel(0.5L, 0), 2);
}

TEST_F(Calculus, TheTangentOfAbsAtZeroIsHorizontal) {
  NewFunction("ABS(X)");
  ASSERT_TRUE(d.Key("F5"));
  Menu(kOperations, kRowTangent);
  Answer("0");
  ASSERT_TRUE(d.Key("Down"));
  const size_t mark = d.Mark();
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_TRUE(Has(d.TextsSince(mark), "Y'(X)=0"));
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Key("Esc"));
  for (long double x : {-4.0L, -2.0L, 2.0L, 4.0L}) EXPECT_EQ(WorldPixel(x, 0), 2) << double(x);
}

TEST_F(Calculus, TangentRefusals) {
  NewFunction("SQRT(X)");
  size_t mark = d.Mark();
  Menu(kOperations, kRowTangent);  // not plotted yet
  EXPECT_TRUE(Has(d.TextsSince(mark), Utf8(M::kTangentNoGraph)));
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Key("F5"));
  Menu(kOperations, kRowTangent);
  mark = d.Mark();
  Answer("-1");
  EXPECT_TRUE(Has(d.TextsSince(mark), Utf8(M::kTangentUndefinedAtPoint)));
  ASSERT_TRUE(d.Key("Enter"));
  Menu(kOperations, kRowTangent);
  mark = d.Mark();
  Answer("5");  // the end B of the interval
  EXPECT_TRUE(Has(d.TextsSince(mark), Utf8(M::kTangentOutside)));
  ASSERT_TRUE(d.Key("Enter"));
  // x0 = 0.05, dx = -0.1: undefined at the secant point, the menu comes again.
  Menu(kOperations, kRowTangent);
  Answer("0.05");
  ASSERT_TRUE(d.Key("Enter"));
  mark = d.Mark();
  Answer("-0.1");
  auto texts = d.TextsSince(mark);
  EXPECT_TRUE(Has(texts, Utf8(M::kTangentUndefinedAtSecant)));
  ASSERT_TRUE(d.Key("Enter"));
  // An increment of 0.
  ASSERT_TRUE(d.Key("Enter"));
  mark = d.Mark();
  Answer("0");
  EXPECT_TRUE(Has(d.TextsSince(mark), Utf8(M::kTangentTooSmall)));
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_EQ(Depth(), 0);
}

}  // namespace
