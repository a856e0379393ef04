// The method window through the real program, in the edition of this
// binary: from the result box of an integral, an area, an arc length, a root
// of an inequality, an asymptote, a root of the system, Pearson's test and a
// value table's fit, Tab opens the steps behind the result, paged ten lines
// at a time; F1 there shows the command's help topic; Esc goes back to the
// box, which still waits. Every number shown is the one the computation
// recorded (the tests recompute them through the pure functions).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/inequality.h"
#include "driver/driver.h"
#include "e2e_util.h"
#include "formula/format_number.h"
#include "objects/integrate.h"
#include "objects/slots.h"
#include "pointing_util.h"
#include "stats/pearson.h"
#include "stats/polyfit.h"
#include "stats/sample.h"
#include "stats/value_table.h"
#include "ui/framed_window.h"
#include "ui/help_context.h"
#include "ui/messages.h"

namespace {

using formula::Real;
using M = ui::MsgId;

std::string Utf8(M id) {
  return std::string(ui::MsgUtf8(id));
}
std::string Number(Real v) {
  return formula::FormatNumber(v);
}

enum { kOperations = 2, kIntegrals = 3, kStats = 5 };
enum { kRowInequality = 1, kRowArcLength = 3, kRowFunctionSystem = 5 };
enum { kRowArea = 1 };
enum { kRowCharacteristics = 2, kRowPearson = 3 };

class Method : public e2e::Pointing {
 protected:
  // A number of a state-dump section: "section":{... "key":N ...}.
  int StateInt(const std::string& section, const std::string& key) {
    const std::string s = d.State();
    const size_t at = s.find("\"" + section + "\":{");
    if (at == std::string::npos) return -1;
    const size_t k = s.find("\"" + key + "\":", at);
    return k == std::string::npos ? -1 : std::atoi(s.c_str() + k + key.size() + 3);
  }
  bool MethodOpen() {
    return d.State().find("\"method\":{\"calls\":") != std::string::npos &&
           d.State().find("\"open\":true,\"lines\"") != std::string::npos;
  }
  int Depth() { return StateInt("windows", "depth"); }
  void Shot(const std::string& name) {
    if (const char* dir = std::getenv("TALX1_SHOTS"))
      d.Shot(std::string(dir) + "/" + name + "_" + std::string(ui::Edition()) + ".png");
  }
  // Tab in a result box: the method window opens over it with its lines.
  std::vector<std::string> OpenMethod(int help_context) {
    const int depth = Depth();
    auto texts = TextsAfter("Tab");
    EXPECT_TRUE(MethodOpen());
    EXPECT_TRUE(Has(texts, Utf8(M::kMethodTitle)));
    EXPECT_EQ(Depth(), depth + 1);
    EXPECT_EQ(StateInt("method", "help_context"), help_context);
    return texts;
  }
  // Esc in the method window: back in the box, which waits still.
  void CloseMethod() {
    const int depth = Depth();
    ASSERT_TRUE(d.Key("Esc"));
    EXPECT_FALSE(MethodOpen());
    EXPECT_EQ(Depth(), depth - 1);
  }
  // The page shown after a key, as its lines.
  std::vector<std::string> Page(const std::string& key) { return TextsAfter(key); }
  // The lines of the page shown and of every page after it (PgDn to the last).
  std::vector<std::string> RestOfPages(std::vector<std::string> shown) {
    const int pages = StateInt("method", "pages");
    for (int p = StateInt("method", "page"); p + 1 < pages; ++p)
      for (const std::string& t : Page("PgDn")) shown.push_back(t);
    return shown;
  }
};

// The passes of an integral: one page holding every pass with its count,
// its value and its difference from the pass before, the reason the passes
// ended, and the result; F1 opens the integral's topic; Esc returns to the
// box, Enter then closes it.
TEST_F(Method, TheIntegralsPasses) {
  NewFunction("SQRT(X)");
  ASSERT_TRUE(d.Key("F10"));
  Answer("0");
  const size_t mark = d.Mark();
  Answer("1");
  std::vector<std::string> box;
  for (const auto& t : d.TextsSince(mark)) box.push_back(t.text);
  objects::PassSteps steps;
  const objects::Integration r =
      objects::Integrate(0, 1, objects::kPlainIntegral, *objects::SlotObject(1), {}, {}, &steps);
  ASSERT_EQ(steps.passes.size(), 5u);
  EXPECT_TRUE(Has(box, "I=" + Number(r.value)));
  EXPECT_TRUE(Has(box, Utf8(M::kMethodKeyLine)));
  Shot("integral_box");

  const auto lines = OpenMethod(ui::kHelpMethodPasses);
  Shot("integral_method");
  EXPECT_EQ(StateInt("method", "pages"), 1);
  EXPECT_TRUE(Has(lines, "1: Y(x)=SQRT(X)"));
  EXPECT_TRUE(Has(lines, Utf8(M::kMethodKernelPlain) + " [0; 1]"));
  EXPECT_TRUE(Has(lines, " 20   " + Number(steps.passes[0].value)));
  const objects::PassRecord& last = steps.passes.back();
  std::string row = " 320  " + Number(last.value);
  row.resize(6 + 18, ' ');
  EXPECT_TRUE(Has(lines, row + Number(last.difference)));
  EXPECT_TRUE(Has(lines, Utf8(M::kMethodEndLimit)));
  EXPECT_TRUE(Has(lines, "I=" + Number(r.value)));

  ASSERT_TRUE(d.Key("F1"));
  EXPECT_EQ(StateInt("help", "shown_topic"), 24);
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_EQ(StateInt("help", "shown_topic"), 0);
  EXPECT_TRUE(MethodOpen());
  ASSERT_TRUE(d.Key("PgDn"));  // one page: nothing to turn to
  EXPECT_EQ(StateInt("method", "page"), 0);
  CloseMethod();
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(Depth(), 0);
}

// Two objects over two pages: each block with its value, then the
// magnitude of the difference, the area.
TEST_F(Method, TheAreasTwoIntegralsAndTheirDifference) {
  NewFunction("X");
  NewFunction("X*X");
  Menu(kIntegrals, kRowArea);
  Answer("0");
  Answer("1");
  const auto first = OpenMethod(ui::kHelpMethodPasses);
  EXPECT_TRUE(Has(first, "I1=0.5"));
  EXPECT_TRUE(Has(first, "2: Y(x)=X*X"));
  EXPECT_EQ(StateInt("method", "pages"), 2);
  // The frame's buttons page as the keys do.
  const ui::FramedWindow frame = ui::FramedWindowPlace();
  const ui::Rect next = frame.next_button, previous = frame.previous_button;
  ASSERT_TRUE(d.Click((next.x1 + next.x2) / 2, (next.y1 + next.y2) / 2));
  EXPECT_EQ(StateInt("method", "page"), 1);
  ASSERT_TRUE(d.Click((previous.x1 + previous.x2) / 2, (previous.y1 + previous.y2) / 2));
  EXPECT_EQ(StateInt("method", "page"), 0);
  const auto second = Page("PgDn");
  EXPECT_EQ(StateInt("method", "page"), 1);
  EXPECT_TRUE(Has(second, "I2=" + Number(1.0L / 3)));
  EXPECT_TRUE(Has(second, "S=|I1-I2|=" + Number(1.0L / 6)));
  ASSERT_TRUE(d.Key("PgDn"));  // the last page stays
  EXPECT_EQ(StateInt("method", "page"), 1);
  EXPECT_TRUE(Has(Page("PgUp"), "I1=0.5")) << "the first page again";
  CloseMethod();
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_EQ(Depth(), 0);
}

// The chords of a straight line agree at the second pass.
TEST_F(Method, TheArcLengthsChords) {
  NewFunction("X");
  Menu(kOperations, kRowArcLength);
  Answer("0");
  Answer("1");
  const auto lines = OpenMethod(ui::kHelpMethodArc);
  EXPECT_TRUE(Has(lines, Utf8(M::kMethodChords) + " [0; 1]"));
  EXPECT_TRUE(Has(lines, Utf8(M::kMethodEndAgreed)));
  EXPECT_TRUE(Has(lines, "L=" + Number(objects::ArcLength(0, 1, *objects::SlotObject(1)))));
  ASSERT_TRUE(d.Key("F1"));
  EXPECT_EQ(StateInt("help", "shown_topic"), 17);
  ASSERT_TRUE(d.Key("Esc"));
  CloseMethod();
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(Depth(), 0);
}

// The roots of x^2 - 2 < 0: each root box opens the window on its own
// report, with the scan step and every bisection step.
TEST_F(Method, TheBisectionsOfAnInequality) {
  NewFunction("X*X-2");
  ASSERT_TRUE(d.Key("F5"));
  Menu(kOperations, kRowInequality);
  ASSERT_TRUE(d.Key("Enter"));           // "  Знак <  "
  const auto box = TextsAfter("Enter");  // a = 0
  EXPECT_TRUE(Has(box, Utf8(M::kRootTitle)));
  EXPECT_TRUE(Has(box, Utf8(M::kMethodKeyLine)));
  Shot("inequality_box");
  const auto lines = OpenMethod(ui::kHelpMethodInequality);
  Shot("inequality_method");
  EXPECT_EQ(StateInt("method", "page"), 0);
  EXPECT_TRUE(Has(lines, Utf8(M::kMethodScanHead) + "0"));
  EXPECT_TRUE(Has(lines, Utf8(M::kMethodScanStep) + "0.1"));
  EXPECT_TRUE(Has(lines, Utf8(M::kMethodStep) + "[-1.5; -1.4]"));
  EXPECT_TRUE(Has(lines, "  1  [-1.5; -1.4]"));
  EXPECT_TRUE(Has(lines, "     c=-1.45 f(c)=0.1025"));
  ASSERT_TRUE(d.Key("F1"));
  EXPECT_EQ(StateInt("help", "shown_topic"), 15);
  ASSERT_TRUE(d.Key("Esc"));
  CloseMethod();
  ASSERT_TRUE(d.Key("Enter"));
  // The second root's box opens on the page of the second report.
  const auto opened = OpenMethod(ui::kHelpMethodInequality);
  EXPECT_GT(StateInt("method", "page"), 0);
  const auto all = RestOfPages(opened);
  EXPECT_TRUE(HasPrefix(all, "2. " + Utf8(M::kMethodRoot) + "1.414"));
  EXPECT_TRUE(Has(all, Utf8(M::kMethodEndNarrow)));
  EXPECT_TRUE(Has(all, Utf8(M::kMethodRuleNearer)));
  CloseMethod();
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(Depth(), 0);
}

// The pole of 1/(x - 0.05): the warning offers the window, which shows why
// the bisection was taken for a jump.
TEST_F(Method, TheAsymptoteOfAPole) {
  NewFunction("1/(X-0.05)");
  ASSERT_TRUE(d.Key("F5"));
  Menu(kOperations, kRowInequality);
  ASSERT_TRUE(d.Key("Down"));  // "  Знак >  "
  ASSERT_TRUE(d.Key("Enter"));
  const auto box = TextsAfter("Enter");
  EXPECT_TRUE(Has(box, Utf8(M::kAsymptote)));
  EXPECT_TRUE(Has(box, Utf8(M::kMethodKeyLine)));
  const auto all = RestOfPages(OpenMethod(ui::kHelpMethodInequality));
  EXPECT_TRUE(HasPrefix(all, "1. " + Utf8(M::kMethodAsymptote) + "0.05"));
  EXPECT_TRUE(Has(all, Utf8(M::kMethodSignChange)));
  EXPECT_TRUE(Has(all, Utf8(M::kMethodRuleFarther)));
  CloseMethod();
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(Depth(), 0);
}

// The system x + 1.05 >= 0, 2 - x^2/4 >= 0: entering where y1 turns
// non-negative (y2 is positive there), leaving where y2 turns negative.
TEST_F(Method, TheSystemsBoundaries) {
  NewFunction("X+1.05");
  NewFunction("2-X*X/4");
  ASSERT_TRUE(d.Key("F5"));
  Menu(kOperations, kRowFunctionSystem);
  const auto lines = OpenMethod(ui::kHelpMethodSystem);
  EXPECT_TRUE(Has(lines, Utf8(M::kMethodSystemHead)));
  EXPECT_TRUE(Has(lines, Utf8(M::kMethodEntering)));
  EXPECT_TRUE(HasPrefix(lines, "  y1: f(a)="));
  ASSERT_TRUE(d.Key("F1"));
  EXPECT_EQ(StateInt("help", "shown_topic"), 19);
  ASSERT_TRUE(d.Key("Esc"));
  CloseMethod();
  ASSERT_TRUE(d.Key("Enter"));
  const auto all = RestOfPages(OpenMethod(ui::kHelpMethodSystem));
  EXPECT_TRUE(Has(all, Utf8(M::kMethodLeaving)));
  EXPECT_TRUE(HasPrefix(all, "  y2: f(a)="));
  EXPECT_TRUE(Has(all, Utf8(M::kMethodSmallest)));
  CloseMethod();
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(Depth(), 0);
}

// Pearson's terms: counts 1, 2, 3, 2 against 2 each give 0.5 + 0 + 0.5 + 0.
TEST_F(Method, PearsonsTerms) {
  ASSERT_TRUE(d.Key("Alt-S"));
  ASSERT_TRUE(d.Key("F4"));
  ASSERT_TRUE(d.Key("Enter"));
  const std::vector<std::string> values = {"0.5", "1.5", "1.5", "2.5", "2.5", "2.5", "3.5", "3.5"};
  for (size_t i = 0; i < values.size(); ++i) {
    ASSERT_TRUE(d.Type(values[i]));
    if (i + 1 < values.size()) {
      ASSERT_TRUE(d.Key("Enter"));
    }
  }
  ASSERT_TRUE(d.Key("F2"));
  Answer("0");
  Answer("4");
  Answer("4");
  ASSERT_TRUE(d.Key("Alt-X"));
  NewFunction("1/4", "0", "4");
  Menu(kStats, kRowPearson);
  const size_t mark = d.Mark();
  Answer("0.05");
  std::vector<std::string> box;
  for (const auto& t : d.TextsSince(mark)) box.push_back(t.text);
  EXPECT_TRUE(Has(box, Utf8(M::kPearsonObserved) + "1"));
  EXPECT_TRUE(Has(box, Utf8(M::kMethodKeyLine)));
  Shot("pearson_box");
  const auto lines = OpenMethod(ui::kHelpMethodPearson);
  Shot("pearson_method");
  EXPECT_TRUE(Has(lines, Utf8(M::kMethodPearsonHead) + "4 n=8 h=1"));
  EXPECT_TRUE(Has(lines, " 1  1     2                 0.5"));
  EXPECT_TRUE(Has(lines, " 2  2     2                 0"));
  EXPECT_TRUE(Has(lines, Utf8(M::kMethodPearsonSum) + "1"));
  EXPECT_TRUE(Has(lines, Utf8(M::kMethodPearsonDf) + "3"));
  EXPECT_TRUE(Has(lines, Utf8(M::kPearsonAlpha) + "0.05, " + Utf8(M::kPearsonCritical) + "7.8"));
  EXPECT_TRUE(Has(lines, Utf8(M::kPearsonConfirmed)));
  ASSERT_TRUE(d.Key("F1"));
  EXPECT_EQ(StateInt("help", "shown_topic"), 39);
  ASSERT_TRUE(d.Key("Esc"));
  CloseMethod();
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(Depth(), 0);
}

// "Стат. инфо." of a value table: its fit, and the sweep over degrees with
// the table's own degree marked and its row the box's figures.
TEST_F(Method, TheFitsDegreeSweep) {
  ASSERT_TRUE(d.Key("Alt-P"));
  ASSERT_TRUE(d.Key("F4"));
  ASSERT_TRUE(d.Key("Enter"));
  const std::vector<std::string> points = {"0 1", "1 3", "2 4", "3 4", "4 6.5"};
  for (size_t i = 0; i < points.size(); ++i) {
    ASSERT_TRUE(d.Type(points[i]));
    if (i + 1 < points.size()) {
      ASSERT_TRUE(d.Key("Enter"));
    }
  }
  ASSERT_TRUE(d.Key("F2"));
  Answer("1");  // the degree
  const auto* table = static_cast<const stats::TableObject*>(objects::SlotObject(1));
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->degree, 1);
  const stats::FitQuality own = stats::MeasureFit(table->Table(), table->shifted);
  const size_t mark = d.Mark();
  Menu(kStats, kRowCharacteristics);
  std::vector<std::string> box;
  for (const auto& t : d.TextsSince(mark)) box.push_back(t.text);
  EXPECT_TRUE(Has(box, Utf8(M::kFitTitle)));
  EXPECT_TRUE(Has(box, Utf8(M::kFitPoints) + "5"));
  EXPECT_TRUE(Has(box, Utf8(M::kFitDegree) + "1"));
  EXPECT_TRUE(Has(box, Utf8(M::kFitSquares) + Number(own.squares)));
  EXPECT_TRUE(Has(box, Utf8(M::kFitLargest) + Number(own.largest)));
  EXPECT_TRUE(Has(box, Utf8(M::kMethodKeyLine)));
  Shot("fit_box");
  const auto lines = OpenMethod(ui::kHelpMethodFit);
  Shot("fit_method");
  std::string chosen = "*1  " + Number(own.squares);
  chosen.resize(24, ' ');
  EXPECT_TRUE(Has(lines, chosen + Number(own.largest)));
  EXPECT_TRUE(Has(lines, Utf8(M::kFitPoints) + "5, " + Utf8(M::kFitDegree) + "1"));
  EXPECT_TRUE(HasPrefix(lines, " 0  "));
  EXPECT_TRUE(HasPrefix(lines, " 4  "));  // m - 1
  EXPECT_FALSE(HasPrefix(lines, " 5  "));
  EXPECT_TRUE(Has(lines, Utf8(M::kMethodFitChosen)));
  ASSERT_TRUE(d.Key("F1"));
  EXPECT_EQ(StateInt("help", "shown_topic"), 38);
  ASSERT_TRUE(d.Key("Esc"));
  CloseMethod();
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(Depth(), 0);
}

}  // namespace
