// The formula window: keypad, line editor and the compile-until-valid loop.
#include "ui/formula_window.h"

#include <cmath>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/text.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "ui/help_context.h"
#include "ui/input.h"
#include "ui/line_edit.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/screen_layout.h"
#include "ui/windows.h"

namespace ui {
namespace {

// Lets a formula be typed or pressed on a drawn keypad, and compiles it until it is valid or Esc
// is pressed. OpenFormulaWindow must come first: it draws the keypad and stores the argument
// letter and the help topic in the shared state. EditFormula then draws the label, has
// FormulaLineEditor edit the text and compiles the result into the caller's formula. The editor
// redraws only the edit line, so key labels must be set before the window opens. Closing the
// window is left to the caller.
constexpr int kArgumentColumn = 3, kArgumentRow = 2;
constexpr int kEnterColumn = 7, kEnterRow = 4;  // "Ввод"
constexpr int kBsColumn = 7, kBsRow = 3;        // "Bs"

// The keys other than "Ввод" (from the catalogue) and the argument key.
constexpr const char* kKeys[kKeypadRows][kKeypadColumns] = {
    {"Sin", "Cos", "Tg", "Ctg", "1", "6", "+", "E"},
    {"Asin", "Acos", "Atg", "Actg", "2", "7", "-", ""},
    {"Exp", "Lg", "Ln", "", "3", "8", "*", ""},
    {"Abs", "Sqrt", "Log", "Int", "4", "9", "/", "Bs"},
    {"Pi", "(", ")", ".", "5", "0", "^", ""},
};

// Carries settings from the opening of the window to the later editing calls. The argument and the
// help topic are set at each opening; the second key stays until SetSecondKey or InitFormulaWindow
// changes it.
struct FormulaWindowState {
  char argument = 'x';
  std::string second_key = "E";  // row 0, column 7: "E", or "Y" while two variables are typed
  int help_context = kHelpFormulaEditor;  // what F1 shows while the window edits
};

// The formula of an object (a variable on the argument key, the window's
// default title) shows the formula editor's topic on F1. Every other window
// (a number, limits, a weight, the calculator) is a question of the command
// that asks it and shows that command's topic; asked outside a command, the
// formula editor's.
int FormulaWindowHelp(char argument_letter, std::string_view title) {
  // Read while the window is being opened, when the asking command's topic is still in force;
  // FormulaLineEditor later sets its own.
  const int asking = HelpContext();
  const bool command = asking != kHelpNone && asking != kHelpMenuBar && asking != kHelpPullDown;
  // The calculator passes a blank letter and an empty title, so the letter alone marks it as a
  // question.
  const bool question = argument_letter == ' ' || !title.empty();
  return question && command ? asking : kHelpFormulaEditor;
}
FormulaWindowState state;

bool IsEnterKey(const GridCursor& c) {
  return c.column == kEnterColumn && c.row == kEnterRow;
}
bool IsBsKey(const GridCursor& c) {
  return c.column == kBsColumn && c.row == kBsRow;
}

const ByteSet& EditorExitCharacters() {
  static const ByteSet set = [] {
    ByteSet s =
        MakeByteSet({kCharBackspace, kCharEnter, kCharEsc, kCharSpace, kZoneEditLine, kZoneKeypad});
    // The ranges take in "()*+", then "-./" and the digits, then the letters with the signs
    // between the two cases, among them "^". The comma (44) is left out.
    AddRange(s, 40, 43);
    AddRange(s, 45, 57);
    AddRange(s, 65, 122);
    return s;
  }();
  return set;
}

// Ctrl with an arrow moves in the text; the plain arrows are not in the set, so they do not end
// the keypad selection.
const ByteSet& EditorExitScans() {
  static const ByteSet set =
      MakeByteSet({platform::kScanHome, platform::kScanEnd, platform::kScanPgUp,
                   platform::kScanPgDn, platform::kScanDel, platform::kScanCtrlLeft,
                   platform::kScanCtrlRight, platform::kScanCtrlPgUp, platform::kScanCtrlPgDn});
  return set;
}

void DrawKeypad() {
  const int h = CellHeight();
  SetKeypadViewPort();
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::SetSolidPen(15, platform::kCopyPut);
  for (int r = 0; r < kKeypadRows; ++r) {
    for (int c = 0; c < kKeypadColumns; ++c) {
      // Keys are 36 pixels apart and 35 wide, which leaves one free column between them (x = 36
      // after the first). Rows touch: one ends at h and the next starts at h + 1.
      const int x1 = 1 + 36 * c, x2 = 35 + 36 * c, y1 = 1 + r * h, y2 = h + r * h;
      // White upper and left edges with darker-role frame edges below and right make the key look
      // raised.
      platform::SetColor(15);
      platform::Line(x1, y1, x2, y1);
      platform::Line(x1, y1, x1, y2);
      platform::SetColor(Colours().KeyFrame);
      platform::Line(x1, y2, x2, y2);
      platform::Line(x2, y1, x2, y2);
      const GridCursor here{c, r};
      platform::SetColor(IsEnterKey(here) || IsBsKey(here) ? 14 : Colours().KeyFrame);
      platform::OutTextXY(x1 + 2, y1 + 1, KeypadKey(c, r));
    }
  }
}

// Each character is 8 pixels wide: five visible ones fill x = 0 to 39, and a cursor offset of 3
// puts the underscore at x = 24. It is drawn last, over the text.
void DrawEditLine(const LineEdit& edit) {
  SetEditLineViewPort();
  const Rect line = Layout().EditLine;
  platform::SetFillStyle(platform::kSolidFill, Colours().EditBack);
  platform::Bar(0, 0, line.x2 - line.x1, line.y2 - line.y1);
  const std::string_view visible = edit.Visible();
  // With no text the right edge of the bar would be -1.
  if (!visible.empty()) {
    platform::SetFillStyle(platform::kSolidFill, Colours().EditTextArea);
    platform::Bar(0, 0, 8 * static_cast<int>(visible.size()) - 1, line.y2 - line.y1);
  }
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::SetColor(Colours().EditText);
  platform::OutTextXY(0, 0, visible);
  platform::OutTextXY(8 * edit.offset, 0, "_");
}

}  // namespace

void InitFormulaWindow() {
  state = FormulaWindowState{};
}

// The three changeable keys are tested before the table, whose entries at those places are not
// used. A cell outside the keypad gives an empty text.
std::string KeypadKey(int column, int row) {
  if (column < 0 || column >= kKeypadColumns || row < 0 || row >= kKeypadRows) return {};
  if (column == kArgumentColumn && row == kArgumentRow) return std::string(1, state.argument);
  if (column == kEnterColumn && row == kEnterRow) return std::string(Msg(MsgId::kKeypadEnter));
  if (column == kSecondKeyColumn && row == kSecondKeyRow) return state.second_key;
  return kKeys[row][column];
}

// Returns the old label so that the caller can put it back. An open window inserts the new label
// at once but does not redraw the key.
std::string SetSecondKey(std::string_view label) {
  std::string previous = state.second_key;
  state.second_key = std::string(label);
  return previous;
}

void OpenFormulaWindow(char argument_letter, std::string_view title) {
  state.help_context = FormulaWindowHelp(argument_letter, title);
  // Set before DrawKeypad, which reads it through KeypadKey.
  state.argument = argument_letter;
  ShowHint(Msg(MsgId::kFormulaHint));
  const Rect w = Layout().FormulaWindow;
  OpenWindow(w.x1, w.y1, w.x2, w.y2, Colours().FormulaWindow,
             title.empty() ? Msg(MsgId::kFormulaTitle) : title);
  // Taken after OpenWindow, so the state given back on return is the one the new window set up.
  const platform::ScopedDrawState inside;
  platform::SetSolidPen(Colours().EditFrame, platform::kCopyPut);
  platform::Rectangle(7, 8, (w.x2 - w.x1) - 6, 22);
  DrawKeypad();
}

// Changes text only when the input is accepted. Key tells how the editor ended, but only Esc is a
// reliable test: pressing the drawn Enter key leaves a space or the keypad zone code in it.
void FormulaLineEditor(std::string& text, uint8_t& key) {
  const platform::ScopedDrawState before;
  const ScopedInputSettings outer;
  SetPageSteps(0, 0);
  SetMouseZoneMode(kZoneModeFormula);
  SetHelpContext(state.help_context);

  LineEdit edit;
  edit.text = text.substr(0, static_cast<size_t>(kMaxFormulaText));
  edit.width = kEditVisible;
  GridCursor keypad{0, 0};
  // The first character or keypad key replaces the old text; any other action first keeps it. With
  // "x+1", typing 2 gives "2", while End and then 2 gives "x+12".
  bool first_key = true;
  bool accepted = false;
  const int left = Layout().EditLine.x1;

  for (;;) {
    DrawEditLine(edit);
    SetKeypadViewPort();
    int x = 0, y = 0;
    uint8_t character = 0, scan = 0;
    SelectInGrid(36, kKeypadColumns - 1, kKeypadRows - 1, EditorExitCharacters(), EditorExitScans(),
                 keypad, x, y, character, scan, true);
    key = character;
    if (character == kCharEnter) {
      accepted = true;
      break;
    }
    if (character == kCharEsc) break;

    // A space is never inserted: it presses the keypad key under the cursor, as a click on the
    // keypad does.
    if (character == kCharSpace || character == kZoneKeypad) {
      if (IsEnterKey(keypad)) {
        accepted = true;
        break;
      }
      if (IsBsKey(keypad)) {
        edit.Backspace();
      } else if (first_key) {
        edit.Replace(KeypadKey(keypad.column, keypad.row));
      } else {
        // The whole label goes in at once, such as the three letters of "Sin".
        edit.Insert(KeypadKey(keypad.column, keypad.row));
      }
    } else if (character == kZoneEditLine) {
      // A click 20 pixels from the left edge falls on character cell 2.
      edit.ClickAt((x - left) / 8);
    } else if (character == kCharBackspace) {
      edit.Backspace();
    } else if (character != 0) {  // a printable character of the exit set
      const std::string one(1, static_cast<char>(character));
      if (first_key)
        edit.Replace(one);
      else
        edit.Insert(one);
    } else {
      switch (scan) {
        case platform::kScanHome:
          edit.Home();
          break;
        case platform::kScanEnd:
          edit.End();
          break;
        case platform::kScanDel:
          edit.Delete();
          break;
        case platform::kScanCtrlLeft:
          edit.Left();
          break;
        case platform::kScanCtrlRight:
          edit.Right();
          break;
        // PgUp, PgDn and the other unhandled scans change no text, but they still end the
        // first-key state below.
        default:
          break;
      }
    }
    first_key = false;
    edit.Settle();
  }

  if (accepted) text = edit.text;
}

// Loops until the text compiles and, with check_value, has a defined value. Works directly in f,
// which after Esc may hold a refused text; EditFormulaCopy is for callers that must keep the old
// formula.
void EditFormula(std::string_view label, formula::FormulaCode& f, bool check_value, uint8_t& key,
                 bool& ok) {
  {
    const platform::ScopedDrawState before;
    SetLabelBoxViewPort();
    const Rect box = Layout().LabelBox;
    platform::SetFillStyle(platform::kSolidFill, Colours().LabelBack);
    platform::Bar(0, 0, box.x2 - box.x1, box.y2 - box.y1);
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
    platform::SetTextJustify(platform::kLeftText, platform::kTopText);
    platform::SetColor(Colours().WindowText);
    platform::OutTextXY(0, 0, label);
  }
  ok = false;
  for (;;) {
    // After a refusal f already holds the refused text, so the learner corrects it instead of
    // typing it again.
    std::string text(f.Text().View());
    FormulaLineEditor(text, key);
    if (key == kCharEsc) return;
    bool error = false;
    {
      formula::FormulaWriter w(f);
      w.Text().Assign(text);
      // The text keeps the learner's spelling and only the code is in capitals: "sin(x)" is stored
      // beside "SIN(X)".
      w.Code().Assign(formula::UpperCaseFormula(text));
      formula::CompileFormula(w.Code(), w.Constants(), error);
    }
    if (error) {
      MessageBox(Msg(MsgId::kFormulaError), "");
      continue;
    }
    if (check_value) {
      const formula::FormulaCode copy = f;
      // The check is made at 0 for both variables, so a formula undefined there is refused even if
      // it has values elsewhere.
      const formula::Real v = formula::EvaluateFormula(0, 0, copy);
      if (!formula::IsDefined(v)) {
        MessageBox(Msg(MsgId::kInvalidValue), "");
        continue;
      }
    }
    ok = true;
    return;
  }
}

// Edits a copy and assigns it only on success, so Esc leaves f as it was, whatever was tried in
// between.
void EditFormulaCopy(std::string_view label, bool check_value, bool& ok, formula::FormulaCode& f) {
  formula::FormulaCode copy = f;
  uint8_t key = 0;
  EditFormula(label, copy, check_value, key, ok);
  if (ok) f = copy;
}

}  // namespace ui
