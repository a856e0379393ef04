/*
 * Turns a menu choice into a number on screen: collects the marked functions of x, asks for
 * limits, rejects unusable ones, hatches, integrates and shows the result box. Both commands go
 * through the same helpers and keep the raw integrals in pass blocks, applying the kind's factor
 * only when the final value is formed. The blocks then travel with that value to the result box,
 * so that its method window can list the passes without integrating again. An undefined value at
 * any stage ends the command with a message instead of a result.
 */
#include "analysis/integral_commands.h"

#include <cmath>
#include <numbers>

#include "analysis/command_util.h"
#include "analysis/hatch.h"
#include "analysis/method_lines.h"
#include "objects/integrate.h"
#include "objects/scale.h"
#include "objects/slots.h"
#include "ui/calculator.h"
#include "ui/help_context.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/progress.h"
#include "ui/windows.h"

namespace analysis {
namespace {

using M = ui::MsgId;
using formula::Real;

// The factor, the result box title and the letter of a kind.
struct KindLook {
  Real factor;
  M title;
  M letter;
  Factor method_factor;  // the factor as the method window writes it
};

// The factor completes what the integral leaves out: pi for discs about Ox, 2*pi for cylindrical
// shells about Oy. Any other kind gets factor 1, and only there does two_functions matter,
// choosing between the area and the integral wording.
KindLook LookOf(int kind, bool two_functions) {
  constexpr Real pi = std::numbers::pi_v<Real>;
  switch (kind) {
    case objects::kVolumeOx:
      return {pi, M::kResultVolumeTitle, M::kResultLetterV, Factor::kPi};
    case objects::kVolumeOy:
      return {2 * pi, M::kResultVolumeTitle, M::kResultLetterV, Factor::kTwoPi};
    default:
      return two_functions ? KindLook{1, M::kResultAreaTitle, M::kResultLetterS, Factor::kOne}
                           : KindLook{1, M::kResultIntegralTitle, M::kResultLetterI, Factor::kOne};
  }
}

// The functions of x among the marked objects, in slot order.
std::vector<objects::GraphObject*> MarkedFunctions() {
  std::vector<objects::GraphObject*> out;
  for (objects::GraphObject* o : MarkedObjects())
    if (o->IsFunctionOfX()) out.push_back(o);
  return out;
}

// A volume about Oy of an object whose interval lies on both sides of the
// axis measures no solid: refused before anything is drawn.
bool RefusedAboutOy(int kind, Real a, Real b, const std::vector<objects::GraphObject*>& list) {
  if (kind != objects::kVolumeOy) return false;
  // One offending object refuses the whole command, even if the others could be integrated.
  for (const objects::GraphObject* o : list) {
    if (objects::CrossesYAxis(a, b, *o)) {
      ui::MessageBox(ui::Msg(M::kAxisCrossed), ui::Msg(M::kAxisCrossedWhy));
      return true;
    }
  }
  return false;
}

// The integral of one object, its passes kept for the method window.
PassBlock IntegrateStoppable(Real a, Real b, int kind, const objects::GraphObject& o) {
  // The progress callback refers to this hint, so it has to live until the integration returns.
  ui::ProgressHint hint(ui::ProgressUnit::kPasses);
  PassBlock block;
  block.caption = o.Caption();
  block.result = objects::Integrate(
      a, b, kind, o, [] { return StopRequested(); },
      [&hint](double done, double total) { hint.Report(done, total); }, &block.steps);
  return block;
}

void ShowResult(Real a, Real b, Real value, const KindLook& look, int kind,
                const std::vector<PassBlock>& blocks, Combination combination) {
  // The lambda captures the parameters by reference and builds its text only when called, so it is
  // valid only until this function returns.
  const ui::Method method{[&] {
                            ui::MethodText text;
                            text.lines =
                                PassLines(blocks, kind, ui::Msg(M::kResultLetterI), combination,
                                          look.method_factor, ui::Msg(look.letter), value);
                            return text;
                          },
                          ui::kHelpMethodPasses};
  ui::ShowResultBox(440, 14 * ui::CellHeight(), a, b, value, ui::Msg(look.title),
                    ui::Msg(look.letter), &method);
}

void InvalidValue() {
  ui::MessageBox(ui::Msg(M::kInvalidValue), "");
}

}  // namespace

void IntegralCommand(int kind) {
  const std::vector<objects::GraphObject*> marked = MarkedObjects();
  const std::vector<objects::GraphObject*> functions = MarkedFunctions();
  if (functions.empty()) return;
  // front() and back() need a nonempty list. The check above ensures it, since the functions are
  // picked from the marked objects. These are starting values for the limits dialog.
  Real a = marked.front()->DomainMin(), b = marked.back()->DomainMax();
  if (!AskLimits(ui::Msg(M::kIntegralLimitsTitle), a, b)) return;
  const KindLook look = LookOf(kind, false);
  // Written as a negation so that equal limits and a NaN are refused too, not just reversed ones.
  if (!(a < b)) {
    ui::MessageBox(ui::Msg(M::kBadLimits), "");
    return;
  }
  if (RefusedAboutOy(kind, a, b, functions)) return;
  ui::ShowHint(ui::Msg(M::kCounting));
  objects::SetGraphViewPort();
  Real total = 0;
  std::vector<PassBlock> blocks;
  for (const objects::GraphObject* o : functions) {
    // The region is hatched before its integral is known, so a function that turns out undefined
    // has already been drawn.
    if (o->Plotted) HatchIntegralRegion(a, b, kind, *o);
    blocks.push_back(IntegrateStoppable(a, b, kind, *o));
    const Real I = blocks.back().result.value;
    if (Undefined(I)) {
      InvalidValue();
      return;
    }
    // Each integral is scaled as it is added: about Ox, integrals 1 and 2 give pi + 2*pi = 3*pi.
    total += look.factor * I;
  }
  // Defined parts can still scale or add up to an undefined total, so the sum needs its own check.
  if (Undefined(total)) {
    InvalidValue();
    return;
  }
  ShowResult(a, b, total, look, kind, blocks, Combination::kSum);
}

void TwoFunctionCommand(int kind) {
  const std::vector<objects::GraphObject*> functions = MarkedFunctions();
  if (functions.size() != 2) {
    ui::MessageBox(ui::Msg(M::kMarkTwoFunctions), ui::Msg(M::kFunctionKinds));
    return;
  }
  const objects::GraphObject& f1 = *functions[0];
  const objects::GraphObject& f2 = *functions[1];
  // The suggested limits span both domains: [0, 2] and [1, 5] give 0 to 5.
  Real a = ui::MinOf(f1.DomainMin(), f2.DomainMin());
  Real b = ui::MaxOf(f1.DomainMax(), f2.DomainMax());
  if (!AskLimits(ui::Msg(M::kIntegralLimitsTitle), a, b)) return;
  const KindLook look = LookOf(kind, true);
  if (!(a < b)) {
    ui::MessageBox(ui::Msg(M::kBadLimits), "");
    return;
  }
  if (RefusedAboutOy(kind, a, b, functions)) return;
  ui::ShowHint(ui::Msg(M::kCounting));
  objects::SetGraphViewPort();
  // For the area the strokes are exclusive-or: under both graphs they cancel
  // and the band between them stays hatched.
  if (f1.Plotted && f2.Plotted) {
    HatchIntegralRegion(a, b, kind, f1);
    HatchIntegralRegion(a, b, kind, f2);
  }
  // A braced list is evaluated left to right, so f1 is integrated first and blocks[0] belongs to
  // it. Both run even when the first is undefined.
  const std::vector<PassBlock> blocks = {IntegrateStoppable(a, b, kind, f1),
                                         IntegrateStoppable(a, b, kind, f2)};
  const Real I1 = blocks[0].result.value;
  const Real I2 = blocks[1].result.value;
  // An undefined integral would show as a difference near 0 or near 1E+100.
  if (Undefined(I1) || Undefined(I2)) {
    InvalidValue();
    return;
  }
  // The absolute value makes the slot order of the two functions irrelevant: about Ox, integrals 2
  // and 5 give 3*pi either way.
  const Real result = std::fabs(I1 - I2) * look.factor;
  if (Undefined(result)) {
    InvalidValue();
    return;
  }
  ShowResult(a, b, result, look, kind, blocks, Combination::kDifference);
}

}  // namespace analysis
