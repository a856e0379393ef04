// The window stack, frames, the hint panel, message boxes, pop-up menus and
// number prompts.
#include "ui/windows.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "formula/evaluator.h"
#include "formula/format_number.h"
#include "platform/graphics.h"
#include "platform/state_dump.h"
#include "ui/formula_window.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/method_window.h"
#include "ui/screen_layout.h"

namespace ui {
namespace {

// What is needed to take one window off the screen again. The saved area reaches beyond the
// window's corners because the frame and the shadow are drawn outside them.
struct WindowRecord {
  platform::Image under;  // screen from (x1 - 2, y1 - 2) to (x2 + 7, y2 + 7)
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  platform::ViewPort previous;  // active when the window was opened
  std::string title;            // code page 1125, for the state dump
};

// Shared by all functions here. Windows must close in the reverse order of opening, because each
// saved image shows the screen as the older windows left it.
struct WindowsState {
  std::vector<WindowRecord> stack;  // oldest first
  // While null, RestoreBarCellHighlight does nothing.
  void (*restore_bar_cell)() = nullptr;
  std::string hint_notice;  // code page 1125; shown under the next hint
};
WindowsState state;

void FullScreen() {
  platform::SetViewPort(0, 0, platform::GetMaxX(), platform::GetMaxY(), true);
}

// Reads a band and writes it back inverted, so the shadow still shows what lies under it. The
// coordinates are relative to the viewport, hence FullScreen before the calls.
void InvertBand(int x1, int y1, int x2, int y2) {
  platform::Image band;
  platform::GetImage(x1, y1, x2, y2, band);
  platform::PutImage(x1, y1, band, platform::kNotImage);
}

// Shadow, frame and title bar, the drawing state kept.
void DrawShadowAndFrame(int x1, int y1, int x2, int y2, int colour, std::string_view title) {
  const platform::ScopedDrawState before;
  FullScreen();
  // The side band ends at y2 + 2 and the bottom one starts at y2 + 3: where they overlapped,
  // pixels would be inverted twice and look untouched.
  InvertBand(x2 + 3, y1 + 5, x2 + 7, y2 + 2);
  InvertBand(x1 + 7, y2 + 3, x2 + 7, y2 + 5);

  // From here on (0, 0) is the screen point (x1 - 2, y1 - 2), so the frame's outer edge lies
  // outside the window's nominal corners.
  platform::SetViewPort(x1 - 2, y1 - 2, x2 + 2, y2 + 2, true);
  const int w = x2 - x1, h = y2 - y1;
  platform::SetFillStyle(platform::kSolidFill, colour);
  platform::Bar(0, 0, w + 4, h + 4);
  const BevelPair bevel = BevelColours(colour);
  platform::SetSolidPen(bevel.light, platform::kCopyPut);
  for (int i = 0; i < 3; ++i) {
    platform::Line(i + 1, i, w - i + 4, i);
    platform::Line(i, i + 1, i, h - i + 4);
  }
  // Drawn after the light lines, so the dark colour wins in the corners both share.
  platform::SetColor(bevel.dark);
  for (int i = 0; i < 3; ++i) {
    platform::Line(w - i + 4, i, w - i + 4, h - i + 4);
    platform::Line(i, h - i + 4, w - i + 4, h - i + 4);
  }
  if (!title.empty()) {
    const int len = static_cast<int>(title.size());
    platform::SetFillPattern(TitleBarPattern(), Colours().TitlePattern);
    platform::Bar(4, 4, w, 12);
    platform::SetColor(0);
    platform::Rectangle(4, 3, w, 13);
    // Centres a plate two characters wider than the title, one blank on each side: 6 characters in
    // a window with w = 210 give a plate 64 wide from x0 = 73, with the text at 81.
    const int x0 = (w - (len + 2) * 8) / 2;
    platform::SetFillStyle(platform::kSolidFill, 15);
    platform::Bar(x0, 4, x0 + (len + 2) * 8, 12);
    platform::SetColor(0);
    platform::Rectangle(x0, 3, x0 + 8 * len + 16, 13);
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
    platform::SetTextJustify(platform::kLeftText, platform::kTopText);
    platform::OutTextXY(x0 + 8, 5, title);
  }
}

// Shadow, frame and title bar; ends with the viewport on the inside.
void DrawWindow(int x1, int y1, int x2, int y2, int colour, std::string_view title) {
  DrawShadowAndFrame(x1, y1, x2, y2, colour, title);
  // Must follow the call above, whose saved drawing state would otherwise undo it. A title bar
  // takes 13 rows from the inside.
  platform::SetViewPort(x1, title.empty() ? y1 : y1 + 13, x2, y2, true);
}

// Lists the windows from the oldest to the topmost; with none open the depth is 0 and the array is
// empty.
std::string DumpWindows() {
  platform::JsonWriter j;
  j.BeginObject().Key("depth").Int(static_cast<long long>(state.stack.size()));
  j.Key("windows").BeginArray();
  for (const WindowRecord& w : state.stack) {
    j.BeginObject().Key("x1").Int(w.x1).Key("y1").Int(w.y1).Key("x2").Int(w.x2);
    j.Key("y2").Int(w.y2).Key("title").String(w.title).EndObject();
  }
  j.EndArray().EndObject();
  return j.Text();
}

}  // namespace

// For a menu item this has the same effect as a null `available` pointer.
bool AlwaysAvailable() {
  return true;
}

// Forgets open windows without restoring the screen beneath them, and drops the bar cell restorer
// and any waiting notice, so SetBarCellRestorer has to be called after this.
void InitWindows() {
  state = WindowsState{};
  platform::RegisterStateSection("windows", DumpWindows);
}

// --- Windows --------------------------------------------------------------------
void OpenWindow(int x1, int y1, int x2, int y2, int colour, std::string_view title) {
  WindowRecord r;
  r.x1 = x1;
  r.y1 = y1;
  r.x2 = x2;
  r.y2 = y2;
  // Read before FullScreen replaces it; CloseWindow returns to this viewport.
  r.previous = platform::GetViewPort();
  r.title = std::string(title);
  FullScreen();
  // Taken before DrawWindow, while the old picture is still there.
  platform::GetImage(x1 - 2, y1 - 2, x2 + 7, y2 + 7, r.under);
  state.stack.push_back(std::move(r));
  DrawWindow(x1, y1, x2, y2, colour, title);
}

// Restores the pixels and viewport of the newest window; on an empty stack it does nothing.
void CloseWindow() {
  if (state.stack.empty()) return;
  WindowRecord& r = state.stack.back();
  FullScreen();
  platform::PutImage(r.x1 - 2, r.y1 - 2, r.under, platform::kCopyImage);
  // Copied out because pop_back destroys the record `r` refers to.
  const platform::ViewPort v = r.previous;
  state.stack.pop_back();
  platform::SetViewPort(v.left, v.top, v.right, v.bottom, v.clip);
}

int WindowDepth() {
  return static_cast<int>(state.stack.size());
}

// Draws the same look as OpenWindow but saves nothing and adds no record, so CloseWindow must not
// be paired with it. The viewport is left on the inside.
void DrawFrame(int x1, int y1, int x2, int y2, int colour, std::string_view title) {
  DrawWindow(x1, y1, x2, y2, colour, title);
}

int ViewportWidth() {
  const platform::ViewPort v = platform::GetViewPort();
  // Viewport edges are inclusive, hence the added one.
  return v.right - v.left + 1;
}
int ViewportHeight() {
  const platform::ViewPort v = platform::GetViewPort();
  return v.bottom - v.top + 1;
}

// --- Texts ------------------------------------------------------------------------
void WriteTextAt(int column, int row, std::string_view text) {
  const int h = CellHeight();
  // At least one column, however narrow the viewport: 193 pixels give 24, and 5 pixels give 1.
  const int columns = ViewportWidth() / 8 > 0 ? ViewportWidth() / 8 : 1;
  // Runs of characters on one row go out in one call (the transcript then
  // holds words, not letters); the places are those of one call per character.
  std::string run;
  int run_column = column, run_row = row;
  auto flush = [&] {
    if (!run.empty()) platform::OutTextXY(8 * run_column, h * run_row + 2, run);
    run.clear();
  };
  for (char c : text) {
    if (c == '\r') {
      flush();
      column = 0;
      ++row;
      run_column = column;
      run_row = row;
      continue;
    }
    if (run.empty()) {
      run_column = column;
      run_row = row;
    }
    run += c;
    ++column;
    // A row filled to its last column moves on at once, so a carriage return straight after it
    // leaves an empty row.
    if (column >= columns) {
      flush();
      column = 0;
      ++row;
    }
  }
  flush();
}

namespace {

// Counts carriage returns only, so rows made by wrapping are not included; an empty text counts as
// one line.
int LineCount(std::string_view text) {
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\r'));
}

// Clears rows first..last of the hint panel and writes the text from row first.
void DrawHintRows(int first, int last, std::string_view text) {
  const int h = CellHeight();
  // Lets callers draw in the panel without losing their own viewport, colours or text style.
  const platform::ScopedDrawState before;
  SetHintViewPort();
  platform::SetFillStyle(platform::kSolidFill, Colours().Panel);
  platform::Bar(0, first * h, ViewportWidth() - 1, (last + 1) * h - 1);
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::SetColor(Colours().PanelText);
  WriteTextAt(0, first, text);
}

// The notice on the panel's last rows; false when it does not fit under
// `above` rows of hint.
bool DrawNotice(std::string_view notice, int above) {
  // In a panel of 9 rows a notice of two lines starts at row 7, so it fits under a hint of up to 7
  // lines and is refused under 8.
  const int rows = HintRows(), first = rows - LineCount(notice);
  if (first < above) return false;
  DrawHintRows(first, rows - 1, notice);
  return true;
}

}  // namespace

int HintRows() {
  const int h = CellHeight();
  // Integer division comes first: h = 14 gives 9 rows, while 10 to 13 give 5. Callers take 0 to
  // mean that there is no panel.
  return h < 10 ? 0 : h / 14 * 4 + 5;
}

void DrawHintText(std::string_view text) {
  if (HintRows() == 0) return;
  DrawHintRows(0, HintRows() - 1, text);
}

// Unlike DrawHintText, this leaves the viewport on the hint panel, so a caller that goes on
// drawing elsewhere must save and restore its own.
void ShowHint(std::string_view text) {
  if (HintRows() == 0) return;
  DrawHintText(text);
  if (!state.hint_notice.empty()) {
    DrawNotice(state.hint_notice, LineCount(text));
    // A notice is used up by one hint, even when it did not fit under it.
    state.hint_notice.clear();
  }
  SetHintViewPort();
}

// Shows the notice at once and also keeps it, because the next ShowHint clears the whole panel. A
// newer notice replaces one still waiting.
void PostHintNotice(std::string_view text) {
  if (HintRows() == 0 || text.empty()) return;
  state.hint_notice = std::string(text);
  DrawNotice(text, 0);
}

void ShowTextWindow(int x1, int y1, int x2, int y2, std::string_view title,
                    const std::vector<std::string>& lines, const Method* method) {
  const platform::ScopedDrawState saved;
  // One text line taller with a method, to hold the key line written under the results.
  OpenWindow(x1, y1, x2, method ? y2 + CellHeight() : y2, Colours().ResultWindow, title);
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::SetColor(Colours().WindowText);
  int row = 1;
  for (const std::string& line : lines) WriteTextAt(1, row++, line);
  if (method) WriteTextAt(1, row, MethodKeyLine());
  WaitResultKey(method);
  CloseWindow();
}

uint16_t WaitEnterOrEsc() {
  // ShowHint moves the viewport to the panel; this brings the caller's back.
  const platform::ScopedDrawState before;
  ShowHint(Msg(MsgId::kPressEnterOrEsc));
  MouseShow();
  int x = 0, y = 0;
  const uint16_t word = ReadKeyOrClick(x, y);
  MouseHide();
  return word;
}

void MessageBox(std::string_view line1, std::string_view line2, const Method* method) {
  const platform::ScopedDrawState before;
  const int h = CellHeight();
  // The width follows line1 alone, 20 characters giving x from 160 to 336, so line2 should not be
  // longer.
  OpenWindow(160, 12 * h, 160 + 8 * static_cast<int>(line1.size()) + 16, 17 * h,
             Colours().MessageBack, Msg(MsgId::kAttention));
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kCenterText, platform::kTopText);
  platform::SetColor(15);
  const int centre = ViewportWidth() / 2;
  platform::OutTextXY(centre, h, line1);
  platform::OutTextXY(centre, 2 * h, line2);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  WaitResultKey(method);
  CloseWindow();
}

