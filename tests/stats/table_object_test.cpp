// The value-table and polyline kinds without the screen: reading table
// files, the degree that follows the points, the fit over every point, the
// stored records and their refusals, the scratch files, and the arc along
// the fit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "formula/records.h"
#include "objects/graph_object.h"
#include "objects/integrate.h"
#include "objects/kinds.h"
#include "stats/polyline.h"
#include "stats/scratch_names.h"
#include "stats/value_table.h"
#include "table_fixture.h"

namespace {

using formula::Real;
using stats::PolylineObject;
using stats::TableObject;
using stats::TablePoint;

class Tables : public tabletest::InFreshDir {
 protected:
  bool Read(TableObject& t, const std::string& text) {
    t.inputFileName.Assign(Put("data.txt", text));
    return t.ReadTableFile();
  }
  static std::vector<uint8_t> Saved(const objects::GraphObject& o) {
    formula::RecordWriter out;
    o.Save(out);
    return out.Take();
  }
};

TEST_F(Tables, DegreeFollowsTheTableDownAfterAnEntry) {
  TableObject t(11);
  ASSERT_TRUE(Read(t, "0 1\n1 2\n2 5\n3 10\n4 17\n5 26\n"));
  t.degree = 4;
  t.Recompute();
  // Re-entered with two points, the degree drops to 1 and the fit is a line.
  ASSERT_TRUE(Read(t, "0 1 2 5"));
  EXPECT_EQ(t.pointCount, 2);
  EXPECT_EQ(t.degree, 1);
  t.Recompute();
  EXPECT_EQ(std::string(t.Formula.Text().View()), "2x+1");
  EXPECT_EQ(t.DomainMin(), 0);
  EXPECT_EQ(t.DomainMax(), 2);
  EXPECT_EQ(t.points[3].x, formula::UndefinedValue);
  // A polyline's byte is its shape: entries never touch it.
  PolylineObject p(5);
  p.degree = objects::kShapeOpen;
  p.inputFileName.Assign(Put("two.txt", "0 0 1 1"));
  ASSERT_TRUE(p.ReadTableFile());
  EXPECT_EQ(p.degree, objects::kShapeOpen);
}

// The arc of a value table runs along its polynomial: here the line 2x+1
// over the table's [0, 2], sqrt 20 long, exact at the first pass.
TEST_F(Tables, ArcLengthFollowsTheFit) {
  TableObject t(11);
  ASSERT_TRUE(Read(t, "0 1 2 5"));
  t.degree = 1;
  t.Recompute();
  const objects::Integration r = objects::MeasureArc(-3, 3, t);
  EXPECT_NEAR(double(r.value), std::sqrt(20.0), 1e-15);
  EXPECT_EQ(r.passes, 2);
  EXPECT_EQ(r.a, 0);
  EXPECT_EQ(r.b, 2);
}

TEST_F(Tables, FileReadingAndRefusals) {
  TableObject t(11);
  // Seven numbers: three points; a run that is no formula is skipped without
  // breaking the alternation; points sorted by x.
  ASSERT_TRUE(Read(t, "3 30, 1 1..2 10; 2 20 9"));
  ASSERT_EQ(t.pointCount, 3);
  EXPECT_EQ(t.points[1], (TablePoint{1, 10}));
  EXPECT_EQ(t.points[3], (TablePoint{3, 30}));
  // Fewer than two points, or a missing file: refused, the table kept.
  EXPECT_FALSE(Read(t, "1 2 3"));
  t.inputFileName.Assign(dir_ + "/missing.txt");
  EXPECT_FALSE(t.ReadTableFile());
  EXPECT_EQ(t.pointCount, 3);
  EXPECT_EQ(t.DomainMax(), 3);
}

TEST_F(Tables, FitOverEveryPointAndExtentOverEveryY) {
  TableObject t(11);
  std::string text;
  for (int i = 0; i < 300; ++i) {
    const int y = (i == 150) ? 1000 : (i == 7 ? -1000 : i % 5);
    text += std::to_string(i) + " " + std::to_string(y) + "\n";
  }
  ASSERT_TRUE(Read(t, text));
  EXPECT_EQ(t.pointCount, 300);
  t.degree = 0;
  t.Recompute();
  // Degree 0 is the mean of all 300 values.
  Real sum = 0;
  for (int i = 0; i < 300; ++i) sum += t.points[static_cast<size_t>(i + 1)].y;
  EXPECT_NEAR(t.coefficients[0], sum / 300, 1e-15L);
  EXPECT_LE(t.ExtentMinY, -1000);
  EXPECT_GE(t.ExtentMaxY, 1000);
  EXPECT_NEAR(t.PointY(123), sum / 300, 1e-15L);
}

TEST_F(Tables, PolylineKeepsOrderAndRepeats) {
  PolylineObject p(5);
  p.inputFileName.Assign(Put("chain.txt", "3 0 2 1 2 1 0 0 7"));
  ASSERT_TRUE(p.ReadTableFile());
  ASSERT_EQ(p.pointCount, 4);
  EXPECT_EQ(p.points[1], (TablePoint{3, 0}));
  EXPECT_EQ(p.points[2], p.points[3]);
  p.Recompute();
  EXPECT_EQ(p.ExtentMinX, 0);
  EXPECT_EQ(p.ExtentMaxX, 3);
  EXPECT_EQ(p.DomainMin(), 0);
  EXPECT_EQ(p.PointY(0.25L), 0.25L);
  EXPECT_FALSE(p.IsFunctionOfX());
  EXPECT_TRUE(p.IsClosed());
}

TEST_F(Tables, RecordLayoutAndRoundTrip) {
  TableObject t(11);
  ASSERT_TRUE(Read(t, "0 1 1 3 2 5"));
  t.hasData = true;  // the entry dialog's part
  t.degree = 2;
  t.Recompute();
  const std::vector<uint8_t> b = Saved(t);
  ASSERT_EQ(b.size(), 3074u + 5 * 20);
  EXPECT_EQ(b[2472] | b[2473] << 8, objects::kKindMarker[objects::kKindTable]);
  EXPECT_EQ(b[2474] | b[2475] | b[2476] | b[2477], 0);  // the reference
  EXPECT_EQ(b[2478] | b[2479] << 8, 3);
  EXPECT_EQ(b[2480], 2);
  formula::RealBytes c1{};
  std::memcpy(c1.data(), b.data() + 2481 + 10, 10);
  EXPECT_EQ(formula::DecodeReal(c1), t.coefficients[1]);
  EXPECT_EQ(b[2561], 1);
  EXPECT_EQ(b[2562], t.inputFileName.length);
  formula::RealBytes x3{};
  std::memcpy(x3.data(), b.data() + 3074 + 3 * 20, 10);
  EXPECT_EQ(formula::DecodeReal(x3), 2);
  // Read back: every byte the same but the scratch name, which is fresh.
  formula::RecordReader in(b);
  auto back = objects::LoadKind(objects::kKindTable, in);
  ASSERT_TRUE(back);
  EXPECT_EQ(in.Remaining(), 0u);
  std::vector<uint8_t> again = Saved(*back);
  auto* loaded = dynamic_cast<TableObject*>(back.get());
  EXPECT_NE(loaded->tempFileName, t.tempFileName);
  std::copy_n(b.begin() + 2818, 256, again.begin() + 2818);
  EXPECT_EQ(again, b);
  // The polyline's record has the same layout with its marker and shape.
  PolylineObject p(5);
  p.inputFileName.Assign(Put("p.txt", "0 0 1 0 1 1"));
  ASSERT_TRUE(p.ReadTableFile());
  const std::vector<uint8_t> pb = Saved(p);
  EXPECT_EQ(pb[2472] | pb[2473] << 8, objects::kKindMarker[objects::kKindPolyline]);
  EXPECT_EQ(pb[2480], objects::kShapeClosed);
  formula::RecordReader pin(pb);
  auto pback = objects::LoadKind(objects::kKindPolyline, pin);
  ASSERT_TRUE(pback);
  EXPECT_TRUE(pback->IsClosed());
  EXPECT_EQ(pback->KindCode(), objects::kKindPolyline);
}

// A record keeps its bytes; the form the values come from is rebuilt from
// its points. Points that cannot be fitted (a damaged record with one x
// twice) leave the stored coefficients to give the values.
TEST_F(Tables, ReadingARecordRebuildsTheFitFromThePoints) {
  TableObject t(11);
  ASSERT_TRUE(Read(t, "1990 5.2 1995 5.6 2000 6.1 2005 6.5 2010 6.9 2015 7.3 2020 7.8"));
  t.degree = 4;
  t.Recompute();
  std::vector<uint8_t> b = Saved(t);
  // The stored coefficients of another fit (the normal equations' c[0] of
  // this table, say): kept as they are, and not used for the values.
  formula::RealBytes c0 = formula::EncodeReal(-2.7222593868E+06L);
  std::copy(c0.begin(), c0.end(), b.begin() + 2481);
  formula::RecordReader in(b);
  auto back = objects::LoadKind(objects::kKindTable, in);
  ASSERT_TRUE(back);
  auto* loaded = dynamic_cast<TableObject*>(back.get());
  EXPECT_EQ(loaded->coefficients[0], -2.7222593868E+06L);
  EXPECT_NEAR(loaded->PointY(2005), 1003 / 154.0L, 1e-17L);
  EXPECT_EQ(loaded->PointY(1993), t.PointY(1993));
  std::vector<uint8_t> again = Saved(*loaded);
  std::copy_n(b.begin() + 2818, 256, again.begin() + 2818);  // the fresh scratch name
  EXPECT_EQ(again, b);
  // One x twice: no fit; the stored 2x + 1 gives the values.
  TableObject u(11);
  ASSERT_TRUE(Read(u, "0 1 1 3"));
  u.degree = 1;
  u.Recompute();
  std::vector<uint8_t> ub = Saved(u);
  std::copy_n(ub.begin() + 3074 + 2 * 20, 10, ub.begin() + 3074 + 1 * 20);  // x1 := x2 = 1
  formula::RecordReader uin(ub);
  auto uback = objects::LoadKind(objects::kKindTable, uin);
  ASSERT_TRUE(uback);
  EXPECT_EQ(uback->PointY(3), 7);
}

TEST_F(Tables, StoredCountsAndCodesOutOfRangeAreRefused) {
  TableObject t(11);
  ASSERT_TRUE(Read(t, "0 1 1 3 2 5"));
  t.degree = 2;
  const std::vector<uint8_t> good = Saved(t);
  PolylineObject p(5);
  p.inputFileName.Assign(Put("p.txt", "0 0 1 0 1 1"));
  ASSERT_TRUE(p.ReadTableFile());
  const std::vector<uint8_t> good_polyline = Saved(p);
  struct Case {
    int kind;
    size_t offset;
    std::vector<uint8_t> bytes;
    const char* what;
  } cases[] = {
      {objects::kKindTable, 2478, {1, 0}, "one point"},
      {objects::kKindTable, 2478, {0xF5, 0x01}, "501 points"},
      {objects::kKindTable, 2478, {0xFF, 0xFF}, "65535 points"},
      {objects::kKindTable, 2480, {8}, "degree 8"},
      {objects::kKindTable, 2480, {3}, "degree above m - 1"},
      {objects::kKindPolyline, 2480, {0}, "shape 0"},
      {objects::kKindPolyline, 2480, {112}, "shape 112"},
      {objects::kKindPolyline, 2478, {4, 0}, "more points than stored"},
  };
  for (const Case& k : cases) {
    std::vector<uint8_t> b = k.kind == objects::kKindTable ? good : good_polyline;
    std::copy(k.bytes.begin(), k.bytes.end(), b.begin() + static_cast<long>(k.offset));
    formula::RecordReader in(b);
    EXPECT_EQ(objects::LoadKind(k.kind, in), nullptr) << k.what;
  }
  // A refused record deletes nobody else's scratch file: the name stored in
  // it is never taken over.
  const std::string other = Put("other.APR", "keep");
  std::vector<uint8_t> b = good;
  formula::ShortString name;
  name.Assign(other);
  b[2818] = name.length;
  std::copy(name.bytes.begin(), name.bytes.end(), b.begin() + 2819);
  b[2480] = 9;
  formula::RecordReader in(b);
  EXPECT_EQ(objects::LoadKind(objects::kKindTable, in), nullptr);
  EXPECT_TRUE(std::filesystem::exists(other));
}

TEST_F(Tables, ScratchNamesAreDistinctAndDeletedWithTheObject) {
  std::string first;
  {
    TableObject a(11), b(11);
    PolylineObject c(5);
    first = std::string(a.tempFileName.View());
    EXPECT_NE(a.tempFileName, b.tempFileName);
    EXPECT_EQ(first.substr(first.size() - 4), ".APR");
    const std::string lom(c.tempFileName.View());
    EXPECT_EQ(lom.substr(lom.size() - 4), ".LOM");
    EXPECT_EQ(std::filesystem::path(first).parent_path(), std::filesystem::path(dir_));
    Put(std::filesystem::path(first).filename().string(), "scratch");
  }
  EXPECT_FALSE(std::filesystem::exists(first));
  // A name that exists on disk is passed over.
  const std::string next = stats::NewScratchName(".APR");
  Put(std::filesystem::path(next).filename().string(), "taken");
  TableObject d(11);
  EXPECT_NE(std::string(d.tempFileName.View()), next);
}

}  // namespace

