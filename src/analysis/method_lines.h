// The lines of the method window for the analysis commands, made from what
// the computations recorded beside their results: the passes of integrals,
// areas, volumes and arc lengths (objects::PassSteps) and the scan steps and
// bisections behind each root or asymptote of an inequality or the system
// (ScanSteps). Nothing is computed here but the texts.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/inequality.h"
#include "objects/integrate.h"
#include "ui/method_window.h"

namespace analysis {

// The lines of the window hold at most this many characters.
inline constexpr size_t kMethodLineWidth = 42;

// One object's part of an integral or an arc length.
struct PassBlock {
  std::string caption;  // the object's caption
  objects::Integration result;
  objects::PassSteps steps;
};

// The combination of the objects' values in the result: their sum or the
// magnitude of their difference, times a factor (1, PI or 2*PI).
enum class Combination { kSum, kDifference };
enum class Factor { kOne, kPi, kTwoPi };

// Per object its caption, the integrand (kind 1..3) or the chords (kind 0),
// the clipped interval, the passes (count, value, difference from the pass
// before), why they ended and its value ("I1=", "L1=" with `part`); then the
// result: `letter` "=" the combination "=" the value.
std::vector<std::string> PassLines(std::span<const PassBlock> blocks, int kind,
                                   std::string_view part, Combination combination, Factor factor,
                                   std::string_view letter, Real result);

// Per report of the scan (in order): its number and value, the scan step it
// came from, every bisection step with the bracket, the midpoint and the
// value, why the bisection ended and how the report was decided. `a` is the
// comparison value (0 for the system); `system` names the functions y1, y2,
// ... The window opens on the page of report `report`.
ui::MethodText ScanLines(const InequalityScan& scan, const ScanSteps& steps, Real a, bool system,
                         size_t report);

// Cuts text to the window's line width and drops its trailing blanks.
std::string FitLine(std::string text);

}  // namespace analysis