// --- Menus ------------------------------------------------------------------------
void OpenMenuWindow(int x, int y, int width, int last_index, const MenuItem* items) {
  const int h = CellHeight();
  OpenWindow(x, y, x + width + 9, y + (last_index + 1) * h + 2, Colours().Panel, "");
  // Declared after OpenWindow so that the viewport it keeps is the menu's inside, where the
  // selection then runs.
  const platform::ScopedDrawState before;
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  for (int i = 0; i <= last_index; ++i) {
    const bool available = items[i].available == nullptr || items[i].available();
    platform::SetColor(available ? Colours().PanelText : Colours().DisabledText);
    platform::OutTextXY(5, h * i + 1, items[i].text);
  }
}

uint8_t PopupMenu(int x, int y, int width, int last_index, const MenuItem* items, int& choice) {
  ScopedInputSettings outer_settings;
  SetMouseZoneMode(kZoneModeMenu);
  // The incoming choice is the row first selected, so it should lie within 0 to last_index.
  GridCursor cursor{0, choice};
  OpenMenuWindow(x, y, width, last_index, items);
  static const ByteSet kExitCharacters = MakeByteSet({kCharEnter, kCharEsc, kZoneMenu});
  static const ByteSet kNoScans;
  int mx = 0, my = 0;
  uint8_t character = 0, scan = 0;
  SelectInGrid(width + 7, 0, last_index, kExitCharacters, kNoScans, cursor, mx, my, character, scan,
               false);
  CloseWindow();
  CloseWindow();
  RestoreBarCellHighlight();
  // Set on Esc too, so the caller must look at the returned character before acting on the choice.
  choice = cursor.row;
  return character;
}

