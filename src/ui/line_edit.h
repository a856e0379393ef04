// The editing rules shared by the formula line editor and the file-name
// field: a text of at most 255 characters shown through a window of `width`
// characters, the caret at `offset` inside it. Pure: nothing here draws.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace ui {

struct LineEdit {
  std::string text;
  int width = 30;  // visible characters
  int first = 1;   // index (from 1) of the first visible character
  int offset = 0;  // caret within the visible part (from 0)
  size_t capacity = 255;

  int Position() const { return first + offset; }  // caret index in the text, from 1
  int Length() const { return static_cast<int>(text.size()); }

  // The scrolling rules, applied after every key.
  void Settle() {
    if (Position() > Length() + 1) offset -= 1;
    if (offset > width) {
      first += offset - width;
      offset = width;
    }
    if (offset < 0) {
      first -= 1;
      offset = 0;
    }
    if (first < 1) first = 1;
  }
  // Inserts s at the caret and moves the caret after it; a text that would
  // pass the capacity takes nothing.
  void Insert(std::string_view s) {
    if (s.empty() || text.size() + s.size() > capacity) return;
    const size_t at = std::min<size_t>(static_cast<size_t>(Position() - 1), text.size());
    text.insert(at, s);
    offset += static_cast<int>(s.size());
  }
  // Replaces the whole text by s, the caret after it.
  void Replace(std::string_view s) {
    text.assign(s.substr(0, capacity));
    first = 1;
    offset = Length();
  }
  void Backspace() {
    if (Position() <= 1 || Position() - 1 > Length()) return;
    text.erase(static_cast<size_t>(Position() - 2), 1);
    offset -= 1;
  }
  void Delete() {
    if (Position() <= Length()) text.erase(static_cast<size_t>(Position() - 1), 1);
  }
  void Left() { offset -= 1; }
  void Right() { offset += 1; }
  void Home() {
    first = 1;
    offset = 0;
  }
  void End() { offset = Length() + 1 - first; }
  // A click on the visible column `column`: not beyond one place after the text.
  void ClickAt(int column) { offset = std::max(0, std::min(column, Length() + 1 - first)); }
  // The visible characters.
  std::string_view Visible() const {
    if (first > Length()) return {};
    return std::string_view(text).substr(static_cast<size_t>(first - 1),
                                         static_cast<size_t>(width));
  }
};

}  // namespace ui
