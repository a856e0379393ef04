// Index: text lines and file reading; construction and the
// record; the operations; the entry dialog and its three ways in; loading
// and registration.
#include "stats/value_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/format_number.h"
#include "formula/rounding.h"
#include "objects/default_formulas.h"
#include "objects/explicit_function.h"
#include "objects/graph_cursor.h"
#include "objects/plot_curve.h"
#include "objects/scale.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "stats/polyline.h"
#include "stats/scratch_names.h"
#include "ui/file_chooser.h"
#include "ui/help_context.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/text_editor.h"
#include "ui/windows.h"

namespace stats {
namespace {

using M = ui::MsgId;

std::string Text(M id) {
  return std::string(ui::Msg(id));
}

// A domain end: the value itself, and its text compiled as the formula.
void SetDomainEnd(formula::ValuedFormula& end, Real x) {
  // CompileText is handed only the formula, so the value is set beside it; changing one without
  // the other would leave the domain's text and number apart.
  formula::CompileText(formula::FormatNumber(x), end.formula);
  end.value = x;
}

}  // namespace

// --- Text lines and files -----------------------------------------------------------------
std::vector<std::string> PointLines(Real x, Real y) {
  const std::string a = formula::FormatNumber(x), b = formula::FormatNumber(y);
  // The 1 counts the space between the two numbers, so a pair that exactly fills the line still
  // stays on one line.
  if (a.size() + 1 + b.size() <= static_cast<size_t>(ui::kLineWidth))
    return {ui::PadLine(a + " " + b)};
  // A pair split over two lines reads back as the same two numbers, because ReadTableNumbers
  // collects field by field and takes no notice of line ends.
  return {ui::PadLine(a), ui::PadLine(b)};
}

std::vector<Real> ReadTableNumbers(platform::TextFile& file) {
  std::vector<Real> numbers;
  // Two numbers make a point, hence twice the point limit. Fields that are not defined are left
  // out and do not count towards it; whatever follows the limit is not read.
  while (!file.Eof() && numbers.size() < 2 * objects::kMaxTablePoints) {
    Real v = 0;
    formula::ReadNumberField(file, v);
    if (formula::IsDefined(v)) numbers.push_back(v);
  }
  return numbers;
}

std::vector<Real> ReadTableNumbers(const std::string& path) {
  platform::TextFile file;
  // A file that cannot be opened gives an empty list, which BuildTable then reports as kTooFew,
  // the same as an empty file.
  if (file.Open(path) != 0) return {};
  std::vector<Real> numbers = ReadTableNumbers(file);
  file.Close();
  return numbers;
}

// Pairs the numbers, sorts the points by x and drops repeats of an x, counting before and after.
// The points (1, 2) and (1, 5) pass the first count but leave a single x, so the result is
// kAllEqualX. The caller's table is assigned only on kOk and is untouched otherwise.
TableCheck BuildTable(std::span<const Real> numbers, std::vector<TablePoint>& table) {
  std::vector<TablePoint> raw = PairNumbers(numbers);
  if (raw.size() < 2) return TableCheck::kTooFew;
  QuicksortByX(raw, 0, static_cast<int>(raw.size()) - 1);
  std::vector<TablePoint> kept = KeepFirstOfEqualX(raw);
  if (kept.size() < 2) return TableCheck::kAllEqualX;
  table = std::move(kept);
  return TableCheck::kOk;
}

// --- Construction and the record --------------------------------------------------------------
TableObject::TableObject(uint8_t colour) : TableObject(colour, ".APR") {}

// The domain is 0 to 0 until CommitTable sets it from real points. The scratch name is reserved
// here, but no file is written yet; the destructor or TakeScratchName gives the name back.
TableObject::TableObject(uint8_t colour, std::string_view extension)
    : GraphObject(objects::Defaults().Explicit, objects::Defaults().IntervalStart,
                  objects::Defaults().IntervalEnd, colour) {
  ArgLetter = 'P';
  SetDomainEnd(DomainMinExpr, 0);
  SetDomainEnd(DomainMaxExpr, 0);
  tempFileName.Assign(NewScratchName(extension));
}

TableObject::~TableObject() {
  const std::string name(tempFileName.View());
  // The file goes before the name is released. If the deletion fails, the file left on disk still
  // makes NewScratchName pass over that name.
  platform::FileDelete(name);  // errors ignored: it may never have been written
  ReleaseScratchName(name);
}

bool TableObject::TakeScratchName(const std::string& name) {
  const std::string own(tempFileName.View());
  // The object's own name is already held, so HoldScratchName would refuse it; asking for it again
  // has to succeed here.
  if (name == own) return true;
  // The length is tested first, so that a name too long to store is refused without being held. On
  // refusal the object keeps its own name and its hold on it.
  if (name.size() > 255 || !HoldScratchName(name)) return false;
  // The fresh name was never written: there is no file of it to delete.
  ReleaseScratchName(own);
  // A whole new field: a fresh name longer than this one would otherwise
  // leave its last bytes behind the length, and the record would differ.
  formula::ShortString taken;
  taken.Assign(name);
  tempFileName = taken;
  return true;
}

void TableObject::Save(formula::RecordWriter& out) const {
  // The order is fixed by LoadPointKind, which reads the record first, checks the point count and
  // the degree in it, and only then reads the points.
  formula::RecordSaver saver(out);
  DescribeRecord(saver, *this);
  DescribePoints(saver, *this);
}

// Points with m different x determine a polynomial of degree m - 1 at most: 3 points allow the
// degrees 0 to 2. With m = 0 no byte fits.
bool TableObject::ByteFits(uint8_t byte, int m) const {
  return byte <= kMaxDegree && byte <= m - 1;
}

// --- Operations ------------------------------------------------------------------------------
Real TableObject::PointY(const Real& t) const {
  // The value comes from the shifted form, not from coefficients, so after a change of table or
  // degree it is out of date until Recompute or RebuildShiftedForm has run.
  return EvaluateShifted(shifted, t);
}

// Restores what PointY needs after loading. Unlike Recompute it leaves coefficients and the
// formula text as the record gave them; they also serve as the source of the shifted form when the
// fit fails.
void TableObject::RebuildShiftedForm() {
  const int d = std::min<int>(degree, kMaxDegree);
  PolynomialFit fit;
  if (FitPolynomial(Table(), d, fit)) {
    shifted = fit.shifted;
    illConditioned = fit.illConditioned;
  } else {
    shifted = UnshiftedForm(coefficients, d);
    illConditioned = false;
  }
}

std::string TableObject::Caption() const {
  return Text(M::kCaptionExplicit) + std::string(Formula.Text().View());
}

void TableObject::Draw() {
  objects::PlotCurve(*this);
  if (!platform::GraphActive()) return;
  objects::SetGraphViewPort();
  const platform::ScopedDrawState saved;
  platform::SetSolidPen(Color, platform::kCopyPut);
  // The marks come after the curve, so they lie on top of it where the two meet.
  for (const TablePoint& p : Table()) {
    const int sx = objects::ScreenX(p.x), sy = objects::ScreenY(p.y);
    platform::PutPixel(sx, sy, Color);
    platform::Circle(sx, sy, 3);
  }
}

void TableObject::Recompute() {
  const int d = std::min<int>(degree, kMaxDegree);
  PolynomialFit fit;
  // The entry and the degree prompt have tried this fit already; should it
  // fail all the same, the last good coefficients stay.
  if (FitPolynomial(Table(), d, fit)) {
    coefficients = fit.power;
    shifted = fit.shifted;
    illConditioned = fit.illConditioned;
  }
  // The text is built from coefficients whether or not the fit succeeded, so after a failure it
  // still shows the last good polynomial.
  formula::SetFormulaText(Formula, PolynomialText(coefficients, d));
  objects::Extent e = objects::ComputeExtent(*this, objects::Scale().PlotPoints);
  // Below degree pointCount - 1 the polynomial need not pass through the points, so the curve's
  // extent alone could leave some of them outside. The y range is widened to hold them.
  for (const TablePoint& p : Table()) {
    if (!formula::IsDefined(p.y)) continue;  // only a damaged record holds one
    e.MinY = std::min(e.MinY, p.y);
    e.MaxY = std::max(e.MaxY, p.y);
  }
  SetExtent(e);
}

bool TableObject::EditParameters() {
  const int old = degree;
  // With 5 points the limit is 4, or kMaxDegree if that is smaller. The outer clamp turns the -1
  // of an empty table into 0.
  const int high = std::clamp(std::min(kMaxDegree, pointCount - 1), 0, kMaxDegree);
  // The prompt starts from the highest degree allowed, not from the current one.
  Real v = high;
  ui::PromptNumber(ui::Msg(M::kTableDegreeLabel), ui::Msg(M::kTableDegreeTitle), v, 0, high);
  // Ties round to the even neighbour, so 2.5 gives degree 2; the clamp then keeps the result
  // within the range offered.
  const int d = static_cast<int>(std::clamp<long>(formula::RoundHalfEven(v), 0, high));
  if (d == old) return false;
  PolynomialFit fit;
  // The fit is tried before the degree is stored, so a refusal leaves the object as it was. Its
  // result is not kept: after a return of true, coefficients, shifted form and formula text still
  // belong to the old degree until Recompute runs.
  if (!FitPolynomial(Table(), d, fit)) {
    ui::MessageBox(ui::Msg(M::kTableInvalid), "");
    return false;
  }
  if (fit.illConditioned) ui::MessageBox(ui::Msg(M::kTableIllConditioned), "");
  degree = static_cast<uint8_t>(d);
  return true;
}

bool TableObject::EditDefinition() {
  return EntryDialog();
}

void TableObject::ShowInfo() {
  objects::ShowCurveInfo(*this);
}

bool TableObject::AdoptTable(const objects::TablePointArray& source, int m, uint8_t byte) {
  // All checks come before the first assignment, so false means that nothing has changed.
  if (m < 2 || m > objects::kMaxTablePoints || !ByteFits(byte, m)) return false;
  points = source;
  degree = byte;
  // The span starts at entry 1, where the first point is stored. CommitTable also overwrites the
  // entries after m with undefined values, whatever the source held there, and sets the count and
  // domain before Recompute uses them.
  CommitTable({source.data() + 1, static_cast<size_t>(m)});
  hasData = true;
  Recompute();
  return true;
}

// The table must be non-empty and sorted by x, because the domain is taken from its first and last
// points: x values 1, 3, 7 give the domain 1 to 7. The degree is left to the caller, which must
// keep it at m - 1 or below.
void TableObject::CommitTable(std::span<const TablePoint> table) {
  const size_t m = std::min(table.size(), static_cast<size_t>(objects::kMaxTablePoints));
  std::copy_n(table.begin(), m, points.begin() + 1);
  for (size_t i = m + 1; i <= static_cast<size_t>(objects::kMaxTablePoints); ++i)
    points[i] = {formula::UndefinedValue, formula::UndefinedValue};
  pointCount = static_cast<uint16_t>(m);
  SetDomainEnd(DomainMinExpr, points[1].x);
  SetDomainEnd(DomainMaxExpr, points[m].x);
}

// --- Entry ------------------------------------------------------------------------------------
bool TableObject::EntryDialog() {
  ui::ShowHint(ui::Msg(M::kMenuHintPullDown));
  const ui::MenuItem items[] = {
      {Text(M::kTableFromKeyboard)}, {Text(M::kTableFromFile)}, {Text(M::kTableFromScreen)}};
  int choice = 0;
  if (ui::PopupMenu(150, 7 * ui::CellHeight(), 240, 2, items, choice) == ui::kCharEsc) return false;
  bool ok = false;
  if (choice == 0) {
    ok = EnterTableFromKeyboard();
  } else if (choice == 1) {
    std::string name(inputFileName.View());
    ui::ChooseFile(name, ui::Msg(M::kChooserNameEntry));
    // An empty name means that no file was chosen; returning here keeps the previous
    // inputFileName.
    if (name.empty()) return false;
    inputFileName.Assign(name);
    ok = ReadPoints(true);
  } else {
    ok = EnterTableFromScreen();
  }
  // The flag is only ever raised here: a failed entry leaves it as it was, so earlier points still
  // count as data.
  if (ok) hasData = true;
  return ok;
}

bool TableObject::EnterTableFromKeyboard() {
  ui::LineList list;
  if (hasData)
    for (const TablePoint& p : Table())
      for (std::string& line : PointLines(p.x, p.y)) list.push_back(std::move(line));
  // ReadPoints opens whatever inputFileName names, so it has to point at the scratch file that the
  // editor is about to save.
  inputFileName = tempFileName;
  bool saved = false;
  ui::EditAndSave(saved, std::string(tempFileName.View()), list);
  // Without a save nothing is read, and the current table stays.
  return saved && ReadTableFile();
}

bool TableObject::EnterTableFromScreen() {
  inputFileName = tempFileName;
  const std::string path(tempFileName.View());
  ui::ShowHint(ui::Msg(M::kTablePickHint));
  objects::SetGraphViewPort();
  const objects::ScaleState& s = objects::Scale();
  // The cursor starts in the middle of the graph area. The position is kept outside the loop, so
  // each further pick starts from the last one.
  int column = s.W / 2, row = s.H / 2;
  std::string text;
  while (objects::PickPoint(column, row, ui::kHelpEditObject)) {
    objects::SetGraphViewPort();
    const platform::ScopedDrawState saved;
    platform::SetSolidPen(Color, platform::kCopyPut);
    platform::Line(column - 1, row, column + 1, row);
    platform::Line(column, row - 1, column, row + 1);
    const objects::WorldPoint p = objects::PixelToWorld(s.window, s.W, s.H, column, row);
    // Each pick becomes an "x y" line in the form ReadTableNumbers takes. Picks are only gathered
    // here; sorting and the checks come when the file is read.
    text += formula::FormatNumber(p.x) + " " + formula::FormatNumber(p.y) + "\r\n";
  }
  // The whole file at once, through a temporary beside it: the points picked
  // so far (none after an Esc at once, which the reader then refuses). Not
  // written, the file's old points would be read as the new ones.
  if (platform::WriteFileReplacing(path, text) != 0) {
    ui::MessageBox(ui::Msg(M::kFileError), "");
    return false;
  }
  return ReadTableFile();
}

bool TableObject::ReadPoints(bool chosen_file) {
  // The new points stay in this local table until they are sorted, checked and fitted, so every
  // refusal below leaves the object's own points and degree unchanged.
  std::vector<TablePoint> table;
  switch (BuildTable(ReadTableNumbers(std::string(inputFileName.View())), table)) {
    case TableCheck::kTooFew:
      // Too few points are reported only for a file the user chose; in the other case the entry
      // ends silently. Equal x values are reported in both.
      if (chosen_file) ui::MessageBox(ui::Msg(M::kTableInvalid), "");
      return false;
    case TableCheck::kAllEqualX:
      ui::MessageBox(ui::Msg(M::kTableInvalid), "");
      return false;
    case TableCheck::kOk:
      break;
  }
  // A degree above the points would make the system singular: it follows
  // the new table down.
  const int d =
      std::min<int>(std::min<int>(degree, kMaxDegree), static_cast<int>(table.size()) - 1);
  // With a stored degree of 5 and 3 new points, d is 2. An ill-conditioned fit is announced but
  // accepted; only a failed one refuses the table.
  PolynomialFit fit;
  if (!FitPolynomial(table, d, fit)) {
    ui::MessageBox(ui::Msg(M::kTableInvalid), "");
    return false;
  }
  if (fit.illConditioned) ui::MessageBox(ui::Msg(M::kTableIllConditioned), "");
  CommitTable(table);
  degree = static_cast<uint8_t>(d);
  return true;
}

// --- Loading and registration -----------------------------------------------------------------
namespace {

template <class Kind>
std::unique_ptr<objects::GraphObject> LoadPointKind(formula::RecordReader& in) {
  auto o = std::make_unique<Kind>(uint8_t{0});
  // The stored scratch name belongs to whoever wrote the file: the object
  // keeps its own fresh one, also when the record is refused.
  const formula::ShortString fresh = o->tempFileName;
  formula::RecordLoader loader(in);
  Kind::DescribeRecord(loader, *o);
  // This must come before the first return: the destructor deletes the file named here, and with
  // the stored name it would delete one belonging to another object.
  o->tempFileName = fresh;
  if (in.Failed()) return nullptr;
  const int m = o->pointCount;
  // Count and degree are checked before any point is read, so DescribePoints never runs with a
  // count outside 2 to kMaxTablePoints.
  if (m < 2 || m > objects::kMaxTablePoints || !o->ByteFits(o->degree, m)) return nullptr;
  Kind::DescribePoints(loader, *o);
  if (in.Failed()) return nullptr;
  return o;
}

}  // namespace

std::unique_ptr<objects::GraphObject> CreateTable(uint8_t colour) {
  return std::make_unique<TableObject>(colour);
}

std::unique_ptr<objects::GraphObject> LoadTable(formula::RecordReader& in) {
  std::unique_ptr<objects::GraphObject> o = LoadPointKind<TableObject>(in);
  // The rebuild needs the points, so it follows the complete load; a refused record gives null and
  // skips it. The cast holds because LoadPointKind has just made a TableObject.
  if (o) static_cast<TableObject&>(*o).RebuildShiftedForm();
  return o;
}

std::unique_ptr<objects::GraphObject> LoadPolyline(formula::RecordReader& in) {
  return LoadPointKind<PolylineObject>(in);
}

void RegisterTableKinds() {
  // Each kind is registered with its creator first and its loader second. Both loaders go through
  // LoadPointKind, so a change there affects tables and polylines alike.
  objects::RegisterKind(objects::kKindTable, {CreateTable, LoadTable});
  objects::RegisterKind(objects::kKindPolyline, {CreatePolyline, LoadPolyline});
}

}  // namespace stats