void SetBarCellRestorer(void (*restore)()) {
  state.restore_bar_cell = restore;
}
void RestoreBarCellHighlight() {
  if (state.restore_bar_cell) state.restore_bar_cell();
}

// --- Number prompts ------------------------------------------------------------------
void InputNumber(std::string_view label, Real& value, bool& ok) {
  formula::FormulaCode f;
  if (formula::IsDefined(value)) formula::SetFormulaText(f, formula::FormatNumber(value));
  uint8_t key = 0;
  EditFormula(label, f, true, key, ok);
  if (!ok) return;
  value = formula::EvaluateFormula(0, 0, f);
}

// Asks for the numbers one after another in a single window. Each is stored as soon as it is
// entered, so when a later prompt is cancelled the earlier ones keep their new values despite the
// false result.
bool AskNumbers(std::string_view title, std::initializer_list<std::pair<MsgId, Real*>> prompts) {
  OpenFormulaWindow(' ', title);
  bool ok = true;
  for (const auto& [label, value] : prompts) {
    InputNumber(Msg(label), *value, ok);
    if (!ok) break;
  }
  CloseWindow();
  return ok;
}

void PromptNumber(std::string_view label, std::string_view title, Real& value, Real low,
                  Real high) {
  CloseWindow();
  // Edited as a copy, so neither a cancelled entry nor one out of range reaches the caller's
  // value.
  Real v = value;
  bool ok = false;
  OpenFormulaWindow(' ', title);
  InputNumber(label, v, ok);
  CloseWindow();
  if (!ok) return;
  // Both limits are themselves allowed.
  if (v < low || v > high) {
    MessageBox(Msg(MsgId::kInvalidValue), "");
    return;
  }
  value = v;
}

Real MinOf(Real a, Real b) {
  return a < b ? a : b;
}
Real MaxOf(Real a, Real b) {
  return a > b ? a : b;
}

}  // namespace ui
