// Value tables, polylines and their transformations through the real
// program, in the edition of this binary: the three ways into a table, the
// degree prompt, the refusals, the polyline measures, the typed and picked
// transformations, and the picture of a fitted table beside a rotated
// polyline (a golden PNG per edition; TALX1_UPDATE_GOLDEN=1 rewrites it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "../golden_util.h"
#include "driver/driver.h"
#include "e2e_util.h"
#include "geometry/transform.h"
#include "objects/pointing.h"
#include "objects/scale.h"
#include "objects/slots.h"
#include "shell/shell_state.h"
#include "stats/polyline.h"
#include "stats/value_table.h"
#include "ui/messages.h"

namespace {

using M = ui::MsgId;
using formula::Real;
using objects::TablePoint;

const std::string kEdition(ui::Edition());
enum { kOperations = 2, kIntegrals = 3 };

std::string Utf8(M id) {
  return std::string(ui::MsgUtf8(id));
}

class Tables : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = e2e::FreshDir("tables");
    std::ofstream(dir_ + "/TALX1.DSK", std::ios::binary)
        .write("\x00\xff\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12);
    ASSERT_TRUE(d.Start(e2e::Options({"VGA"}, dir_)));
  }
  void TearDown() override { d.Stop(); }

  void Keys(std::initializer_list<const char*> keys) {
    for (const char* k : keys) ASSERT_TRUE(d.Key(k));
  }
  void Answer(const std::string& text) { e2e::Answer(d, text); }
  // Lines typed in the editor and saved with F2.
  void EditorLines(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
      ASSERT_TRUE(d.Type(lines[i]));
      if (i + 1 < lines.size()) {
        ASSERT_TRUE(d.Key("Enter"));
      }
    }
    ASSERT_TRUE(d.Key("F2"));
  }
  // A new value table typed in the editor, fitted at the degree answered.
  void NewTable(const std::vector<std::string>& lines, const std::string& degree) {
    Keys({"Alt-P", "F4", "Enter"});
    EditorLines(lines);
    Answer(degree);
  }
  // A new polyline (closed unless open is asked) typed in the editor.
  void NewPolyline(const std::vector<std::string>& lines, bool open = false) {
    Keys({"Alt-B", "F4"});
    if (open) Keys({"Down"});
    Keys({"Enter", "Enter"});
    EditorLines(lines);
  }
  void Menu(int menu, int row) { e2e::ChooseMenu(d, menu, row); }
  std::vector<platform::DrawnText> After(const std::function<void()>& step) {
    const size_t mark = d.Mark();
    step();
    return d.TextsSince(mark);
  }
  static bool Has(const std::vector<platform::DrawnText>& texts, std::string_view utf8) {
    for (const auto& t : texts)
      if (t.text == utf8) return true;
    return false;
  }
  stats::TableObject* Table(int n) {
    return dynamic_cast<stats::TableObject*>(objects::SlotObject(n));
  }
  std::vector<TablePoint> Points(int n) {
    const auto t = Table(n)->Table();
    return {t.begin(), t.end()};
  }

  std::string dir_;
  driver::Driver d;
};

