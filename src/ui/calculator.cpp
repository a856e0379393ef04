// The calculator and the boxes that show computed values.
#include "ui/calculator.h"

#include "formula/evaluator.h"
#include "formula/format_number.h"
#include "formula/text.h"
#include "platform/graphics.h"
#include "ui/formula_window.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/method_window.h"
#include "ui/windows.h"

namespace ui {

// Runs a loop in which the formula window edits one expression per turn, and draws two small
// result windows that stay until a key ends the wait. CalculatorCommand opens the formula window
// once and leaves it open under the answer boxes, so each box has to close itself before the next
// turn starts.
void CalculatorCommand() {
  const int h = CellHeight();
  OpenFormulaWindow(' ', "");
  for (;;) {
    formula::FormulaCode f;  // no history: every expression starts empty
    uint8_t key = 0;
    bool ok = false;
    EditFormula(Msg(MsgId::kCalcLabel), f, true, key, ok);
    // A syntax error or an undefined value is already handled inside EditFormula, which asks
    // again; ok is false here only after Esc.
    if (!ok) break;
    // Both variables are 0, so "x+2" shows 2. EditFormula has just checked the value with the same
    // zeros, so it is defined.
    ShowAnswerBox(200, 8 * h, formula::EvaluateFormula(0, 0, f));
  }
  CloseWindow();
}

void ShowResultBox(int x, int y, formula::Real a, formula::Real b, formula::Real value,
                   std::string_view title, std::string_view letter, const Method* method) {
  const platform::ScopedDrawState before;
  // Text rows 1 to 3 are used, or 1 to 4 with the key line; the height adds two more cells and 5
  // pixels.
  const int rows = method ? 6 : 5;
  OpenWindow(x, y, x + 160, y + rows * CellHeight() + 5, Colours().ResultWindow, title);
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::SetColor(Colours().WindowText);
  WriteTextAt(1, 1, std::string(Msg(MsgId::kResultA)) + formula::FormatNumber(a));
  WriteTextAt(1, 2, std::string(Msg(MsgId::kResultB)) + formula::FormatNumber(b));
  WriteTextAt(1, 3, std::string(letter) + "=" + formula::FormatNumber(value));
  if (method) WriteTextAt(1, 4, MethodKeyLine());
  WaitResultKey(method);
  CloseWindow();
}

void ShowAnswerBox(int x, int y, formula::Real value) {
  const platform::ScopedDrawState before;
  OpenWindow(x, y, x + 160, y + 3 * CellHeight(), Colours().ResultWindow, Msg(MsgId::kAnswerTitle));
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::SetColor(Colours().WindowText);
  platform::OutTextXY(8, 4, formula::FormatNumber(value));
  WaitEnterOrEsc();
  CloseWindow();
}

std::string UpperCaseText(std::string_view text) {
  return formula::UpperCaseFormula(text);
}
std::string LowerCaseText(std::string_view text) {
  return formula::LowerCaseText(text);
}

}  // namespace ui