namespace {

// A table or polyline read back from its record (as a change taken back
// reads it) takes back its scratch name while nobody took it since; the
// record is then the one it was, byte for byte.
TEST_F(Tables, AnObjectReadBackTakesBackItsFreeScratchName) {
  for (int kind : {objects::kKindTable, objects::kKindPolyline}) {
    SCOPED_TRACE(kind);
    std::vector<uint8_t> bytes;
    std::string name;
    {
      auto o = objects::CreateKind(kind, 11);
      ASSERT_TRUE(o);
      auto& t = static_cast<TableObject&>(*o);
      ASSERT_TRUE(Read(t, "1 1\n2 4\n3 9\n"));
      name = t.ScratchName();
      Put(std::filesystem::path(name).filename().string(), "lines");
      bytes = Saved(t);
    }
    EXPECT_FALSE(std::filesystem::exists(name)) << "the file went with the object";
    EXPECT_FALSE(stats::ScratchNameHeld(name));

    // Read back within the hundredth the object was made in, the fresh name
    // could be the old one: held meanwhile, it cannot.
    ASSERT_TRUE(stats::HoldScratchName(name));
    formula::RecordReader in(bytes);
    auto back = objects::LoadKind(kind, in);
    stats::ReleaseScratchName(name);
    ASSERT_TRUE(back);
    const std::string fresh = back->ScratchName();
    EXPECT_NE(fresh, name);
    EXPECT_TRUE(back->TakeScratchName(name));
    EXPECT_EQ(back->ScratchName(), name);
    EXPECT_TRUE(stats::ScratchNameHeld(name));
    EXPECT_FALSE(stats::ScratchNameHeld(fresh)) << "the fresh name is given back";
    EXPECT_EQ(Saved(*back), bytes);

    // Held by a live object or lying on disk, the name stays where it is.
    formula::RecordReader again(bytes);
    auto second = objects::LoadKind(kind, again);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->TakeScratchName(name));
    EXPECT_NE(second->ScratchName(), name);
    const std::string other = second->ScratchName();
    back.reset();
    Put(std::filesystem::path(name).filename().string(), "someone's");
    EXPECT_FALSE(second->TakeScratchName(name));
    EXPECT_EQ(second->ScratchName(), other);
    second.reset();
    std::ifstream file(name);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "someone's");
    std::filesystem::remove(name);
  }
}

}  // namespace

namespace {

// The fresh name of an object read back may be longer than the name it takes
// back (a later second or hundredth has more digits): nothing of it stays
// behind the new length, or the record would not be the one it was.
TEST_F(Tables, ATakenScratchNameLeavesNothingOfTheFreshOne) {
  TableObject t(11);
  const std::string fresh(t.tempFileName.View());
  const std::string shorter = (std::filesystem::path(fresh).parent_path() / "1.APR").string();
  ASSERT_LT(shorter.size(), fresh.size());
  ASSERT_TRUE(t.TakeScratchName(shorter));
  formula::ShortString expected;
  expected.Assign(shorter);
  EXPECT_EQ(t.tempFileName, expected);
}

}  // namespace