TEST_F(Tables, KeyboardEntryAndTheDegreePrompt) {
  auto texts = After([&] { Keys({"Alt-P", "F4"}); });
  EXPECT_TRUE(Has(texts, Utf8(M::kTableFromKeyboard)));
  EXPECT_TRUE(Has(texts, Utf8(M::kTableFromScreen)));
  ASSERT_TRUE(d.Key("Enter"));
  texts = After([&] { EditorLines({"0 1", "1 3", "2 5"}); });
  EXPECT_TRUE(Has(texts, Utf8(M::kTableDegreeTitle)));
  EXPECT_TRUE(Has(texts, "2"));  // the highest degree allowed is proposed
  Answer("1");
  ASSERT_TRUE(Table(1));
  EXPECT_EQ(Table(1)->Caption(), std::string(ui::Msg(M::kCaptionExplicit)) + "2x+1");
  EXPECT_TRUE(Table(1)->Marked);
  // "Изменить степень": above m - 1 is refused and the proposal kept.
  texts = After([&] { Menu(0, 2); });
  EXPECT_TRUE(Has(texts, Utf8(M::kTableDegreeTitle)));
  texts = After([&] { Answer("5"); });
  EXPECT_TRUE(Has(texts, Utf8(M::kInvalidValue)));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(Table(1)->degree, 2);
  // "Изменить функцию" starts the editor from the table, one point a line;
  // adding a point with a repeated x keeps the point the sort leaves first.
  Keys({"Alt-1"});
  Menu(0, 1);
  ASSERT_TRUE(d.Key("Enter"));
  Keys({"Ctrl-PgDn", "End", "Enter"});
  EditorLines({"1 7"});
  ASSERT_EQ(Table(1)->pointCount, 3);
  EXPECT_EQ(Table(1)->degree, 2);
}

TEST_F(Tables, FileEntryAndRefusedTables) {
  std::ofstream(dir_ + "/a.txt") << "1 1\n1 2\n2 0\n";
  Keys({"Alt-P", "F4", "Down", "Enter"});
  auto texts = After([&] { Keys({"Right", "Enter"}); });  // the name entry, a.txt
  EXPECT_TRUE(Has(texts, Utf8(M::kTableDegreeTitle)));
  EXPECT_TRUE(Has(texts, "1"));  // two points remain: degrees 0 and 1
  Answer("");
  ASSERT_TRUE(Table(1));
  EXPECT_EQ(Points(1), (std::vector<TablePoint>{{1, 2}, {2, 0}}));
  // All x equal: the message, and no new object.
  std::ofstream(dir_ + "/a.txt") << "5 1 5 2 5 3";
  Keys({"F4", "Down", "Enter"});
  texts = After([&] { Keys({"Right", "Enter"}); });
  EXPECT_TRUE(Has(texts, Utf8(M::kTableInvalid)));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(objects::SlotObject(2), nullptr);
  EXPECT_EQ(objects::Selection().CurrentSlot, 1);
  // Re-entering the first table with that file keeps its points.
  Menu(0, 1);
  Keys({"Down", "Enter", "Right", "Enter", "Enter"});
  EXPECT_EQ(Points(1), (std::vector<TablePoint>{{1, 2}, {2, 0}}));
}

TEST_F(Tables, PointsPickedOnTheScreen) {
  // Esc at once: an empty file and a silent failure.
  Keys({"Alt-P", "F4", "Down", "Down", "Enter"});
  auto texts = After([&] { Keys({"Esc"}); });
  EXPECT_FALSE(Has(texts, Utf8(M::kTableInvalid)));
  EXPECT_EQ(objects::SlotObject(1), nullptr);
  // Two points: the centre, then ten pixels right and five up.
  Keys({"F4", "Down", "Down", "Enter"});
  const objects::ScaleState s = objects::Scale();
  ASSERT_TRUE(d.Key("Enter"));
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(d.Key("Right"));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(d.Key("Up"));
  Keys({"Enter", "Esc"});
  Answer("");
  ASSERT_TRUE(Table(1));
  const auto p = Points(1);
  ASSERT_EQ(p.size(), 2u);
  const objects::WorldPoint a = objects::PixelToWorld(s.window, s.W, s.H, s.W / 2, s.H / 2);
  const objects::WorldPoint b =
      objects::PixelToWorld(s.window, s.W, s.H, s.W / 2 + 10, s.H / 2 - 5);
  // The file holds the formatted numbers.
  EXPECT_NEAR(p[0].x, a.x, 1e-9L);
  EXPECT_NEAR(p[0].y, a.y, 1e-9L);
  EXPECT_NEAR(p[1].x, b.x, 1e-9L);
  EXPECT_NEAR(p[1].y, b.y, 1e-9L);
}

