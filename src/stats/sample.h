// The statistical sample (kind 3, "Stat"): up to 1000 values typed in the
// text editor or read from a data file in one of three forms (variants,
// value-frequency pairs, value-relative-frequency pairs), grouped into k
// equal intervals over its domain and drawn as one of four charts. Keyboard
// entry writes the typed lines to the object's scratch file and reads them
// back with the file readers, so every road in goes through one reader per
// form. The numerics are in statistics.h; the charts and the statistics
// windows in sample_charts.h.
#pragma once

#include <memory>
#include <string>

#include "formula/records.h"
#include "objects/graph_object.h"
#include "stats/statistics.h"

namespace stats {

using objects::GraphObject;

enum ChartType : uint8_t {
  kChartHistogram = 0,
  kChartStepCdf = 1,
  kChartContinuousCdf = 2,
  kChartPolygon = 3,
};
inline constexpr int kChartTypeCount = 4;

class SampleObject : public GraphObject {
 public:
  // A new, empty sample: 50 zeros, 7 intervals, level 0.95, a fresh scratch name.
  explicit SampleObject(uint8_t colour);
  // Deletes the scratch file (never written is no error) and gives its name back.
  ~SampleObject() override;
  SampleObject(const SampleObject&) = delete;
  SampleObject& operator=(const SampleObject&) = delete;

  // The stored record (3168 bytes). The three array references and the old
  // scratch-file name are written but not read back.
  template <class Io, class Self>
  static void DescribeRecord(Io& io, Self& self) {
    objects::DescribeBaseRecord(io, self, objects::kKindSample);
    uint32_t reference = 0;
    for (int i = 0; i < 3; ++i) io.U32(reference);
    io.U8(self.chartType);
    io.String(self.inputFileName);
    formula::ShortString temp;
    if constexpr (!Io::kLoading) temp.Assign(self.tempFileName);
    io.String(temp);
    io.Real(self.maxDensity);
    io.Real(self.minDensity);
    io.Real(self.minValue);
    io.Real(self.maxValue);
    io.U16(self.count);
    io.Real(self.mean);
    io.Real(self.stdDev);
    io.Real(self.intervalWidth);
    io.Real(self.densityTop);
    io.Real(self.relFreqTop);
    io.Real(self.cdfTop);
    io.Real(self.geometricMean);
    io.Real(self.harmonicMean);
    io.Real(self.quadraticMean);
    io.I16(self.intervalCount);
    io.U8(self.alphaIndex);
    io.Real(self.alpha);
    io.I16(self.distinctCount);
    io.Bool(self.hasData);
    io.Skip(1);
    io.Real(self.mode);
    io.Real(self.median);
  }
  // The arrays behind the record: values[0..n+1], cumCounts[0..k+1],
  // groups[0..n+1]. Loading reads them only when n and k fit the arrays.
  template <class Io, class Self>
  static bool DescribeArrays(Io& io, Self& self) {
    const int n = self.count, k = self.intervalCount;
    if (n < 1 || n > kMaxSampleSize || k < 1 || k > kMaxIntervals) return false;
    for (int i = 0; i <= n + 1; ++i) io.Real(self.values[static_cast<size_t>(i)]);
    for (int i = 0; i <= k + 1; ++i) io.I16(self.cumCounts[static_cast<size_t>(i)]);
    for (int i = 0; i <= n + 1; ++i) {
      io.I16(self.groups[static_cast<size_t>(i)].count);
      io.I16(self.groups[static_cast<size_t>(i)].last);
    }
    return !io.Failed();
  }

  // --- The operations of every kind ----------------------------------------------------
  void Save(formula::RecordWriter& out) const override;
  Real PointY(const Real& x) const override;  // the current chart's value
  int KindCode() const override { return objects::kKindSample; }
  std::string Caption() const override;
  bool IsFunctionOfX() const override { return true; }
  void Draw() override;
  void Recompute() override;
  // The top of the picture for the chart type: the density, the relative
  // frequency or 1.
  void SetExtentFromChartType();
  bool EditParameters() override;  // the number of intervals
  bool EditDefinition() override;  // the entry dialog
  std::string Describe(int width) const override;
  void ShowInfo() override;
  std::string ScratchName() const override { return tempFileName; }
  bool TakeScratchName(const std::string& name) override;

  // --- The sample's own: entry from the keyboard and from files ----------------------
  bool EnterFrequenciesFromKeyboard();
  bool EnterVariantsFromKeyboard();
  bool EnterRelativeFrequenciesFromKeyboard();
  bool ReadVariantsFile();
  bool ReadFrequenciesFile();
  bool ReadRelativeFrequenciesFile();

  // --- Not slots ------------------------------------------------------------------------
  int IntervalOf(Real x) const;  // 1..k
  Real DensityAt(Real x) const;  // the histogram height of IntervalOf(x)
  int Count(int i) const;        // n_i, 0 outside 1..k
  // Whether everything a stored record holds is inside its range: n, k, the
  // chart type, the level's index, the runs and counts, ascending defined
  // values that are not all equal, and defined domain ends.
  bool RecordInRange() const;

  // The fields of the record, in stored order.
  ValueArray values{};
  CountArray cumCounts{};
  GroupArray groups{};
  uint8_t chartType = kChartHistogram;
  formula::ShortString inputFileName;
  std::string tempFileName;
  Real maxDensity = 0, minDensity = 0, minValue = 0, maxValue = 0;
  uint16_t count = kInitialSize;
  Real mean = 0, stdDev = 0, intervalWidth = 0;
  Real densityTop = 0, relFreqTop = 0, cdfTop = 1;
  Real geometricMean = 0, harmonicMean = 0, quadraticMean = 0;
  int16_t intervalCount = 7;
  uint8_t alphaIndex = 4;
  Real alpha = 0.95L;
  int16_t distinctCount = 0;
  bool hasData = false;
  Real mode = 0, median = 0;

 private:
  SampleObject() = default;  // an object about to be read from a record
  friend std::unique_ptr<GraphObject> LoadSample(formula::RecordReader& in);
  // Runs the reader of a form over the file inputFileName (a data file the
  // learner chose, or one of the file readers' callers); tells the learner
  // why the data were refused where there is something to say, also that a
  // chosen file held too few numbers.
  bool ReadForm(int form);
  bool ReadForm(int form, const std::string& file_name, bool chosen_file);
  bool EditAndRead(std::vector<std::string> lines, int form);
};

// The kind's constructors, registered by InitStats.
std::unique_ptr<GraphObject> CreateSample(uint8_t colour);
std::unique_ptr<GraphObject> LoadSample(formula::RecordReader& in);

// The sample in a slot, or nullptr when the slot holds something else.
SampleObject* AsSample(GraphObject* o);

// Registers the sample kind and forgets the held scratch names (start-up).
void InitStats();

}  // namespace stats
