// Pearson's chi-square test of a sample against a model: an explicit
// function or a value table's polynomial read as a density, or a second
// sample whose histogram is the density. The levels and the table of
// critical values, the snapping of a typed level, the sum over the sample's
// intervals and the checks of the pair are pure; PearsonTest is the command.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "objects/graph_object.h"
#include "stats/sample.h"
#include "stats/statistics.h"

namespace stats {

inline constexpr int kAlphaLevelCount = 6;
inline constexpr int kChiSquareRows = 30;  // degrees of freedom 1..30
inline constexpr int kDefaultAlphaIndex = 4;

// AlphaLevels[i], i = 1..6: 0.01, 0.025, 0.05, 0.95, 0.975, 0.99 (i is clamped).
Real AlphaLevel(int i);
// The value a chi-square variable with df degrees of freedom exceeds with
// probability AlphaLevels[i], as printed tables give it; 0 outside the table.
Real ChiSquareCritical(int df, int i);
// The index of the first level not below alpha (0.03 gives 0.05, 0.5 gives
// 0.95), levels within a relative 1e-9 of alpha counting as equal to it;
// never past the sixth.
int SnapAlphaIndex(Real alpha);

// An expected count as the sum takes it: 1 in place of a count that is not
// positive or not below 1e100.
Real ExpectedCount(Real e);
// The sum of (O - E)^2 / E over the k intervals of the grouping: O from the
// cumulative counts cum[0..k], E = expected(midpoint of interval i) passed
// through ExpectedCount; the midpoints lie on the sample's one grid.
// The method window's list of the sum: each interval's observed count O, the
// expected count E as the sum took it, and its term (O - E)^2 / E.
struct PearsonTerm {
  Real observed = 0, expected = 0, term = 0;
};
// `terms`, when given, receives the k terms in the order they were added.
Real PearsonSum(const CountArray& cum, int k, Real a, Real b,
                const std::function<Real(Real midpoint)>& expected,
                std::vector<PearsonTerm>* terms = nullptr);

enum class PearsonRefusal {
  kNone,
  kNotTwoFunctions,  // "Отметьте функцию и выборку"
  kNoSample,         // "Одна из функций должна быть выборкой"
  kDomains,          // "Несоответствие отр. задан."
  kIntegral,         // "Интеграл<>1 для функции"
};
struct PearsonOutcome {
  PearsonRefusal refusal = PearsonRefusal::kNone;
  Real chi2 = 0;
  int df = 0;
};
// Steps after the pair is known: the domains, the model's integral over its
// domain (objects::IntegrateObject of kind 1, 0.9..1.1) and the sum; model
// may be a second sample (its own density and width).
PearsonOutcome PearsonStatistic(const SampleObject& sample, const GraphObject& model,
                                std::vector<PearsonTerm>* terms = nullptr);

// The method window's lines: the number of intervals k, the sample size n
// and the width h; per interval its number, O, E and term; their sum (the
// statistic), the degrees of freedom, the level, the critical value and the
// verdict.
std::vector<std::string> PearsonLines(const std::vector<PearsonTerm>& terms, Real n, Real h,
                                      Real chi2, int df, Real alpha, Real critical);

// Asks the level (pre-filled with alpha, 0.01..0.99; Esc keeps it), snaps it
// to the table, stores level and index, and returns the critical value.
Real AskAlphaLevel(int df, Real& alpha, uint8_t& alphaIndex);

// "Крит. Пирсона": the two marked functions of x, the checks, the level and
// the verdict window.
void PearsonTest();

}  // namespace stats