// The classroom table of years, fitted at degree 4: the caption shows the
// least-squares coefficients, and no warning comes.
TEST_F(Tables, TheYearsTableShowsItsLeastSquaresCoefficients) {
  const size_t mark = d.Mark();
  NewTable({"1990 5.2", "1995 5.6", "2000 6.1", "2005 6.5", "2010 6.9", "2015 7.3", "2020 7.8"},
           "4");
  EXPECT_FALSE(Has(d.TextsSince(mark), Utf8(M::kTableIllConditioned)));
  ASSERT_TRUE(Table(1));
  EXPECT_EQ(Table(1)->Caption(),
            std::string(ui::Msg(M::kCaptionExplicit)) +
                "4.2424242424E-0006x^4-0.03400202x^3+102.193227273x^2-1.365061509E+05x+"
                "6.8376772528E+07");
  // The curve at 2005 is the least-squares value 1003/154.
  EXPECT_NEAR(Table(1)->PointY(2005), 1003 / 154.0L, 1e-17L);
}

// A nearly straight table far from 0 at degree 7: its coefficients lose
// digits, which the entry says; the long caption keeps to its rows.
TEST_F(Tables, AnIllConditionedFitIsWarnedOfAndItsCaptionCut) {
  // y = 3 + (x - 1000) / 2 + trace * 1e-9, written with nine decimals.
  const long long trace[] = {3, -1, 4, -1, 5, -9, 2, -6, 5, -3, 5};
  std::vector<std::string> lines;
  for (int i = 0; i <= 10; ++i) {
    const long long y = 3000000000LL + 500000000LL * i + trace[i];
    const std::string decimals = std::to_string(1000000000LL + y % 1000000000LL).substr(1);
    lines.push_back(std::to_string(1000 + i) + " " + std::to_string(y / 1000000000LL) + "." +
                    decimals);
  }
  Keys({"Alt-P", "F4", "Enter"});
  EditorLines(lines);
  auto texts = After([&] { Answer(""); });  // the proposed degree, 7
  EXPECT_TRUE(Has(texts, Utf8(M::kTableIllConditioned)));
  const char* shots = std::getenv("TALX1_SHOTS");
  if (shots) d.Shot(std::string(shots) + "/ill_conditioned_" + kEdition + ".png");
  texts = After([&] { ASSERT_TRUE(d.Key("Enter")); });
  if (shots) d.Shot(std::string(shots) + "/long_caption_" + kEdition + ".png");
  ASSERT_TRUE(Table(1));
  EXPECT_EQ(Table(1)->degree, 7);
  EXPECT_TRUE(Table(1)->illConditioned);
  ASSERT_GT(Table(1)->Caption().size(), 144u);
  // In the panel: six rows of 24 characters, the last ending in "...", and
  // "A=" alone on its row.
  const platform::DrawnText* a = nullptr;
  for (const auto& t : texts)
    if (t.text.rfind("A=", 0) == 0) a = &t;
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text, "A=1000");
  bool cut = false;
  for (const auto& t : texts) {
    if (t.x < 432) continue;
    EXPECT_FALSE(t.y == a->y && &t != a) << t.text;
    if (t.text.size() == 24 && t.text.substr(21) == "...") cut = t.y < a->y;
  }
  EXPECT_TRUE(cut);
  // Moved to 0 the same table keeps its digits: no warning.
  std::vector<std::string> near0;
  for (int i = 0; i <= 10; ++i) near0.push_back(std::to_string(i - 5) + " " + std::to_string(i));
  texts = After([&] { NewTable(near0, ""); });
  EXPECT_FALSE(Has(texts, Utf8(M::kTableIllConditioned)));
  ASSERT_TRUE(Table(2));
}

