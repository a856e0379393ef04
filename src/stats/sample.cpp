// Index: construction, destruction and the record; the operations of every
// kind; the entry dialog; keyboard entry; the file readers; registration.
#include "stats/sample.h"

#include <algorithm>
#include <array>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/format_number.h"
#include "formula/rounding.h"
#include "objects/default_formulas.h"
#include "objects/explicit_function.h"
#include "objects/kinds.h"
#include "objects/slots.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "stats/pearson.h"
#include "stats/sample_charts.h"
#include "stats/scratch_names.h"
#include "ui/file_chooser.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/screen_layout.h"
#include "ui/text_editor.h"
#include "ui/windows.h"

namespace stats {
namespace {

using M = ui::MsgId;

// Takes a sample in, groups it and keeps its statistics. EditDefinition gets numbers from the
// editor or a chosen file. Both roads meet in ReadForm, which fills values and sets count, and the
// first and last value then become the domain ends. Recompute derives the runs, cumulative counts,
// moments and picture extents from values, count, intervalCount and the domain, so it has to run
// after a change to one of these. The queries and the charts read those derived fields and regroup
// nothing themselves. Values, runs and intervals are numbered from 1.
constexpr std::string_view kScratchExtension = ".STA";

// The numbers double as the row numbers of the file menu in EditDefinition, whose choice goes
// straight to ReadForm; the two orders must stay the same.
enum Form : int { kVariants = 0, kFrequencies = 1, kRelative = 2 };

std::string Text(M id) {
  return std::string(ui::Msg(id));
}

// A number as a compiled formula (the domain ends are offered as texts).
formula::FormulaCode NumberFormula(Real v) {
  // The value passes through its printed text, so the formula evaluates to what that text says.
  formula::FormulaCode f;
  formula::CompileText(formula::FormatNumber(v), f);
  return f;
}

}  // namespace

// --- Construction, destruction and the record ---------------------------------------------
SampleObject::SampleObject(uint8_t colour)
    : GraphObject(objects::Defaults().Explicit, objects::Defaults().IntervalStart,
                  objects::Defaults().IntervalEnd, colour) {
  ArgLetter = objects::kArgLetter[objects::kKindSample];
  for (int i = 1; i <= kMaxSampleSize; ++i) values[static_cast<size_t>(i)] = 0;
  alphaIndex = 4;
  // alphaIndex and alpha describe one level and are both stored in the record, so they are set
  // together.
  alpha = AlphaLevel(4);
  count = kInitialSize;
  // The starting zeros are not grouped here: distinctCount stays 0 and hasData false until data
  // arrive.
  intervalCount = static_cast<int16_t>(SturgesIntervals(kInitialSize));
  tempFileName = NewScratchName(kScratchExtension);
}

SampleObject::~SampleObject() {
  // A sample whose record was refused in LoadSample never got a name, so there is nothing to
  // delete or give back.
  if (tempFileName.empty()) return;
  // The file goes first, while the name is still held by this object.
  platform::FileDelete(tempFileName);
  ReleaseScratchName(tempFileName);
}

bool SampleObject::TakeScratchName(const std::string& name) {
  // Asking for the name already in use must end here: further down it would be released as the old
  // name while still in use.
  if (name == tempFileName) return true;
  // The new name is held before the old one is released, so a refusal leaves the object with the
  // name it had.
  if (!HoldScratchName(name)) return false;
  // The fresh name was never written: there is no file of it to delete.
  ReleaseScratchName(tempFileName);
  tempFileName = name;
  return true;
}

void SampleObject::Save(formula::RecordWriter& out) const {
  formula::RecordSaver saver(out);
  // The record comes before the arrays because it carries count and intervalCount, which tell the
  // loader how long the arrays are.
  DescribeRecord(saver, *this);
  DescribeArrays(saver, *this);
}

bool SampleObject::RecordInRange() const {
  const int n = count, k = intervalCount, distinct = distinctCount;
  // These limits come first because n and k bound the indices of the loops below and are handed to
  // CanGroup.
  if (n < kMinFromPairs || n > kMaxSampleSize || k < kMinIntervals || k > kMaxIntervals)
    return false;
  if (chartType >= kChartTypeCount || alphaIndex < 1 || alphaIndex > kAlphaLevelCount) return false;
  // The runs are computed anew on reading: a count of 0 is taken.
  if (distinct < 0 || distinct > n) return false;
  // distinct is at most n here, so r stays inside groups. Each run needs at least one member, and
  // its last index must point into 1..n.
  for (int r = 1; r <= distinct; ++r) {
    const SampleGroup& g = groups[static_cast<size_t>(r)];
    if (g.count < 1 || g.count > n || g.last < 1 || g.last > n) return false;
  }
  // Covers the k + 2 stored entries, the two outer ones included: with k = 7 these are 0 to 8.
  for (int i = 0; i <= k + 1; ++i)
    if (cumCounts[static_cast<size_t>(i)] < 0 || cumCounts[static_cast<size_t>(i)] > n)
      return false;
  return CanGroup(values, n, k, DomainMin(), DomainMax());
}

std::unique_ptr<GraphObject> LoadSample(formula::RecordReader& in) {
  // The private default constructor takes no scratch name; it is also why plain new stands here,
  // as make_unique cannot reach it.
  auto o = std::unique_ptr<SampleObject>(new SampleObject());
  formula::RecordLoader loader(in);
  SampleObject::DescribeRecord(loader, *o);
  if (in.Failed()) return nullptr;
  // DescribeArrays refuses an n or k that does not fit the arrays before it reads an element;
  // RecordInRange then judges the contents.
  if (!SampleObject::DescribeArrays(loader, *o) || !o->RecordInRange()) return nullptr;
  // Taken only once the record is accepted, so a refused one leaves no name held.
  o->tempFileName = NewScratchName(kScratchExtension);
  // What is derived from the values (runs, counts, mode, median, the means)
  // is computed anew rather than trusted; for a file this program wrote it
  // comes out the same.
  o->Recompute();
  // Has to follow Recompute, which sets the top of the picture for the histogram whatever the
  // stored chart type is.
  o->SetExtentFromChartType();
  return o;
}

std::unique_ptr<GraphObject> CreateSample(uint8_t colour) {
  return std::make_unique<SampleObject>(colour);
}

SampleObject* AsSample(GraphObject* o) {
  // The kind code is what makes the cast valid; a null pointer is caught before it is asked.
  return o && o->KindCode() == objects::kKindSample ? static_cast<SampleObject*>(o) : nullptr;
}

void InitStats() {
  InitScratchNames();
  objects::RegisterKind(objects::kKindSample, {CreateSample, LoadSample});
}

// --- The operations of every kind --------------------------------------------------------
int SampleObject::IntervalOf(Real x) const {
  // The qualified name picks the free function; unqualified, the member would hide it. The clamp
  // gives it at least one interval to choose from.
  return stats::IntervalOf(DomainMin(), DomainMax(),
                           std::clamp<int>(intervalCount, 1, kMaxIntervals), x);
}

int SampleObject::Count(int i) const {
  // The check also keeps i - 1 from falling below 0 and i inside cumCounts.
  if (i < 1 || i > intervalCount || i > kMaxIntervals) return 0;
  // Cumulative counts of 5 and 12 at i = 1 and 2 give Count(2) = 12 - 5 = 7.
  return cumCounts[static_cast<size_t>(i)] - cumCounts[static_cast<size_t>(i) - 1];
}

Real SampleObject::DensityAt(Real x) const {
  // The height is n_i / (n h), which makes the bar areas add up to 1: 10 of 50 values in an
  // interval of width 2 give 10 / 100 = 0.1. Before the first grouping the width is 0 and the
  // result is 0.
  const Real nh = static_cast<Real>(count) * intervalWidth;
  if (!(nh > 0)) return 0;
  return Count(IntervalOf(x)) / nh;
}

Real SampleObject::PointY(const Real& x) const {
  switch (chartType) {
    case kChartHistogram:
      return DensityAt(x);
    case kChartStepCdf:
      // The share of values up to the end of the interval holding x: a cumulative count of 12 out
      // of 50 gives 0.24. The continuous and polygon charts fall to the default and give 0.
      return count > 0 ? static_cast<Real>(cumCounts[static_cast<size_t>(IntervalOf(x))]) / count
                       : 0;
    default:
      return 0;
  }
}

std::string SampleObject::Caption() const {
  return Text(M::kSampleCaption);
}

void SampleObject::Draw() {
  DrawSampleChart(*this);
  // ChooseChartTypeCommand redraws the picture only when this is set.
  Plotted = true;
  objects::RefreshSelection();
}

void SampleObject::SetExtentFromChartType() {
  switch (chartType) {
    case kChartHistogram:
      ExtentMaxY = densityTop;
      break;
    case kChartPolygon:
      ExtentMaxY = relFreqTop;
      break;
    // Both distribution function charts end here and share one top.
    default:
      ExtentMaxY = cdfTop;
  }
}

void SampleObject::Recompute() {
  Grouping g;
  // If the grouping is refused, the domain ends, statistics and extents below keep their earlier
  // values.
  if (!GroupSample(values, count, intervalCount, DomainMin(), DomainMax(), cumCounts, groups, g))
    return;
  DomainMinExpr.value = g.a;
  DomainMaxExpr.value = g.b;
  intervalWidth = g.h;
  distinctCount = static_cast<int16_t>(g.distinct);
  minValue = g.minValue;
  maxValue = g.maxValue;
  ExtentMinX = g.a;
  ExtentMaxX = g.b;
  relFreqTop = g.relFreqTop;
  maxDensity = g.maxDensity;
  minDensity = g.minDensity;
  // The extents suit the histogram; SetExtentFromChartType changes the top for another chart. The
  // harmonic, geometric and quadratic means are not set here but in ShowCharacteristicsCommand.
  ExtentMaxY = maxDensity;
  // Leaves a margin of 2 percent below the axis: a top of 0.5 gives a bottom of -0.01.
  ExtentMinY = -0.02L * maxDensity;
  densityTop = maxDensity;
  cdfTop = 1;
  mean = g.mean;
  stdDev = g.stdDev;
  mode = g.mode;
  median = g.median;
}

bool SampleObject::EditParameters() {
  // The prompt offers one interval per distinct value while that number is below kMaxIntervals,
  // otherwise the present number of intervals.
  Real v = distinctCount < kMaxIntervals ? distinctCount : intervalCount;
  ui::PromptNumber(ui::Msg(M::kGroupingLabel), ui::Msg(M::kGroupingTitle), v, kMinIntervals,
                   kMaxIntervals);
  // Only intervalCount changes here; cumCounts and intervalWidth belong to the old grouping until
  // Recompute runs. The clamp also lifts a small offered value, such as 0 distinct values before
  // any grouping, to kMinIntervals.
  intervalCount = static_cast<int16_t>(
      std::clamp<long>(formula::RoundHalfEven(v), kMinIntervals, kMaxIntervals));
  return true;
}

std::string SampleObject::Describe(int width) const {
  const std::string caption = Caption();
  // The caption may take up to twice the width: at width 10, 20 bytes still pass, while 21 go to
  // the base class.
  if (2 * width < static_cast<int>(caption.size())) return GraphObject::Describe(width);
  return Text(M::kSampleDescribe) + formula::FormatNumber(mean) + "\r" +
         Text(M::kSampleLabelDeviation) + formula::FormatNumber(stdDev);
}

void SampleObject::ShowInfo() {
  const Real saved = ExtentMinY;
  // ShowCurveInfo runs with the smallest density as the lower end instead of the margin below the
  // axis; the drawing extent is put back right after.
  ExtentMinY = minDensity;
  objects::ShowCurveInfo(*this);
  ExtentMinY = saved;
  if (!platform::GraphActive()) return;
  const platform::ScopedDrawState state;
  ui::SetObjectPanelViewPort();
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::SetColor(Color);
  ui::WriteTextAt(0, 2, Text(M::kSampleLabelMean) + formula::FormatNumber(mean));
  ui::WriteTextAt(0, 3, Text(M::kSampleLabelDeviation) + formula::FormatNumber(stdDev));
  ui::WriteTextAt(0, 4, Text(M::kSampleLabelFound) + std::to_string(distinctCount));
}

// --- The entry dialog ------------------------------------------------------------------------
bool SampleObject::EditDefinition() {
  const ui::ScopedInputSettings outer;
  const int h = ui::CellHeight();
  std::array<ui::MenuItem, 4> items;
  items[0].text = Text(M::kSampleVariantsKeyboard);
  items[1].text = Text(M::kSampleFrequenciesKeyboard);
  items[2].text = Text(M::kSampleRelativeKeyboard);
  items[3].text = Text(M::kSampleFromFile);
  ui::ShowHint(ui::Msg(M::kSampleEntryHint));
  int choice = 0;
  uint8_t key = ui::PopupMenu(150, 7 * h, 240, 3, items.data(), choice);
  // Esc or a row outside the menu leaves the sample untouched.
  if (key == ui::kCharEsc || choice < 0 || choice > 3) return false;
  bool ok = false;
  switch (choice) {
    case 0:
      ok = EnterVariantsFromKeyboard();
      break;
    case 1:
      ok = EnterFrequenciesFromKeyboard();
      break;
    case 2:
      ok = EnterRelativeFrequenciesFromKeyboard();
      break;
    default: {
      std::string name(inputFileName.View());
      ui::ChooseFile(name, ui::Msg(M::kChooserNameEntry));
      // An empty name ends the dialog before the stored file name is overwritten.
      if (name.empty()) return false;
      inputFileName.Assign(name);
      std::array<ui::MenuItem, 3> files;
      files[0].text = Text(M::kSampleVariantsFile);
      files[1].text = Text(M::kSampleFrequenciesFile);
      files[2].text = Text(M::kSampleRelativeFile);
      ui::ShowHint(ui::Msg(M::kSampleEntryHint));
      int form = 0;
      key = ui::PopupMenu(150, 7 * h, 240, 2, files.data(), form);
      if (key == ui::kCharEsc || form < 0 || form > 2) return false;
      ok = ReadForm(form);
    }
  }
  if (!ok) return false;
  // The values stand in ascending order, so the first and last are the smallest and largest.
  const Real low = values[1], high = values[count];
  formula::EvaluateConstant(NumberFormula(low), DomainMinExpr);
  formula::EvaluateConstant(NumberFormula(high), DomainMaxExpr);
  // The ends are set beforehand, so interval editing starts from the range of the data.
  const bool accepted = objects::EditInterval(*this);
  // Runs even when the interval was not accepted, because values and count have already been
  // replaced and the old grouping no longer fits them.
  Recompute();
  // From now on keyboard entry opens with the present data instead of an empty text.
  hasData = true;
  return accepted;
}

// --- Keyboard entry ---------------------------------------------------------------------------
bool SampleObject::EditAndRead(std::vector<std::string> lines, int form) {
  ui::LineList list;
  for (const std::string& l : lines) list.push_back(ui::PadLine(l));
  inputFileName.Assign(tempFileName);
  for (;;) {
    bool saved = false;
    ui::EditAndSave(saved, tempFileName, list);
    list.clear();
    // Leaving the editor without saving reads nothing.
    if (!saved) return false;
    // The scratch file by its whole path (the stored name holds 255 characters).
    if (ReadForm(form, tempFileName, false)) return true;
    // Only the relative form keeps the learner in the editor until the data
    // are accepted (the others go back to the dialog's caller).
    if (form != kRelative) return false;
    // The saved lines come back for correction. Each new round through ReadForm asks for the
    // sample size again.
    list = ui::LinesOfFile(tempFileName);
  }
}

bool SampleObject::EnterFrequenciesFromKeyboard() {
  std::vector<std::string> lines;
  // The lines are built from the runs, so they show the grouping of the last Recompute.
  if (hasData) lines = FrequencyLines(values, groups, distinctCount);
  return EditAndRead(std::move(lines), kFrequencies);
}

bool SampleObject::EnterVariantsFromKeyboard() {
  std::vector<std::string> lines;
  if (hasData) lines = VariantLines(values, count);
  return EditAndRead(std::move(lines), kVariants);
}

bool SampleObject::EnterRelativeFrequenciesFromKeyboard() {
  std::vector<std::string> lines;
  // count goes along because a relative frequency is a run's count over n: 5 of 50 is 0.1.
  if (hasData) lines = RelativeFrequencyLines(values, groups, distinctCount, count);
  return EditAndRead(std::move(lines), kRelative);
}

// --- The file readers ---------------------------------------------------------------------------
bool SampleObject::ReadVariantsFile() {
  // Like its two siblings, this replaces only values and count; the caller has to run Recompute
  // before the derived fields match.
  return ReadForm(kVariants);
}
bool SampleObject::ReadFrequenciesFile() {
  return ReadForm(kFrequencies);
}
bool SampleObject::ReadRelativeFrequenciesFile() {
  return ReadForm(kRelative);
}

bool SampleObject::ReadForm(int form) {
  return ReadForm(form, std::string(inputFileName.View()), true);
}

bool SampleObject::ReadForm(int form, const std::string& file_name, bool chosen_file) {
  int N = count;
  // Relative frequencies do not tell how many values there are: 0.1 stands for 5 values when N is
  // 50 and for 10 when it is 100. So the size is asked for before the file is read.
  if (form == kRelative) {
    Real v = count;
    ui::PromptNumber(ui::Msg(M::kSampleSizeLabel), ui::Msg(M::kSampleSizeTitle), v, kMinVariants,
                     kMaxSampleSize);
    N = static_cast<int>(std::clamp<long>(formula::RoundHalfEven(v), kMinVariants, kMaxSampleSize));
  }
  platform::TextFile file;
  file.Open(file_name);  // unreadable: read as empty
  const NumberSource next = FileNumbers(file);
  ReadResult r;
  switch (form) {
    case kVariants:
      r = ReadVariants(next, values);
      break;
    case kFrequencies:
      r = ReadFrequencies(next, values);
      break;
    default:
      r = ReadRelativeFrequencies(next, N, values);
  }
  // Closed only after the reader has drawn its numbers through next.
  file.Close();
  switch (r.status) {
    case ReadStatus::kAccepted:
      // count changes only on acceptance; a refused file leaves it as it was.
      count = static_cast<uint16_t>(r.n);
      return true;
    case ReadStatus::kAllEqual:
      ui::MessageBox(ui::Msg(M::kSampleInvalid), "");
      return false;
    case ReadStatus::kBadSum:
      // The sum that was found is shown, so the learner can see how far off the entries are.
      ui::MessageBox(
          ui::Msg(M::kSampleBadSum),
          Text(M::kSampleSumOpen) + formula::FormatNumber(r.sum) + Text(M::kSampleSumClose));
      return false;
    case ReadStatus::kTooFew:
      // A data file the learner chose says why nothing came of it; the
      // editor's own file stays silent, as the keyboard entry always was.
      if (chosen_file) ui::MessageBox(ui::Msg(M::kSampleInvalid), "");
      return false;
  }
  return false;
}

}  // namespace stats
