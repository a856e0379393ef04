// The text editor's editing rules, without the screen: one table row per
// case, each a list of lines, a cursor, the keys and what must come out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/text_lines.h"

namespace {

using ui::LineList;
using ui::PadLine;
using ui::TextLines;

LineList Lines(std::initializer_list<const char*> texts) {
  LineList l;
  for (const char* t : texts) l.push_back(PadLine(t));
  return l;
}

LineList Numbered(int n) {
  LineList l;
  for (int i = 1; i <= n; ++i) l.push_back(PadLine(std::to_string(i)));
  return l;
}

// Keys: "t:TEXT" types, "enter", "bs", "ctrl-y", "del", "home", "end", "ins",
// "first", "last", and "m:DC,DR" moves the cursor by DC columns and DR rows
// as the selection loop does for the arrows and the page keys.
void Press(TextLines& t, const std::string& key) {
  if (key.rfind("t:", 0) == 0) {
    // The unsigned char keeps a byte such as \xA0 at 160; as a signed char it would be negative.
    for (unsigned char c : key.substr(2)) t.Type(c);
  } else if (key.rfind("m:", 0) == 0) {
    const size_t comma = key.find(',');
    // MoveTo takes a target, not a step, and the target may lie outside the window: "m:-1,0" from
    // column 0 asks for column -1, and TextLines settles where that leads.
    t.MoveTo(t.col + std::stoi(key.substr(2, comma - 2)), t.row + std::stoi(key.substr(comma + 1)));
  } else if (key == "enter") {
    t.Enter();
  } else if (key == "bs") {
    t.Backspace();
  } else if (key == "ctrl-y") {
    t.DeleteCurrentLine();
  } else if (key == "del") {
    t.Delete();
  } else if (key == "home") {
    t.Home();
  } else if (key == "end") {
    t.End();
  } else if (key == "ins") {
    t.ToggleInsert();
  } else if (key == "first") {
    t.GoFirst();
  } else if (key == "last") {
    t.GoLast();
  } else {
    // A misspelt key in the table fails the case instead of passing as a key that does nothing.
    ADD_FAILURE() << "unknown key " << key;
  }
}

// All three count from 0 and row is relative to top: the line under the cursor is lines[top +
// row], so top 1 and row 8 is line number 10.
struct Cursor {
  int col, row, top;
};

TEST(TextLines, Keys) {
  // A line filled to all 26 columns. Del after "abc" pulls it up: 23 of its characters fit and the
  // remaining three are lost.
  const std::string full(26, 'x');
  struct Case {
    const char* name;
    LineList lines;
    Cursor start;
    std::vector<std::string> keys;
    LineList want;
    Cursor end;
  } cases[] = {
      {"lowercase e is typed, f is not",
       Lines({""}),
       {0, 0, 0},
       {"t:1e5f"},
       Lines({"1e5"}),
       {3, 0, 0}},
      {"Cyrillic and control characters are ignored",
       Lines({""}),
       {0, 0, 0},
       {"t:\xA0\x7F\x01z"},
       Lines({""}),
       {0, 0, 0}},
      {"insert pushes the line's last character out",
       Lines({"abcdefghijklmnopqrstuvwxyz"}),
       {0, 0, 0},
       {"t:1"},
       Lines({"1abcdefghijklmnopqrstuvwxy"}),
       {1, 0, 0}},
      {"overwrite replaces", Lines({"abc"}), {1, 0, 0}, {"ins", "t:X"}, Lines({"aXc"}), {2, 0, 0}},
      {"typing in column 26 of the last line appends a line",
       Lines({"abc"}),
       {25, 0, 0},
       {"t:Z"},
       Lines({"abc                      Z", ""}),
       {0, 1, 0}},
      {"typing in column 26 of an inner line goes to the next",
       Lines({"a", "b"}),
       {25, 0, 0},
       {"t:Z"},
       Lines({"a                        Z", "b"}),
       {0, 1, 0}},
      {"overwrite in column 26 of the last line adds nothing",
       Lines({"abc"}),
       {25, 0, 0},
       {"ins", "t:Z"},
       Lines({"abc                      Z"}),
       {0, 0, 0}},
      {"Enter splits at the cursor",
       Lines({"abcdef", "g"}),
       {3, 0, 0},
       {"enter"},
       Lines({"abc", "def", "g"}),
       {0, 1, 0}},
      {"Enter in overwrite mode only moves down",
       Lines({"abcdef", "g"}),
       {3, 0, 0},
       {"ins", "enter"},
       Lines({"abcdef", "g"}),
       {0, 1, 0}},
      {"Enter on the last line in overwrite mode stays there",
       Lines({"abc"}),
       {2, 0, 0},
       {"ins", "enter"},
       Lines({"abc"}),
       {0, 0, 0}},
      {"Backspace deletes left of the cursor",
       Lines({"abc"}),
       {2, 0, 0},
       {"bs"},
       Lines({"ac"}),
       {1, 0, 0}},
      {"Backspace in column 1 does nothing",
       Lines({"a", "b"}),
       {0, 1, 0},
       {"bs"},
       Lines({"a", "b"}),
       {0, 1, 0}},
      {"Ctrl-Y on the only line leaves one blank line",
       Lines({"abc"}),
       {2, 0, 0},
       {"ctrl-y"},
       Lines({""}),
       {2, 0, 0}},
      {"Ctrl-Y on the last line moves up",
       Lines({"a", "b", "c"}),
       {0, 2, 0},
       {"ctrl-y"},
       Lines({"a", "b"}),
       {0, 1, 0}},
      {"Del joins the next line when only blanks follow, cut at 26",
       Lines({"abc", full.c_str()}),
       {3, 0, 0},
       {"del"},
       Lines({"abcxxxxxxxxxxxxxxxxxxxxxxx"}),
       {3, 0, 0}},
      {"Del deletes under the cursor otherwise",
       Lines({"abc", "d"}),
       {1, 0, 0},
       {"del"},
       Lines({"ac", "d"}),
       {1, 0, 0}},
      {"Del at the end of the last line does nothing",
       Lines({"abc"}),
       {3, 0, 0},
       {"del"},
       Lines({"abc"}),
       {3, 0, 0}},
      {"Home and End",
       Lines({"abc"}),
       {2, 0, 0},
       {"ins", "end", "t:Q", "home", "t:P"},
       Lines({"Pbc                      Q"}),
       {1, 0, 0}},
      {"Left in column 1 goes to column 26 of the line above",
       Lines({"a", "b"}),
       {0, 1, 0},
       {"m:-1,0"},
       Lines({"a", "b"}),
       {25, 0, 0}},
      {"Left in column 1 of the first line goes to column 26 of it",
       Lines({"a", "b"}),
       {0, 0, 0},
       {"m:-1,0"},
       Lines({"a", "b"}),
       {25, 0, 0}},
      {"Right in column 26 goes to the next line",
       Lines({"a", "b"}),
       {25, 0, 0},
       {"m:1,0"},
       Lines({"a", "b"}),
       {0, 1, 0}},
      {"Down on the last line stays on it",
       Lines({"a", "b", "c"}),
       {4, 2, 0},
       {"m:0,1"},
       Lines({"a", "b", "c"}),
       {4, 2, 0}},
      {"PgDn in a short list goes to its last line",
       Numbered(5),
       {0, 0, 0},
       {"m:0,8"},
       Numbered(5),
       {0, 4, 0}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // TextLines edits the list it is given rather than a copy, so the result is read from lines.
    LineList lines = c.lines;
    TextLines t(lines);
    // The start is written straight into the fields, without going through MoveTo; a table row
    // must therefore name a position that exists in its list.
    t.col = c.start.col;
    t.row = c.start.row;
    t.top = c.start.top;
    for (const std::string& k : c.keys) Press(t, k);
    EXPECT_EQ(lines, c.want);
    EXPECT_EQ(t.col, c.end.col);
    EXPECT_EQ(t.row, c.end.row);
    EXPECT_EQ(t.top, c.end.top);
  }
}

// The constructor brings the caller's list into shape: at least one line, at most 1000, with long
// lines cut to 26 characters and short ones padded to that width.
TEST(TextLines, TheListIsTakenAsItComes) {
  LineList empty;
  TextLines t(empty);
  EXPECT_EQ(empty, Lines({""}));

  LineList big(1005, "1");
  big[0] = std::string(40, 'a');
  TextLines u(big);
  // An ASSERT, because big[999] below would be read out of range if the list were shorter.
  ASSERT_EQ(big.size(), 1000u);
  EXPECT_EQ(big[0], std::string(26, 'a'));
  EXPECT_EQ(big[999], PadLine("1"));
}

// Nine of the 20 lines are visible, so top runs from 0 to 20 - 9 = 11. A target row outside 0 to 8
// moves top by the excess, as far as these limits allow, and leaves the cursor on the edge row.
TEST(TextLines, Scrolling) {
  LineList lines = Numbered(20);
  TextLines t(lines);
  t.MoveTo(0, 9);  // Down on the ninth row
  EXPECT_EQ(t.top, 1);
  EXPECT_EQ(t.row, 8);
  EXPECT_EQ(t.LineNumber(), 10);
  t.MoveTo(0, t.row + 8);  // PgDn
  EXPECT_EQ(t.top, 9);
  EXPECT_EQ(t.LineNumber(), 18);
  t.MoveTo(0, t.row + 8);  // no further than the last line
  // A full page would make top 17, past the limit of 11. The step is cut short, and a repeat
  // changes nothing.
  EXPECT_EQ(t.top, 11);
  EXPECT_EQ(t.LineNumber(), 20);
  t.MoveTo(0, t.row + 8);
  EXPECT_EQ(t.top, 11);
  EXPECT_EQ(t.LineNumber(), 20);
  t.MoveTo(0, -1);  // Up on the first row
  EXPECT_EQ(t.top, 10);
  EXPECT_EQ(t.row, 0);
  t.MoveTo(0, t.row - 8);  // PgUp past the start
  EXPECT_EQ(t.top, 2);
  t.MoveTo(0, t.row - 8);
  EXPECT_EQ(t.top, 0);
  EXPECT_EQ(t.row, 0);

  t.GoLast();
  EXPECT_EQ(t.top, 11);
  EXPECT_EQ(t.row, 8);
  t.GoFirst();
  EXPECT_EQ(t.top, 0);
  EXPECT_EQ(t.row, 0);
  LineList few = Numbered(4);
  TextLines f(few);
  f.GoLast();  // the last line already in view: no scrolling
  EXPECT_EQ(f.top, 0);
  EXPECT_EQ(f.row, 3);
}

TEST(TextLines, AFullListTakesNoMoreLines) {
  LineList lines = Numbered(1000);
  TextLines t(lines);
  t.GoLast();
  EXPECT_EQ(t.top, 991);  // the last visible line is the 1000th
  EXPECT_EQ(t.LineNumber(), 1000);
  // Enter in insert mode and a character in the last column of the last
  // line would need a 1001st line: refused, nothing changed, the cursor kept.
  t.col = 4;
  EXPECT_FALSE(t.Enter());
  EXPECT_EQ(t.col, 4);
  t.col = 25;
  EXPECT_FALSE(t.Type('7'));
  EXPECT_EQ(lines.size(), 1000u);
  EXPECT_EQ(lines[999], PadLine("1000"));
  EXPECT_EQ(lines[998], PadLine("999"));
  EXPECT_EQ(t.LineNumber(), 1000);
  EXPECT_EQ(t.col, 25);
  // Keys that make no line still work: a character before the last column,
  // Enter in overwrite mode (to the next line, here the same one), and the
  // last column of a line that is not the last.
  t.col = 5;
  EXPECT_TRUE(t.Type('7'));
  EXPECT_EQ(lines[999], PadLine("1000 7"));
  t.ToggleInsert();
  EXPECT_TRUE(t.Enter());
  EXPECT_EQ(t.LineNumber(), 1000);
  t.ToggleInsert();
  t.MoveTo(25, t.row - 1);
  EXPECT_TRUE(t.Type('8'));
  EXPECT_EQ(lines[998], PadLine("999                      8"));
  EXPECT_EQ(t.LineNumber(), 1000);
  EXPECT_EQ(lines.size(), 1000u);
  t.MoveTo(0, t.row + 8);
  EXPECT_EQ(t.top, 991);
  // Deleting a line makes room again.
  t.DeleteCurrentLine();
  EXPECT_EQ(lines.size(), 999u);
  t.Enter();
  EXPECT_EQ(lines.size(), 1000u);
}

TEST(TextLines, DamageNamesWhatToRedraw) {
  LineList lines = Numbered(20);
  TextLines t(lines);
  // DirtyFrom gives the first column of a visible row to redraw: 0 means the whole row;
  // kLineWidth, one past the last column, means none of it.
  for (int r = 0; r < ui::kVisibleRows; ++r) EXPECT_EQ(t.DirtyFrom(r), 0);  // all at first
  t.ClearDamage();
  t.MoveTo(4, 2);
  t.Type('a');
  EXPECT_EQ(t.DirtyFrom(2), 4);  // the line from the cursor
  EXPECT_EQ(t.DirtyFrom(1), ui::kLineWidth);
  EXPECT_EQ(t.DirtyFrom(3), ui::kLineWidth);
  t.ClearDamage();
  t.Enter();
  EXPECT_EQ(t.DirtyFrom(1), ui::kLineWidth);
  EXPECT_EQ(t.DirtyFrom(2), 0);  // the split line and all below it
  // Row 8 is the last visible row; the lines below the split each move down by one, so the damage
  // reaches it as well.
  EXPECT_EQ(t.DirtyFrom(8), 0);
  t.ClearDamage();
  // Row 9 lies one past the window, so top becomes 1 and each row shows a different line.
  t.MoveTo(0, 9);
  EXPECT_EQ(t.DirtyFrom(0), 0);  // scrolled: everything
}

}  // namespace
