/*
 * Joins two marked explicit functions into a new one by way of a formula text. The menu keeps the
 * chosen operator in g_arithmetic and hands its character to CombineFunctions, which checks and
 * compiles first, copies what it needs from the pair, and only then empties the current slot for
 * the result.
 */
#include "analysis/arithmetic.h"

#include <array>
#include <memory>

#include "formula/compiler.h"
#include "formula/text.h"
#include "objects/explicit_function.h"
#include "objects/kinds.h"
#include "objects/scale.h"
#include "objects/slots.h"
#include "ui/help_context.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace analysis {
namespace {

using M = ui::MsgId;

ArithmeticState g_arithmetic;

// Indexed by the menu choice, so the order must match kItems in ArithmeticMenuCommand.
constexpr char kOperators[4] = {'+', '-', '*', '/'};

}  // namespace

void InitArithmetic() {
  g_arithmetic = ArithmeticState{};
}

ArithmeticState& Arithmetic() {
  return g_arithmetic;
}

std::string CombinedText(std::string_view f, char op, std::string_view g) {
  // The parentheses keep each operand whole: x+1 times x-2 becomes (X+1)*(X-2).
  std::string text =
      formula::UpperCaseFormula("(" + std::string(f) + ")" + op + "(" + std::string(g) + ")");
  if (text.size() > 255) text.resize(255);
  return text;
}

void ArithmeticMenuCommand() {
  const ui::ScopedInputSettings outer;
  static constexpr M kItems[4] = {M::kArithmeticPlus, M::kArithmeticMinus, M::kArithmeticTimes,
                                  M::kArithmeticDivide};
  std::array<ui::MenuItem, 4> items;
  for (size_t i = 0; i < items.size(); ++i) items[i].text = std::string(ui::Msg(kItems[i]));
  ui::SetHelpContext(ui::kHelpArithmetic);
  int choice = g_arithmetic.choice;
  const uint8_t key = ui::PopupMenu(220, 3 * ui::CellHeight() - 5, 136, 3, items.data(), choice);
  // The menu works on a copy, so leaving it any other way keeps the remembered operator.
  if (key != ui::kCharEnter && key != ui::kZoneMenu) return;
  if (choice < 0 || choice > 3) return;
  g_arithmetic.choice = choice;
  CombineFunctions(kOperators[choice]);
}

void CombineFunctions(char op) {
  objects::RefreshSelection();
  const objects::SelectionState& s = objects::Selection();
  if (s.MarkedCount != 2) {
    ui::MessageBox(ui::Msg(M::kMarkTwoFunctions), ui::Msg(M::kMarkWithAltKeys));
    return;
  }
  // The list is read from index 1. Its order decides which function is f, which matters for - and
  // /.
  const objects::GraphObject* f = objects::SlotObject(s.MarkedList[1]);
  const objects::GraphObject* g = objects::SlotObject(s.MarkedList[2]);
  if (!f || !g || f->KindCode() != objects::kKindExplicit ||
      g->KindCode() != objects::kKindExplicit) {
    ui::MessageBox(ui::Msg(M::kOnlyExplicitFunctions), ui::Msg(M::kMarkWithAltKeys));
    return;
  }
  formula::FormulaCode combined;
  if (!formula::CompileText(CombinedText(f->Formula.Text().View(), op, g->Formula.Text().View()),
                            combined)) {
    ui::MessageBox(ui::Msg(M::kFormulaError), "");
    return;
  }
  // The ends of the union of the two intervals, copied now: the current slot
  // may hold f or g, and replacing it destroys that object.
  const formula::FormulaCode start =
      g->DomainMin() < f->DomainMin() ? g->DomainMinExpr.formula : f->DomainMinExpr.formula;
  // Intervals 0..3 and 2..5 give 0..5. The end's formula is copied rather than its number, so an
  // end given as an expression stays one.
  const formula::FormulaCode end =
      f->DomainMax() > g->DomainMax() ? f->DomainMaxExpr.formula : g->DomainMaxExpr.formula;
  f = g = nullptr;

  const int slot = s.CurrentSlot;
  // Read before DestroyObject, after which replaced must not be used. It decides whether the graph
  // has to be redrawn without the old curve.
  bool was_plotted = false;
  if (const objects::GraphObject* replaced = objects::SlotObject(slot)) {
    was_plotted = replaced->Plotted;
    objects::DestroyObject(slot);
  }
  auto result =
      std::make_unique<objects::ExplicitFunction>(combined, start, end, objects::SlotColour(slot));
  result->Recompute();
  result->Marked = true;
  objects::PlaceObject(slot, std::move(result));
  objects::DrawStatusSlots(true);
  objects::ShowObjectPanel();
  if (was_plotted) objects::RedrawAll();
}

}  // namespace analysis