TEST_F(Tables, PolylineLengthAndArea) {
  NewPolyline({"0 0", "1 0", "1 1", "0 1"});
  auto* p = Table(1);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Caption(), std::string(ui::Msg(M::kPolylineCaption)) + "4" +
                              std::string(ui::Msg(M::kPolylinePoints)));
  EXPECT_TRUE(p->IsClosed());
  ASSERT_TRUE(d.Key("F5"));
  Menu(kOperations, 7);
  Answer("3");
  auto texts = After([&] { Answer("2"); });
  EXPECT_TRUE(Has(texts, Utf8(M::kPolylineLengthTitle)));
  EXPECT_TRUE(Has(texts, "L=3"));
  ASSERT_TRUE(d.Key("Enter"));
  // The same square open: 3 then 2 is refused; from a point to itself is 0.
  NewPolyline({"0 0", "1 0", "1 1", "0 1"}, true);
  ASSERT_FALSE(Table(2)->IsClosed());
  Menu(kOperations, 7);
  Answer("3");
  texts = After([&] { Answer("2"); });
  EXPECT_TRUE(Has(texts, Utf8(M::kPointNumbersWrong)));
  ASSERT_TRUE(d.Key("Enter"));
  Menu(kOperations, 7);
  Answer("2");
  texts = After([&] { Answer("2"); });
  EXPECT_TRUE(Has(texts, "L=0"));
  ASSERT_TRUE(d.Key("Enter"));
}

TEST_F(Tables, PolygonAreaHatchesTheInside) {
  NewPolyline({"0 0", "1 0", "1 1", "0 1"});
  ASSERT_TRUE(d.Key("F5"));
  auto texts = After([&] { Menu(kIntegrals, 7); });
  EXPECT_TRUE(Has(texts, Utf8(M::kPolygonAreaTitle)));
  EXPECT_TRUE(Has(texts, "S=1"));
  EXPECT_FALSE(Has(texts, Utf8(M::kPolygonCrosses)));
  ASSERT_TRUE(d.Key("Enter"));
}

// The figure eight: the area its hatching covers, and a line saying that
// its edges cross.
TEST_F(Tables, AFigureEightShowsTheAreaItHatches) {
  NewPolyline({"0 0", "2 2", "2 0", "0 2"});
  ASSERT_TRUE(d.Key("F5"));
  auto texts = After([&] { Menu(kIntegrals, 7); });
  EXPECT_TRUE(Has(texts, "S=2"));
  EXPECT_TRUE(Has(texts, Utf8(M::kPolygonCrosses)));
  if (const char* dir = std::getenv("TALX1_SHOTS"))
    d.Shot(std::string(dir) + "/figure_eight_" + kEdition + ".png");
  ASSERT_TRUE(d.Key("Enter"));
}

// Data files with fewer than two points end the entry with the kind's refusal.
TEST_F(Tables, TooShortDataFilesAreRefusedAloud) {
  std::ofstream(dir_ + "/a.txt") << "1 2 3";
  Keys({"Alt-P", "F4", "Down", "Enter"});
  auto texts = After([&] { Keys({"Right", "Right", "Enter"}); });
  EXPECT_TRUE(Has(texts, Utf8(M::kTableInvalid)));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(objects::SlotObject(1), nullptr);
  std::ofstream(dir_ + "/a.txt", std::ios::trunc) << "";
  Keys({"Alt-B", "F4", "Enter", "Down", "Enter"});
  texts = After([&] { Keys({"Right", "Right", "Enter"}); });
  EXPECT_TRUE(Has(texts, Utf8(M::kPolylineInvalid)));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(objects::SlotObject(1), nullptr);
}

