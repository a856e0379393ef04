/*
 * Reports how well a value table's polynomial fits its points. The command measures the table's
 * own polynomial once, shows the figures in a result window, and passes the same measurement into
 * the sweep over degrees that the attached method window prints. Text and layout are made here;
 * the numerical work is done by the polynomial-fit functions.
 */
#include "stats/fit_window.h"

#include "formula/format_number.h"
#include "objects/kinds.h"
#include "objects/slots.h"
#include "stats/value_table.h"
#include "ui/help_context.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/method_window.h"
#include "ui/windows.h"

namespace stats {
namespace {

using M = ui::MsgId;

std::string Text(M id) {
  return std::string(ui::Msg(id));
}
// Text already longer than the width is kept whole, which pushes the later columns right.
std::string Pad(std::string text, size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// Null when the current slot has no object or one of another kind; the kind code is checked before
// the cast, which checks nothing itself.
TableObject* CurrentTable() {
  objects::GraphObject* o = objects::CurrentSlotObject();
  return o && o->KindCode() == objects::kKindTable ? static_cast<TableObject*>(o) : nullptr;
}

}  // namespace

std::vector<std::string> SweepLines(const std::vector<FitQuality>& rows, int points, int degree) {
  std::vector<std::string> out;
  out.push_back(Text(M::kFitPoints) + std::to_string(points) + ", " + Text(M::kFitDegree) +
                std::to_string(degree));
  out.push_back(Text(M::kMethodFitColumns));
  for (const FitQuality& q : rows) {
    // The mark takes one character and the degree three, so degree 2 of a table of degree 2 starts
    // with "*2" and two blanks.
    std::string line = (q.degree == degree ? "*" : " ") + Pad(std::to_string(q.degree), 3);
    if (!q.fitted)
      line += Text(M::kMethodFitNone);
    else if (!q.defined)
      line += Text(M::kMethodFitUndefined);
    else
      line += Pad(formula::FormatNumber(q.squares), 20) + formula::FormatNumber(q.largest);
    // Cut first, then trimmed, so blanks exposed by the cut go too. The degree's digits keep the
    // line from becoming empty.
    if (line.size() > 42) line.resize(42);
    while (line.back() == ' ') line.pop_back();
    out.push_back(std::move(line));
  }
  out.push_back(Text(M::kMethodFitChosen));
  return out;
}

void ShowFitCommand() {
  const TableObject* t = CurrentTable();
  if (!t) return;
  // The table's own polynomial, as it is evaluated: the row of its degree in
  // the sweep is this one, not a second fit.
  const FitQuality own = MeasureFit(t->Table(), t->shifted);
  const int m = t->pointCount, d = t->shifted.degree;
  auto f = [](Real v) { return formula::FormatNumber(v); };
  const std::string undefined = Text(M::kMethodFitUndefined);
  // The sweep is computed when this function is called, not before. It refers to local variables,
  // so it must not outlive the command.
  const ui::Method method{[&] {
                            ui::MethodText text;
                            text.lines = SweepLines(DegreeSweep(t->Table(), own), m, d);
                            return text;
                          },
                          ui::kHelpMethodFit};
  const int h = ui::CellHeight();
  ui::ShowTextWindow(
      380, 12 * h, 620, 18 * h, ui::Msg(M::kFitTitle),
      {Text(M::kFitPoints) + std::to_string(m), Text(M::kFitDegree) + std::to_string(d),
       Text(M::kFitSquares) + (own.defined ? f(own.squares) : undefined),
       Text(M::kFitLargest) + (own.defined ? f(own.largest) : undefined)},
      &method);
}

}  // namespace stats
