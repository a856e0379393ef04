/*
 * Formats recorded steps as lists of text lines, each built from message texts, formatted numbers
 * and brackets. PassLines walks the blocks, printing a heading, the pass table and, through
 * AddPassEnd, the reason the passes ended, then closes with a result line whose formula comes from
 * CombinationText. ScanLines writes one numbered heading per report and hands the rest to
 * AddReport, which prints bisections through AddBisection. The helpers share no state: each
 * appends to the caller's vector, so the order of calls is the order on screen. Lines holding
 * numbers or captions go through FitLine, while plain messages are added uncut.
 */
#include "analysis/method_lines.h"

#include <algorithm>

#include "formula/format_number.h"
#include "ui/messages.h"

namespace analysis {
namespace {

using M = ui::MsgId;

std::string Text(M id) {
  return std::string(ui::Msg(id));
}
std::string Number(Real v) {
  return formula::FormatNumber(v);
}
// text padded with blanks to `width` (never cut).
std::string Pad(std::string text, size_t width) {
  // The size test matters because resize would also shorten a longer text; such a text passes
  // unchanged and pushes later columns right.
  if (text.size() < width) text.resize(width, ' ');
  return text;
}
std::string Bracket(Real lo, Real hi) {
  return "[" + Number(lo) + "; " + Number(hi) + "]";
}

M KernelTitle(int kind) {
  switch (kind) {
    case objects::kVolumeOx:
      return M::kMethodKernelSquare;
    case objects::kVolumeOy:
      return M::kMethodKernelShell;
    case objects::kPlainIntegral:
      return M::kMethodKernelPlain;
    default:
      return M::kMethodChords;
  }
}

void AddPassEnd(const objects::PassSteps& s, std::vector<std::string>& out) {
  using objects::PassEnd;
  switch (s.end) {
    case PassEnd::kAgreed:
      out.push_back(Text(M::kMethodEndAgreed));
      break;
    case PassEnd::kPassLimit:
      out.push_back(Text(M::kMethodEndLimit));
      break;
    case PassEnd::kStopped: {
      // A negative index turns into a huge size_t here, so the bounds checks below cover it too
      // and the count shown is then 0.
      const size_t k = static_cast<size_t>(s.result_pass);
      const bool partial = k < s.passes.size() && !s.passes[k].complete;
      const int n = k < s.passes.size() ? s.passes[k].subintervals : 0;
      out.push_back(Text(partial ? M::kMethodEndStoppedFirst : M::kMethodEndStopped) +
                    std::to_string(n));
      break;
    }
    case PassEnd::kUndefined:
      out.push_back(Text(M::kMethodEndUndefined));
      break;
    case PassEnd::kOutside:
      out.push_back(Text(M::kMethodEndOutside));
      break;
    case PassEnd::kCrossesAxis:
      out.push_back(Text(M::kMethodEndAxis));
      break;
  }
}

// part1+part2+... or |part1-part2|, times the factor.
std::string CombinationText(std::string_view part, size_t count, Combination combination,
                            Factor factor) {
  std::string inner;
  // The difference names parts 1 and 2 whatever count is, so it presumes two blocks. Its bars
  // already group the terms for a factor.
  if (combination == Combination::kDifference) {
    inner = "|" + std::string(part) + "1-" + std::string(part) + "2|";
  } else {
    for (size_t i = 1; i <= count; ++i)
      inner += (i > 1 ? "+" : "") + std::string(part) + std::to_string(i);
    // Parentheses are needed only when a factor applies to several terms: with part "V" and count
    // 3 the factor precedes (V1+V2+V3), with count 1 just V1.
    if (factor != Factor::kOne && count > 1) inner = "(" + inner + ")";
  }
  switch (factor) {
    case Factor::kPi:
      return Text(M::kMethodPi) + inner;
    case Factor::kTwoPi:
      return Text(M::kMethodTwoPi) + inner;
    default:
      return inner;
  }
}

void AddBisection(const BisectionSteps& b, std::vector<std::string>& out) {
  if (!b.steps.empty()) out.push_back(Text(M::kMethodBisectColumns));
  int k = 0;
  for (const BisectionStep& s : b.steps) {
    // Padding to 3 keeps the brackets aligned and a blank after step numbers up to 99.
    out.push_back(FitLine("  " + Pad(std::to_string(++k), 3) + Bracket(s.lo, s.hi)));
    out.push_back(FitLine("     c=" + Number(s.mid) + " f(c)=" + Number(s.value)));
  }
  switch (b.end) {
    case BisectionEnd::kNarrow:
      out.push_back(Text(M::kMethodEndNarrow));
      break;
    case BisectionEnd::kExact:
      out.push_back(Text(M::kMethodEndExact));
      break;
    case BisectionEnd::kStuck:
      out.push_back(Text(M::kMethodEndStuck));
      break;
    // Adds no line of its own; ScanLines closes the whole text with a message when scan.stopped is
    // set.
    case BisectionEnd::kStopped:
      break;
  }
}

M RuleText(RootRule rule) {
  switch (rule) {
    case RootRule::kNearer:
      return M::kMethodRuleNearer;
    case RootRule::kBeside:
      return M::kMethodRuleBeside;
    case RootRule::kFarther:
      return M::kMethodRuleFarther;
    default:
      return M::kMethodRuleUndefined;
  }
}

// Functions are counted from 0 in the records but from 1 on screen, so 0 gives "y1".
std::string FunctionName(int i) {
  return "y" + std::to_string(i + 1);
}

// The lines of one report below its title.
void AddReport(const ReportSteps& r, bool system, std::vector<std::string>& out) {
  out.push_back(FitLine(Text(M::kMethodStep) + Bracket(r.lo, r.hi)));
  switch (r.origin) {
    case ReportOrigin::kUndefinedStep:
      out.push_back(Text(M::kMethodUndefinedStep));
      return;
    case ReportOrigin::kSampleEqual:
      out.push_back(Text(M::kMethodSampleEqual));
      return;
    case ReportOrigin::kAllZero:
      out.push_back(Text(M::kMethodAllZero));
      return;
    case ReportOrigin::kSignChange:
      out.push_back(Text(M::kMethodSignChange));
      out.push_back(FitLine("  f(a)=" + Number(r.f_lo) + " f(b)=" + Number(r.f_hi)));
      for (const BisectionSteps& b : r.bisections) AddBisection(b, out);
      out.push_back(Text(RuleText(r.rule)));
      return;
    // These two origins share the code below the switch; the others have returned by then.
    case ReportOrigin::kUndefinedMid:
    case ReportOrigin::kBoundary:
      break;
  }
  if (r.origin == ReportOrigin::kBoundary)
    out.push_back(Text(r.entering ? M::kMethodEntering : M::kMethodLeaving));
  for (const BisectionSteps& b : r.bisections) {
    const std::string name = system ? FunctionName(b.function) : "f";
    // A function marked this way gets one line in place of its end values and bisection.
    if (b.zero_at_end) {
      out.push_back(FitLine("  " + name + Text(M::kMethodZeroAtEnd)));
      continue;
    }
    out.push_back(FitLine("  " + name + ": f(a)=" + Number(b.f_lo) + " f(b)=" + Number(b.f_hi)));
    AddBisection(b, out);
  }
  // Conditions that must hold together start holding at the last of their starting points and
  // cease at the first of their ends, hence largest on entering and smallest on leaving.
  if (r.origin == ReportOrigin::kUndefinedMid)
    out.push_back(Text(M::kMethodRuleUndefined));
  else
    out.push_back(Text(r.entering ? M::kMethodLargest : M::kMethodSmallest));
}

}  // namespace

std::string FitLine(std::string text) {
  // Cutting comes before trimming so that blanks the cut leaves at the end are dropped as well.
  if (text.size() > kMethodLineWidth) text.resize(kMethodLineWidth);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::vector<std::string> PassLines(std::span<const PassBlock> blocks, int kind,
                                   std::string_view part, Combination combination, Factor factor,
                                   std::string_view letter, Real result) {
  std::vector<std::string> out;
  // One object taken as it is: its value is the result, on the last line.
  const bool alone = blocks.size() == 1 && factor == Factor::kOne;
  size_t index = 0;
  for (const PassBlock& b : blocks) {
    // Counts from 1 to match the part numbers CombinationText writes.
    ++index;
    out.push_back(FitLine(std::to_string(index) + ": " + b.caption));
    std::string title = Text(KernelTitle(kind));
    if (b.steps.end != objects::PassEnd::kOutside &&
        b.steps.end != objects::PassEnd::kCrossesAxis) {
      const std::string interval = " " + Bracket(b.result.a, b.result.b);
      // A title of 30 and an interval of 13 characters make 43, over the limit of 42, so the
      // interval moves to its own line; a sum of exactly 42 stays on one.
      if (title.size() + interval.size() > kMethodLineWidth) {
        out.push_back(title);
        title.clear();
      }
      title = FitLine(title + interval);
    }
    out.push_back(title);
    if (!b.steps.passes.empty()) out.push_back(Text(M::kMethodPassColumns));
    for (const objects::PassRecord& p : b.steps.passes) {
      // One blank, 5 for the count and 18 for the value take 24 characters, leaving 18 of the 42
      // for the difference.
      std::string line = " " + Pad(std::to_string(p.subintervals), 5);
      // The address test finds the first pass and works only while p is a reference into the
      // vector; a copy would never match. An incomplete first pass still shows its value, later
      // incomplete ones only the cut message.
      if (!p.complete && &p != &b.steps.passes.front())
        line += Text(M::kMethodPassCut);
      else
        line += Pad(Number(p.value), 18) + (p.compared ? Number(p.difference) : "");
      out.push_back(FitLine(line));
    }
    AddPassEnd(b.steps, out);
    // The part's value would repeat the result line, so it is left out. A single block with a
    // factor does print it, since the two values differ.
    if (alone) break;
    out.push_back(
        FitLine(std::string(part) + std::to_string(index) + "=" + Number(b.result.value)));
    out.push_back("");
  }
  if (alone) {
    out.push_back(FitLine(std::string(letter) + "=" + Number(result)));
    return out;
  }
  out.push_back(FitLine(std::string(letter) + "=" +
                        CombinationText(part, blocks.size(), combination, factor) + "=" +
                        Number(result)));
  return out;
}

ui::MethodText ScanLines(const InequalityScan& scan, const ScanSteps& steps, Real a, bool system,
                         size_t report) {
  ui::MethodText text;
  std::vector<std::string>& out = text.lines;
  out.push_back(
      FitLine(system ? Text(M::kMethodSystemHead) : Text(M::kMethodScanHead) + Number(a)));
  out.push_back(FitLine(Text(M::kMethodScanStep) + Number(steps.step)));
  // The two lists are paired by index, so entries beyond the shorter one are not shown.
  const size_t count = std::min(scan.reports.size(), steps.reports.size());
  for (size_t k = 0; k < count; ++k) {
    const ScanReport& r = scan.reports[k];
    // Must run before the heading is pushed, while the size equals the heading's index: 2 for
    // report 0, after the two head lines. If report is not below count, first_line keeps its
    // initial value.
    if (k == report) text.first_line = static_cast<int>(out.size());
    out.push_back(FitLine(std::to_string(k + 1) + ". " +
                          Text(r.kind == ScanReport::kRoot ? M::kMethodRoot : M::kMethodAsymptote) +
                          Number(r.x)));
    AddReport(steps.reports[k], system, out);
  }
  if (scan.stopped) out.push_back(Text(M::kMethodScanStopped));
  return text;
}

}  // namespace analysis
