/*
 * Applies the editor's keys to the caller's own list and keeps the cursor, the scroll position and
 * the damage record in step with it. A key method changes the text, marks the rows that differ and
 * moves the cursor, perhaps one step too far; Normalise then brings it back, scrolling if needed.
 * The methods index lines_ by Current() without a check, so that settling must come last in each
 * of them.
 */
#include "ui/text_lines.h"

#include <algorithm>

namespace ui {

std::string BlankLine() {
  return std::string(kLineWidth, ' ');
}

std::string PadLine(std::string_view text) {
  std::string line(text.substr(0, kLineWidth));
  line.resize(kLineWidth, ' ');
  return line;
}

// Works on the caller's list by reference, so the list must outlive this object and is changed
// here already.
TextLines::TextLines(LineList& lines) : lines_(lines) {
  if (lines_.size() > static_cast<size_t>(kMaxLines)) lines_.resize(kMaxLines);
  for (std::string& line : lines_)
    if (line.size() != static_cast<size_t>(kLineWidth)) line = PadLine(line);
  if (lines_.empty()) lines_.push_back(BlankLine());
}

void TextLines::MarkLine(int r, int from) {
  if (r < 0 || r >= kVisibleRows) return;
  int& d = dirty_[static_cast<size_t>(r)];
  // Keeps the leftmost column of several marks, since a row is redrawn from there to its end.
  d = std::min(d, std::max(0, from));
}

void TextLines::MarkRowsFrom(int r) {
  for (int i = std::max(0, r); i < kVisibleRows; ++i) dirty_[static_cast<size_t>(i)] = 0;
}

// --- The keys --------------------------------------------------------------------

bool TextLines::Type(uint8_t c) {
  if (c < kFirstTyped || c > kLastTyped) return true;
  // In the last column of the last line the cursor goes on to a new line: a
  // full list has none to give, and the character would then be followed by
  // the next ones typed over the start of this same line.
  if (insert && col == kLineWidth - 1 && Current() + 1 == Count() && Count() >= kMaxLines)
    return false;
  std::string& line = lines_[static_cast<size_t>(Current())];
  const size_t at = static_cast<size_t>(col);
  if (insert) {
    line.insert(at, 1, static_cast<char>(c));
    // Drops the character pushed out past the last column.
    line.resize(kLineWidth);
  } else {
    line[at] = static_cast<char>(c);
  }
  MarkLine(row, col);
  col += 1;
  if (col > kLineWidth - 1) {
    // Splitting at the full width moves nothing, so this appends a blank line. Overwrite mode
    // appends none, and on the last line Normalise returns the cursor to the start of that same
    // line.
    if (insert && Current() + 1 == Count()) SplitLine(Count(), kLineWidth);
    col = 0;
    row += 1;
  }
  Normalise();
  return true;
}

bool TextLines::Enter() {
  // A full list: the cursor would stay on this line, and what follows would
  // be typed into it.
  if (insert && Count() >= kMaxLines) return false;
  if (insert) SplitLine(Current() + 1, col);
  MarkRowsFrom(row);
  col = 0;
  row += 1;
  Normalise();
  return true;
}

void TextLines::Backspace() {
  if (col > 0) {
    std::string& line = lines_[static_cast<size_t>(Current())];
    line.erase(static_cast<size_t>(col - 1), 1);
    line.resize(kLineWidth, ' ');
    col -= 1;
    MarkLine(row, col);
  }
  Normalise();
}

void TextLines::DeleteCurrentLine() {
  DeleteLine(Current());
  MarkRowsFrom(row);
  // Deleting the last line leaves the cursor one past the end. From window row 0 this gives -1,
  // which Normalise turns into a scroll up by one.
  if (Current() >= Count()) row -= 1;
  Normalise();
}

void TextLines::Delete() {
  std::string& line = lines_[static_cast<size_t>(Current())];
  const size_t at = static_cast<size_t>(col);
  const bool rest_blank = line.find_first_not_of(' ', at) == std::string::npos;
  if (rest_blank && Current() + 1 < Count()) {
    // With the cursor at column 2 behind "AB" and "CD" on the next line, the result is "ABCD".
    line = PadLine(line.substr(0, at) + lines_[static_cast<size_t>(Current() + 1)]);
    DeleteLine(Current() + 1);
    MarkRowsFrom(row);
  } else {
    line.erase(at, 1);
    line.resize(kLineWidth, ' ');
    MarkLine(row, col);
  }
  Normalise();
}

void TextLines::Home() {
  col = 0;
  Normalise();
}

void TextLines::End() {
  col = kLineWidth - 1;
  Normalise();
}

void TextLines::ToggleInsert() {
  insert = !insert;
  Normalise();
}

void TextLines::GoFirst() {
  top = 0;
  row = 0;
  MarkRowsFrom(0);
  Normalise();
}

void TextLines::GoLast() {
  const int last = Count() - 1;
  // Scrolls only when the last line is below the window: 20 lines seen from the top give top 11
  // and row 8.
  if (last > top + kVisibleRows - 1) {
    top = last - (kVisibleRows - 1);
    MarkRowsFrom(0);
  }
  row = last - top;
  Normalise();
}

void TextLines::MoveTo(int column, int window_row) {
  col = column;
  row = window_row;
  Normalise();
}

// --- The steps under the keys ------------------------------------------------------

void TextLines::SplitLine(int i, int at) {
  if (Count() >= kMaxLines || i < 1 || i > Count()) return;
  std::string& before = lines_[static_cast<size_t>(i - 1)];
  const size_t cut = static_cast<size_t>(std::clamp(at, 0, kLineWidth));
  // Copied out before the next statement overwrites its source. "ABCD" split at 2 leaves "AB" here
  // and "CD" below. The insertion may move the strings, so `before` must not be used after it.
  std::string moved = PadLine(std::string_view(before).substr(cut));
  before = PadLine(std::string_view(before).substr(0, cut));
  lines_.insert(lines_.begin() + i, std::move(moved));
}

void TextLines::DeleteLine(int i) {
  if (i >= 0 && i < Count()) lines_.erase(lines_.begin() + i);
  if (lines_.empty()) lines_.push_back(BlankLine());
}

void TextLines::ScrollUp(int k) {
  const int before = top;
  top = std::max(0, top - k);
  if (top != before) MarkRowsFrom(0);
}

void TextLines::ScrollDown(int k) {
  const int before = top;
  // Stops once the last line is in view, so a list shorter than the window does not scroll.
  for (int i = 0; i < k && top + kVisibleRows < Count() && top < kLastTop; ++i) top += 1;
  if (top != before) MarkRowsFrom(0);
}

void TextLines::Normalise() {
  if (col < 0) {
    col = kLineWidth - 1;
    row -= 1;
  }
  if (col > kLineWidth - 1) {
    col = 0;
    row += 1;
  }
  if (row < 0) {
    ScrollUp(-row);
    row = 0;
  }
  // Limiting the row to the list comes before scrolling down; in the other order the cursor could
  // end up below the last line.
  if (top + row > Count() - 1) row = Count() - 1 - top;
  if (row > kVisibleRows - 1) {
    ScrollDown(row - (kVisibleRows - 1));
    row = kVisibleRows - 1;
  }
  // Only a list shortened under the window leaves the top past its end.
  if (row < 0) {
    top = std::max(0, Count() - 1);
    row = 0;
    MarkRowsFrom(0);
  }
}

}  // namespace ui
