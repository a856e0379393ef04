// The editing rules of the text editor over a list of data lines: at most
// 1000 lines of exactly 26 characters, nine of them visible from `top`. Pure:
// nothing here draws; the editor window redraws what the damage record says
// has changed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

constexpr int kLineWidth = 26;   // characters of a line
constexpr int kMaxLines = 1000;  // lines of a list
constexpr int kVisibleRows = 9;  // rows of the editor window
constexpr int kLastTop = 991;    // the last visible line is at most the 1000th
constexpr uint8_t kFirstTyped = 32, kLastTyped = 101;  // blank to lowercase e

// The caller's lines, in order. The editor keeps every line padded with
// blanks to exactly kLineWidth characters and never lets the list run empty.
using LineList = std::vector<std::string>;

// A line of 26 blanks.
std::string BlankLine();
// The text cut or padded with blanks to 26 characters.
std::string PadLine(std::string_view text);

// The cursor over a list and every edit the editor's keys make. Each action
// ends by settling the cursor (Normalise), as the editor does after every key.
class TextLines {
 public:
  // Takes the list as it is: more than 1000 lines are cut to 1000, every line
  // is cut or padded to 26, and an empty list gets one blank line.
  explicit TextLines(LineList& lines);

  int col = 0;  // cursor column, 0..25
  int row = 0;  // cursor row in the window, 0..8
  int top = 0;  // index of the first visible line
  bool insert = true;

  int Current() const { return top + row; }  // index of the cursor's line
  int LineNumber() const { return top + row + 1; }
  int Count() const { return static_cast<int>(lines_.size()); }
  const LineList& Lines() const { return lines_; }

  // --- The keys ----------------------------------------------------------------
  // A character 32..101: inserted (the line's last character is lost) or put
  // over the one under the cursor; the cursor moves right, past column 26 to
  // the start of the next line (in insert mode a blank line is appended when
  // the current one is the last). Other characters are ignored. False, and
  // nothing changed, when the blank line would be the 1001st.
  bool Type(uint8_t c);
  // Insert mode: the text from the cursor on moves to a new line below. Both
  // modes: the cursor goes to the start of the next line. False, and nothing
  // changed, when the new line would be the 1001st.
  bool Enter();
  void Backspace();          // deletes left of the cursor
  void DeleteCurrentLine();  // Ctrl-Y
  // Joins the next line at the cursor when only blanks follow it (the joined
  // text is cut at 26), otherwise deletes the character under the cursor.
  void Delete();
  void Home();
  void End();
  void ToggleInsert();
  void GoFirst();  // Ctrl-PgUp: the first line at the top
  void GoLast();   // Ctrl-PgDn: the last line in view, the cursor on it
  // The cursor as the selection loop left it (arrows, page keys, a click);
  // it may lie one step outside the window and is settled from there.
  void MoveTo(int column, int window_row);

  // --- The steps under the keys ----------------------------------------------------
  // New line i (1 <= i <= Count()) holding line i-1 after column `at`; line i-1
  // keeps its first `at` characters. Nothing when the list is full.
  void SplitLine(int i, int at);
  // Removes line i; an emptied list gets one blank line.
  void DeleteLine(int i);
  void ScrollUp(int k);
  void ScrollDown(int k);
  // The cursor back into the window and the list, scrolling where it left it.
  void Normalise();

  // --- Damage ------------------------------------------------------------------------
  // The column from which window row r must be redrawn (kLineWidth: nothing).
  int DirtyFrom(int r) const { return dirty_[static_cast<size_t>(r)]; }
  void ClearDamage() { dirty_.fill(kLineWidth); }

 private:
  void MarkLine(int r, int from);
  void MarkRowsFrom(int r);
  LineList& lines_;
  std::array<int, kVisibleRows> dirty_{};  // everything to draw at first
};

}  // namespace ui
