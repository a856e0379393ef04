// The value table (kind 4): up to 500 points typed in the editor, read from
// a text file or picked on the graph, and the least-squares polynomial of
// degree 0..7 through them. From the outside it is a function of x: its value
// is the polynomial, its caption the polynomial's text. The polyline kind
// (polyline.h) is built on this one and shares its table, entry and files.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "formula/records.h"
#include "objects/graph_object.h"
#include "objects/point_table.h"
#include "objects/scale.h"
#include "stats/polyfit.h"
#include "stats/scratch_names.h"  // the scratch-file names of every kind

namespace platform {
class TextFile;
}

namespace stats {

// The lines of one point for the editor: "x y" padded to 26 characters, or x
// and y on two lines when the pair would not fit (so that nothing is cut).
std::vector<std::string> PointLines(Real x, Real y);

// The defined numbers of a table file in order (at most 1000), read as the
// sample files are; an unreadable file reads as empty. The parse alone
// reads an open file.
std::vector<Real> ReadTableNumbers(const std::string& path);
std::vector<Real> ReadTableNumbers(platform::TextFile& file);

// A table from the numbers of a file: paired, sorted by x, repeated x
// dropped (the first of each run kept). kTooFew when fewer than 2 points
// were read, kAllEqualX when fewer than 2 remain.
enum class TableCheck { kOk, kTooFew, kAllEqualX };
TableCheck BuildTable(std::span<const Real> numbers, std::vector<TablePoint>& table);

class TableObject : public objects::GraphObject, public objects::PointTable {
 public:
  explicit TableObject(uint8_t colour);
  ~TableObject() override;  // deletes the scratch file

  // The stored record (3074 bytes): the common part, the reference (zeros),
  // m, the degree or shape byte, c[0..7], hasData and the two file names.
  template <class Io, class Self>
  static void DescribeRecord(Io& io, Self& self) {
    objects::DescribeBaseRecord(io, self, self.KindCode());
    io.Skip(4);
    io.U16(self.pointCount);
    io.U8(self.degree);
    for (auto& c : self.coefficients) io.Real(c);
    io.Bool(self.hasData);
    io.String(self.inputFileName);
    io.String(self.tempFileName);
  }
  // The points behind the record: 0..m+1 (m already checked).
  template <class Io, class Self>
  static void DescribePoints(Io& io, Self& self) {
    for (int i = 0; i <= self.pointCount + 1; ++i) {
      io.Real(self.points[static_cast<size_t>(i)].x);
      io.Real(self.points[static_cast<size_t>(i)].y);
    }
  }

  void Save(formula::RecordWriter& out) const override;
  Real PointY(const Real& t) const override;
  int KindCode() const override { return objects::kKindTable; }
  std::string Caption() const override;
  bool IsFunctionOfX() const override { return true; }
  void Draw() override;
  void Recompute() override;
  bool EditParameters() override;
  bool EditDefinition() override;
  void ShowInfo() override;
  std::string ScratchName() const override { return std::string(tempFileName.View()); }
  bool TakeScratchName(const std::string& name) override;

  // The three ways into the table; true when a table was taken.
  virtual bool EnterTableFromKeyboard();
  virtual bool EnterTableFromScreen();
  bool ReadTableFile() { return ReadPoints(false); }  // reads inputFileName
  // The reader of the kind. A data file the learner chose (chosen_file) that
  // holds fewer than two points is refused with the kind's message; the files
  // of the editor and of the screen pick stay silent about it.
  virtual bool ReadPoints(bool chosen_file);

  // PointTable.
  const objects::TablePointArray& TablePoints() const override { return points; }
  int TablePointCount() const override { return pointCount; }
  uint8_t DegreeOrShape() const override { return degree; }
  bool AdoptTable(const objects::TablePointArray& source, int m, uint8_t byte) override;

  // Whether the degree byte (the shape of a polyline) suits m points.
  virtual bool ByteFits(uint8_t byte, int m) const;

  // The shifted form from the points at the degree, after a record was read:
  // the stored coefficients stay; only when the points cannot be fitted are
  // those evaluated as they stand.
  void RebuildShiftedForm();

  // The points 1..m.
  std::span<const TablePoint> Table() const { return {points.data() + 1, pointCount}; }

  objects::TablePointArray points{};
  uint16_t pointCount = 50;
  uint8_t degree = 0;  // the shape of a polyline
  Coefficients coefficients{};
  // The fit as it is evaluated (not stored: rebuilt from the points when a
  // record is read), and whether its coefficients lost digits.
  ShiftedPolynomial shifted{};
  bool illConditioned = false;
  bool hasData = false;
  formula::ShortString inputFileName;
  formula::ShortString tempFileName;

 protected:
  TableObject(uint8_t colour, std::string_view extension);
  // The entry dialog over the three ways in; hasData set when one succeeds.
  bool EntryDialog();
  // Points 1..m := table, m+1..500 undefined, the domain their x span.
  void CommitTable(std::span<const TablePoint> table);
};

std::unique_ptr<objects::GraphObject> CreateTable(uint8_t colour);
// nullptr when the record is cut short or holds m, the degree or the shape
// out of range.
std::unique_ptr<objects::GraphObject> LoadTable(formula::RecordReader& in);

// Registers the value-table and polyline kinds.
void RegisterTableKinds();

}  // namespace stats