TEST_F(Tables, TypedTransformationsMakeNewPolylines) {
  NewPolyline({"0 0", "1 0", "1 1", "0 1"});
  // Deformation by (2, 1): a closed rectangle in slot 2, the source unchanged.
  Menu(kOperations, 9);
  ASSERT_TRUE(d.Key("Enter"));
  Answer("2");
  Answer("1");
  ASSERT_TRUE(Table(2));
  EXPECT_EQ(Points(2), (std::vector<TablePoint>{{0, 0}, {2, 0}, {2, 1}, {0, 1}}));
  EXPECT_TRUE(Table(2)->IsClosed());
  EXPECT_TRUE(Table(2)->Marked);
  EXPECT_EQ(objects::Selection().CurrentSlot, 2);
  EXPECT_EQ(Points(1)[1], (TablePoint{1, 0}));
  // Rotation by PI/2 of the rectangle: (2, 0) goes to (0, 2).
  Menu(kOperations, 9);
  Keys({"Down", "Down", "Enter", "Down", "Enter"});
  Answer("PI/2");
  ASSERT_TRUE(Table(3));
  EXPECT_NEAR(Points(3)[1].x, 0, 1e-18L);
  EXPECT_NEAR(Points(3)[1].y, 2, 1e-18L);
  // Translation from (1, 1) to (3, 0): every vertex moves by (2, -1).
  Menu(kOperations, 9);
  Keys({"Down", "Enter", "Down", "Enter"});
  for (const char* v : {"1", "1", "3", "0"}) Answer(v);
  ASSERT_TRUE(Table(4));
  EXPECT_EQ(Points(4)[0], (TablePoint{2, -1}));
  // Esc at a prompt makes nothing.
  Menu(kOperations, 9);
  Keys({"Enter", "Esc"});
  EXPECT_EQ(objects::SlotObject(5), nullptr);
}

TEST_F(Tables, PickedRotationAndTranslation) {
  NewPolyline({"1 0", "2 0", "2 1"}, true);
  const objects::ScaleState s = objects::Scale();
  // Rotation: the first point at (5, 5), the second 20 pixels right.
  Menu(kOperations, 9);
  Keys({"Down", "Down", "Enter", "Enter", "Enter"});
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(d.Key("Right"));
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(Table(2));
  const objects::WorldPoint first = objects::PixelToWorld(s.window, s.W, s.H, 5, 5);
  const objects::WorldPoint second = objects::PixelToWorld(s.window, s.W, s.H, 25, 5);
  const Real phi = objects::PolarAngle(second.x, second.y) - objects::PolarAngle(first.x, first.y);
  const TablePoint want = geometry::RotatePoint({2, 1}, phi);
  EXPECT_NEAR(Points(2)[2].x, want.x, 1e-15L);
  EXPECT_NEAR(Points(2)[2].y, want.y, 1e-15L);
  EXPECT_FALSE(Table(2)->IsClosed());
  // Translation: from (5, 5) to (5 + 10, 5 + 10): the vertex moves by the
  // world difference of the two pixels.
  Keys({"Alt-1"});
  Menu(kOperations, 9);
  Keys({"Down", "Enter", "Enter", "Enter"});
  for (int i = 0; i < 10; ++i) Keys({"Right", "Down"});
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(Table(3));
  const objects::WorldPoint a = objects::PixelToWorld(s.window, s.W, s.H, 5, 5);
  const objects::WorldPoint b = objects::PixelToWorld(s.window, s.W, s.H, 15, 15);
  EXPECT_NEAR(Points(3)[0].x, 1 + (b.x - a.x), 1e-15L);
  EXPECT_NEAR(Points(3)[0].y, 0 + (b.y - a.y), 1e-15L);
}

TEST_F(Tables, PictureOfAFittedTableAndARotatedPolyline) {
  NewTable({"-4 3", "-2 -1", "0 -2", "1 0", "3 2", "4 5"}, "2");
  NewPolyline({"1 1", "4 1", "4 3", "1 3"});
  Menu(kOperations, 9);
  Keys({"Down", "Down", "Enter", "Down", "Enter"});
  Answer("PI/3");
  ASSERT_TRUE(d.Key("F5"));
  ASSERT_TRUE(d.WaitIdle());
  EXPECT_TRUE(golden::MatchesGolden("tables_" + kEdition));
}

}  // namespace
