/*
 * Tests whether a sample agrees with a model function by Pearson's chi-square. The command picks
 * the two marked objects, computes the statistic, asks for a level and compares the sum with the
 * tabulated critical value. The statistic is computed before the question, so an unsuitable pair
 * is refused without asking. The terms of the sum are collected on the way, and the method window
 * prints them later without computing them again.
 */
#include "stats/pearson.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "formula/format_number.h"
#include "objects/integrate.h"
#include "objects/kinds.h"
#include "objects/slots.h"
#include "stats/sample_charts.h"
#include "ui/help_context.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/method_window.h"
#include "ui/windows.h"

namespace stats {
namespace {

using M = ui::MsgId;

// Ascending, as the search in SnapAlphaIndex needs, and in the order of the columns of the table
// below. A change here needs the same change there.
constexpr std::array<Real, kAlphaLevelCount> kAlphaLevels = {0.01L, 0.025L, 0.05L,
                                                             0.95L, 0.975L, 0.99L};

// Rows df = 1..30; columns the six levels. (df 3 at 0.025 is 9.348: the
// quantile, where older tables printed 9.4.)
constexpr Real kChiSquareTable[kChiSquareRows][kAlphaLevelCount] = {
    {6.6L, 5.0L, 3.8L, 0.0039L, 0.00098L, 0.00016L}, {9.2L, 7.4L, 6.0L, 0.103L, 0.051L, 0.02L},
    {11.3L, 9.348L, 7.8L, 0.352L, 0.216L, 0.115L},   {13.3L, 11.1L, 9.5L, 0.711L, 0.484L, 0.297L},
    {15.1L, 12.8L, 11.1L, 1.15L, 0.831L, 0.554L},    {16.8L, 14.4L, 12.6L, 1.64L, 1.24L, 0.872L},
    {18.5L, 16.0L, 14.1L, 2.17L, 1.69L, 1.24L},      {20.1L, 17.5L, 15.5L, 2.73L, 2.18L, 1.65L},
    {21.7L, 19.0L, 16.9L, 3.33L, 2.7L, 2.09L},       {23.2L, 20.5L, 18.3L, 3.94L, 3.25L, 2.56L},
    {24.7L, 21.9L, 19.7L, 4.57L, 3.82L, 3.05L},      {26.2L, 23.3L, 21.0L, 5.23L, 4.4L, 3.57L},
    {27.7L, 24.7L, 22.4L, 5.89L, 5.01L, 4.11L},      {29.1L, 26.1L, 23.7L, 6.57L, 5.63L, 4.66L},
    {30.6L, 27.5L, 25.0L, 7.26L, 6.26L, 5.23L},      {32.0L, 28.8L, 26.3L, 7.96L, 6.91L, 5.81L},
    {33.4L, 30.2L, 27.6L, 8.67L, 7.56L, 6.41L},      {34.8L, 31.5L, 28.9L, 9.39L, 8.23L, 7.01L},
    {36.2L, 32.9L, 30.1L, 10.1L, 8.91L, 7.63L},      {37.6L, 34.2L, 31.4L, 10.9L, 9.59L, 8.26L},
    {38.9L, 35.5L, 32.7L, 11.6L, 10.3L, 8.9L},       {40.3L, 36.8L, 33.9L, 12.3L, 11.0L, 9.54L},
    {41.6L, 38.1L, 35.2L, 13.1L, 11.7L, 10.2L},      {43.0L, 39.4L, 36.4L, 13.8L, 12.4L, 10.9L},
    {44.3L, 40.6L, 37.7L, 14.6L, 13.1L, 11.5L},      {45.6L, 41.9L, 38.9L, 15.4L, 13.8L, 12.2L},
    {47.0L, 43.2L, 40.1L, 16.2L, 14.6L, 12.9L},      {48.3L, 44.5L, 41.3L, 16.9L, 15.3L, 13.6L},
    {49.6L, 45.7L, 42.6L, 17.7L, 16.0L, 14.3L},      {50.9L, 47.0L, 43.8L, 18.5L, 16.8L, 15.0L},
};

constexpr Real kRelativeTolerance = 1e-9L;

std::string Text(M id) {
  return std::string(ui::Msg(id));
}

}  // namespace

// Levels are numbered from 1. An index out of range is pulled to the nearest end: 0 gives 0.01 and
// 9 gives 0.99.
Real AlphaLevel(int i) {
  return kAlphaLevels[static_cast<size_t>(std::clamp(i, 1, kAlphaLevelCount) - 1)];
}

// Unlike AlphaLevel this does not clamp: a df or index outside the table gives 0, which no entry
// of the table equals. For df 4 and index 3 the result is 9.5.
Real ChiSquareCritical(int df, int i) {
  if (df < 1 || df > kChiSquareRows || i < 1 || i > kAlphaLevelCount) return 0;
  return kChiSquareTable[df - 1][i - 1];
}

int SnapAlphaIndex(Real alpha) {
  int i = 1;
  while (i < kAlphaLevelCount) {
    const Real level = AlphaLevel(i);
    // The tolerance keeps an alpha that rounding left a hair above a level on that level. Without
    // it, 0.05 converted from double would compare greater than 0.05L and move on to 0.95.
    const bool below = level < alpha && !(std::fabs(alpha - level) <= kRelativeTolerance * level);
    if (!below) break;
    ++i;
  }
  return i;
}

// Keeps the divisor in PearsonSum positive: zero, negative and undefined values become 1. The
// comparisons are written negated so that a NaN is caught as well.
Real ExpectedCount(Real e) {
  if (!(e > 0) || !(e < formula::UndefinedValue)) return 1;
  return e;
}

// The counts are cumulative, so an interval's own count is the difference of two neighbours, and
// cum[0] is the start value before the first interval. An observed 12 against an expected 10 adds
// (12 - 10)² / 10 = 0.4.
Real PearsonSum(const CountArray& cum, int k, Real a, Real b,
                const std::function<Real(Real midpoint)>& expected,
                std::vector<PearsonTerm>* terms) {
  Real chi2 = 0;
  // Bounds the index into cum; with k at 0 the loop does not run and the sum is 0.
  k = std::clamp(k, 0, kMaxIntervals);
  // Old contents are dropped, so afterwards the vector holds exactly one term per interval.
  if (terms) terms->clear();
  for (int i = 1; i <= k; ++i) {
    const Real observed = cum[static_cast<size_t>(i)] - cum[static_cast<size_t>(i) - 1];
    const Real mid = (Boundary(a, b, i - 1, k) + Boundary(a, b, i, k)) / 2;
    const Real e = ExpectedCount(expected(mid));
    const Real term = (observed - e) * (observed - e) / e;
    chi2 += term;
    if (terms) terms->push_back({observed, e, term});
  }
  return chi2;
}

// Refuses before summing when the model cannot serve as a density for this sample; terms is then
// left as it was, and chi2 and df are not computed.
PearsonOutcome PearsonStatistic(const SampleObject& sample, const GraphObject& model,
                                std::vector<PearsonTerm>* terms) {
  PearsonOutcome out;
  // The model must cover the sample's whole domain; equal ends are accepted.
  if (sample.DomainMin() < model.DomainMin() || sample.DomainMax() > model.DomainMax()) {
    out.refusal = PearsonRefusal::kDomains;
    return out;
  }
  const Real integral = objects::IntegrateObject(model.DomainMin(), model.DomainMax(),
                                                 objects::kPlainIntegral, model);
  // A density integrates to 1, and a tenth either way is allowed. The negated form also refuses an
  // integral that is NaN.
  if (!(integral <= 1.1L && integral >= 0.9L)) {
    out.refusal = PearsonRefusal::kIntegral;
    return out;
  }
  const Real n = sample.count;
  const SampleObject* model_sample =
      model.KindCode() == objects::kKindSample ? static_cast<const SampleObject*>(&model) : nullptr;
  // The expected count of the tested sample's interval: the model's density
  // times that interval's own width, whatever the width of the model's.
  const Real h = sample.intervalWidth;
  out.chi2 = PearsonSum(
      sample.cumCounts, sample.intervalCount, sample.DomainMin(), sample.DomainMax(),
      [&](Real x) -> Real {
        // Density times width times sample size gives a count: 0.1 * 2 * 50 = 10. A model that is
        // itself a sample is asked for its density rather than for the height of its plotted
        // curve.
        if (model_sample) return model_sample->DensityAt(x) * h * n;
        return model.PointY(x) * h * n;
      },
      terms);
  // One less than the number of intervals, so 8 intervals give 7; nothing is taken off for
  // parameters of the model.
  out.df = sample.intervalCount - 1;
  return out;
}

std::vector<std::string> PearsonLines(const std::vector<PearsonTerm>& terms, Real n, Real h,
                                      Real chi2, int df, Real alpha, Real critical) {
  auto f = [](Real v) { return formula::FormatNumber(v); };
  auto pad = [](std::string text, size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
  };
  std::vector<std::string> out;
  out.push_back(Text(M::kMethodPearsonHead) + std::to_string(terms.size()) + " n=" + f(n) +
                " h=" + f(h));
  out.push_back(Text(M::kMethodPearsonColumns));
  int i = 0;
  for (const PearsonTerm& t : terms) {
    // The columns before the term take 1 + 3 + 6 + 18 = 28 characters, which leaves it 14 of the
    // 42 kept below, unless a longer number has pushed it right.
    std::string line = " " + pad(std::to_string(++i), 3) + pad(f(t.observed), 6) +
                       pad(f(t.expected), 18) + f(t.term);
    if (line.size() > 42) line.resize(42);
    while (line.back() == ' ') line.pop_back();
    out.push_back(std::move(line));
  }
  out.push_back(Text(M::kMethodPearsonSum) + f(chi2));
  out.push_back(Text(M::kMethodPearsonDf) + std::to_string(df));
  out.push_back(Text(M::kPearsonAlpha) + f(alpha) + ", " + Text(M::kPearsonCritical) + f(critical));
  // A sum equal to the critical value counts as refuted. PearsonTest makes the same comparison for
  // the result window, and the two must stay alike.
  out.push_back(Text(chi2 < critical ? M::kPearsonConfirmed : M::kPearsonRefuted));
  return out;
}

// Offers the current alpha as the starting value, then writes the snapped level and its index back
// through the references, so the two stay in step. The limits of the prompt are the lowest and
// highest levels. An entry of 0.03 is stored as 0.05 with index 3.
Real AskAlphaLevel(int df, Real& alpha, uint8_t& alphaIndex) {
  Real v = alpha;
  ui::PromptNumber(ui::Msg(M::kAlphaLabel), ui::Msg(M::kAlphaTitle), v, 0.01L, 0.99L);
  const int i = SnapAlphaIndex(v);
  alphaIndex = static_cast<uint8_t>(i);
  alpha = AlphaLevel(i);
  return ChiSquareCritical(df, i);
}

void PearsonTest() {
  const ui::ScopedInputSettings outer;
  objects::RefreshSelection();
  const objects::SelectionState& s = objects::Selection();
  std::array<GraphObject*, 2> pair{};
  int found = 0;
  // The marked list is read from index 1. Empty slots and objects that are not functions of x are
  // passed over and do not spoil the pair.
  for (int i = 1; i <= s.MarkedCount; ++i) {
    GraphObject* o = objects::SlotObject(s.MarkedList[static_cast<size_t>(i)]);
    if (!o || !o->IsFunctionOfX()) continue;
    if (found < 2) pair[static_cast<size_t>(found)] = o;
    // Counting goes on past two while the array keeps the first two, so a third marked function
    // leads to the message instead of being silently ignored.
    ++found;
  }
  if (found != 2) {
    ui::MessageBox(ui::Msg(M::kPearsonMarkPair), ui::Msg(M::kFunctionKinds));
    return;
  }
  // When both objects are samples, the first marked is tested and the second serves as its model.
  SampleObject* sample = AsSample(pair[0]);
  GraphObject* model = pair[1];
  if (!sample) {
    sample = AsSample(pair[1]);
    model = pair[0];
  }
  if (!sample) {
    ui::MessageBox(ui::Msg(M::kPearsonOneSample), ui::Msg(M::kPearsonBeSample));
    return;
  }
  std::vector<PearsonTerm> terms;  // for the method window
  const PearsonOutcome r = PearsonStatistic(*sample, *model, &terms);
  switch (r.refusal) {
    case PearsonRefusal::kDomains:
      ui::MessageBox(ui::Msg(M::kPearsonDomains), "");
      return;
    case PearsonRefusal::kIntegral:
      ui::MessageBox(ui::Msg(M::kPearsonIntegral), ui::Msg(M::kPearsonForFunction));
      return;
    default:
      break;
  }
  // The sample's own fields are passed by reference, so the chosen level stays with the sample and
  // is offered at the next test.
  const Real critical = AskAlphaLevel(r.df, sample->alpha, sample->alphaIndex);
  const int h = ui::CellHeight();
  // Must be read after the question, which may have replaced the sample's level.
  const Real alpha = sample->alpha;
  // The lines are built when the function is called, from references to the local terms and
  // results, so it must not be kept beyond this command.
  const ui::Method method{[&] {
                            ui::MethodText text;
                            text.lines = PearsonLines(terms, sample->count, sample->intervalWidth,
                                                      r.chi2, r.df, alpha, critical);
                            return text;
                          },
                          ui::kHelpMethodPearson};
  ui::ShowTextWindow(400, 12 * h, 620, 18 * h, ui::Msg(M::kPearsonTitle),
                     {Text(M::kPearsonAlpha) + formula::FormatNumber(alpha),
                      Text(M::kPearsonObserved) + formula::FormatNumber(r.chi2),
                      Text(M::kPearsonCritical) + formula::FormatNumber(critical),
                      Text(r.chi2 < critical ? M::kPearsonConfirmed : M::kPearsonRefuted)},
                     &method);
}

}  // namespace stats
