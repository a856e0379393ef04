// Menu availability over the selection counters, the dynamic texts of the
// first menu, the key-to-code rules and the pure pieces of start-up.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "objects/default_formulas.h"
#include "objects/explicit_function.h"
#include "objects/scale.h"
#include "objects/selection.h"
#include "objects/slots.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "shell/commands.h"
#include "shell/main_screen.h"
#include "shell/menus.h"
#include "shell/program.h"
#include "shell/shell_state.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/screen_layout.h"
#include "ui/windows.h"

namespace {

using objects::SelectionState;
using objects::SlotSummary;

// A selection with the given objects in slots 1.., counters updated.
SelectionState With(std::initializer_list<SlotSummary> objects, int current = 1) {
  SelectionState s;
  int slot = 1;
  for (const SlotSummary& o : objects) s.slots[slot++] = o;
  s.CurrentSlot = current;
  objects::UpdateSelection(s);
  return s;
}
SlotSummary Obj(int kind, bool marked = false, bool plotted = false, bool closed = false) {
  return {true, kind, marked, plotted, closed};
}

TEST(Selection, CountsMarkedObjectsOrTheCurrentOneWhenNoneIsMarked) {
  SelectionState s = With({Obj(0, true), Obj(3), Obj(4, true), Obj(1, true)}, 2);
  EXPECT_EQ(s.MarkedCount, 3);
  EXPECT_EQ(s.MarkedList[1], 1);
  EXPECT_EQ(s.MarkedList[2], 3);
  EXPECT_EQ(s.MarkedList[3], 4);
  EXPECT_EQ(s.MarkedFunctionCount, 2);  // y(x) and the value table
  EXPECT_EQ(s.MarkedCurveCount, 3);     // y(x), value table, r(f)
  EXPECT_EQ(s.MarkedSampleCount, 0);
  EXPECT_EQ(s.FreeSlotCount, 1);

  // Nothing marked: the sample of the current slot counts alone.
  s = With({Obj(0), Obj(3)}, 2);
  EXPECT_EQ(s.MarkedCount, 1);
  EXPECT_EQ(s.MarkedList[1], 2);
  EXPECT_EQ(s.MarkedFunctionCount, 1);
  EXPECT_EQ(s.MarkedSampleCount, 1);
  EXPECT_EQ(s.MarkedCurveCount, 0);

  // Nothing marked and the current slot empty: nothing counts.
  s = With({Obj(0)}, 4);
  EXPECT_EQ(s.MarkedCount, 0);
  EXPECT_EQ(s.FreeSlotCount, 4);
}

struct AvailabilityCase {
  const char* what;
  SelectionState selection;
  std::vector<int> available;    // codes that must be available
  std::vector<int> unavailable;  // codes that must not be
};

TEST(Menus, AvailabilityFollowsTheSelection) {
  const AvailabilityCase cases[] = {
      {"empty slots",
       With({}),
       {150, 153, 154, 155, 157, 158, 161, 162, 163, 178, 186, 190, 191, 192, 193, 210, 211, 212},
       {151, 152, 156, 160, 170, 171, 172, 173, 174, 175, 176,
        177, 179, 180, 181, 184, 187, 200, 201, 202, 203}},
      {"all five slots full",
       With({Obj(0), Obj(0), Obj(0), Obj(0), Obj(6)}, 5),
       {151, 156, 160, 177},
       {150, 152, 158, 178, 179}},
      {"two marked explicit functions",
       With({Obj(0, true), Obj(0, true, true)}),
       {170, 171, 172, 173, 175, 180, 181, 182, 183, 184, 185},
       {174, 176, 200, 203}},
      {"explicit function and a value table",
       With({Obj(0, true), Obj(4, true)}),
       {171, 181},
       {170, 203}},
      {"plotted relation marked, current",
       With({Obj(5, true, true)}),
       {174, 176, 152},
       {172, 173, 175, 180}},
      {"relation marked but not plotted", With({Obj(5, true)}), {176}, {174}},
      {"closed polyline current",
       With({Obj(6, false, false, true)}),
       {177, 179, 187, 151},
       {152, 173, 171}},
      {"open polyline current", With({Obj(6)}), {177}, {187}},
      {"sample with an explicit function",
       With({Obj(3, true), Obj(0, true)}, 1),
       {200, 201, 202, 203},
       {170}},
      {"two samples", With({Obj(3, true), Obj(3, true)}, 2), {203, 181}, {170}},
      // The test takes a value table's polynomial as the density, as it takes a function.
      {"sample with a value table", With({Obj(4, true), Obj(3, true)}), {200, 203}, {201}},
      {"explicit function and a value table, no sample",
       With({Obj(0, true), Obj(4, true)}),
       {181},
       {203}},
      {"three marked functions",
       With({Obj(0, true), Obj(0, true), Obj(3, true)}),
       {171, 180},
       {170, 181, 203}},
  };
  for (const AvailabilityCase& c : cases) {
    for (int code : c.available)
      EXPECT_TRUE(shell::ItemAvailable(code, c.selection)) << c.what << " " << code;
    for (int code : c.unavailable)
      EXPECT_FALSE(shell::ItemAvailable(code, c.selection)) << c.what << " " << code;
  }
}

TEST(Menus, FirstMenuTextsFollowTheKindAndTheCurrentObject) {
  using M = ui::MsgId;
  struct Case {
    int current_kind;
    SelectionState selection;
    M row0, row1, row2;
  } cases[] = {
      {0, With({}), M::kMenuNewFunction, M::kMenuEditObject, M::kMenuEditParams},
      {3, With({Obj(3)}), M::kMenuNewSample, M::kMenuEditSample, M::kMenuEditGrouping},
      {6, With({Obj(6)}), M::kMenuNewPolyline, M::kMenuEditPolyline, M::kMenuEditParams},
      {5, With({Obj(4)}), M::kMenuNewFunction, M::kMenuEditFunction, M::kMenuEditDegree},
      {1, With({Obj(2)}), M::kMenuNewFunction, M::kMenuEditFunction, M::kMenuEditInterval},
      {0, With({Obj(2)}, 3), M::kMenuNewFunction, M::kMenuEditObject, M::kMenuEditParams},
  };
  for (Case& c : cases) {
    c.selection.CurrentKind = c.current_kind;
    shell::Menu menu;
    shell::UpdateMenuTexts(0, menu, c.selection);
    EXPECT_EQ(menu.items[0].text, ui::Msg(c.row0));
    EXPECT_EQ(menu.items[1].text, ui::Msg(c.row1));
    EXPECT_EQ(menu.items[2].text, ui::Msg(c.row2));
  }
}

TEST(Menus, TablesHoldTheItemsWidthsAndTheirOwnPredicates) {
  shell::InitShell();
  const shell::ShellState& s = shell::Shell();
  const int widths[7] = {152, 120, 184, 200, 144, 136, 152};
  const int lasts[7] = {8, 3, 9, 7, 3, 3, 2};
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(s.pulldowns[k].width, widths[k]);
    EXPECT_EQ(s.pulldowns[k].last, lasts[k]);
    for (int r = 0; r <= lasts[k]; ++r) {
      EXPECT_FALSE(s.pulldowns[k].items[r].text.empty());
      EXPECT_LE(s.pulldowns[k].items[r].text.size(), 30u);
    }
  }
  EXPECT_EQ(s.bar.items[0].text, ui::Msg(ui::MsgId::kMenuBarObject));
  EXPECT_EQ(s.pulldowns[6].items[2].text, ui::Msg(ui::MsgId::kMenuExit));
  // The item's own predicate asks the live selection: "Delete" needs an object.
  objects::InitSelection();
  EXPECT_FALSE(s.pulldowns[0].items[6].available());
  objects::Selection().slots[1] = Obj(0);
  objects::UpdateSelection();
  EXPECT_TRUE(s.pulldowns[0].items[6].available());
  objects::InitSelection();
}

// A shortcut (a key name or the sub-menu arrow at the end) stands at the same
// column in both editions, but for the one item too long for its pull-down; an item without one is
// padded to the Russian width at least, and may be longer where its text is.
TEST(Menus, ShortcutsStandAtTheSameColumnInBothEditions) {
  std::ifstream in(std::string(TALX1_SOURCE_DIR) + "/src/ui/messages_shell.def");
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  const std::regex entry(
      R"re(TALX1_MSG\((kMenu\w+),\s*"((?:[^"\\]|\\.)*)",\s*"((?:[^"\\]|\\.)*)"\))re");
  auto code_points = [](const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
  };
  int entries = 0;
  for (auto it = std::sregex_iterator(all.begin(), all.end(), entry); it != std::sregex_iterator();
       ++it) {
    const std::string name = (*it)[1];
    if (name.rfind("kMenuHint", 0) == 0) continue;  // hints are not menu items
    ++entries;
    const std::string ru = (*it)[2], uk = (*it)[3];
    static const std::regex shortcut(R"re((F\d+|Alt-\w|Ctrl-F1|►)$)re");
    // A sub-menu arrow may stand earlier where the text fills its pull-down
    // (whole items are checked against the widths by the scenario tests).
    if (name == "kMenuTransform") continue;
    if (std::regex_search(ru, shortcut))
      EXPECT_EQ(code_points(ru), code_points(uk)) << name;
    else
      EXPECT_GE(code_points(uk), code_points(ru)) << name;
    EXPECT_LE(code_points(uk), 30u) << name;
  }
  EXPECT_GT(entries, 60);
}

TEST(Commands, KeysBecomeCodes) {
  struct {
    int column, row;
    uint8_t character, scan;
    int code;
  } cases[] = {
      {0, 0, 0, 60, 60},    // F2: the scan code
      {0, 0, 0, 104, 104},  // Alt-F1
      {2, 3, 13, 28, 173},  // Enter on row 3 of menu 2
      {6, 2, 13, 28, 212},  // "Exit"
      {1, 0, 27, 1, 0},     // Esc
      {0, 0, 19, 0, 19},    // a zone code
      {0, 0, 'a', 30, 'a'},
  };
  for (const auto& c : cases)
    EXPECT_EQ(shell::KeyToCode(c.column, c.row, c.character, c.scan), c.code) << c.code;
}

TEST(Commands, ToolbarButtonsAndTheirCommands) {
  // Each button starts the command its key or item starts: F4, F8, Alt-U, F5,
  // F6, F7, "area by points", the calculator, help, and the about box.
  const int started_by[10] = {62, 66, 22, 63, 64, 65, 186, 211, 210, 213};
  for (int k = 0; k < 10; ++k) {
    const shell::CommandRow* row = shell::ToolbarCommand(k);
    ASSERT_NE(row, nullptr) << k;
    EXPECT_EQ(row, shell::FindCommand(started_by[k])) << k;
    EXPECT_EQ(row->button, k);
  }
  EXPECT_EQ(shell::ToolbarCommand(-1), nullptr);
  EXPECT_EQ(shell::ToolbarCommand(10), nullptr);
}

// Which button a click hits (what each button does is tested through the
// driver: the same as its key or menu item).
TEST(Commands, ToolbarButtonsUnderTheMouse) {
  // With CellHeight 14 the toolbar's inside starts at y = 28.
  const ui::ScreenLayout l = ui::ComputeLayout(639, 479, 14);
  EXPECT_EQ(l.ToolbarButtonAt(27), -1);
  EXPECT_EQ(l.ToolbarButtonAt(28), 0);
  EXPECT_EQ(l.ToolbarButtonAt(28 + 17), 0);
  EXPECT_EQ(l.ToolbarButtonAt(28 + 18), 1);
  EXPECT_EQ(l.ToolbarButtonAt(28 + 9 * 18 + 5), 9);
  EXPECT_EQ(l.ToolbarButtonAt(14 + 194), 9);  // the zone's last row
  EXPECT_EQ(ui::ComputeLayout(639, 199, 9).ToolbarButtonAt(23), 0);
}

// The table: every pull-down item has exactly one row, at the code of its
// place; no two rows answer to the same code, key or zone; and the menus, the
// dispatch and the bar's exit keys are those rows.
TEST(Commands, EveryMenuItemHasExactlyOneRowAndEveryCodeOneCommand) {
  shell::InitShell();
  const shell::ShellState& st = shell::Shell();
  std::map<int, int> rows_of_code;
  std::map<std::pair<int, int>, int> rows_of_item;
  std::map<int, int> rows_of_character;
  for (const shell::CommandRow& c : shell::CommandTable()) {
    std::set<int> answers = {c.code};
    if (c.key) answers.insert(c.key);
    if (c.zone) answers.insert(c.zone);
    for (int code : answers) ++rows_of_code[code];
    if (c.menu >= 0) {
      ++rows_of_item[{c.menu, c.row}];
      EXPECT_EQ(c.code, shell::ItemCode(c.menu, c.row)) << c.code;
      EXPECT_NE(c.text, ui::MsgId::kCount) << c.code;
    } else {
      EXPECT_EQ(c.row, -1) << c.code;
      EXPECT_EQ(c.text, ui::MsgId::kCount) << c.code;
    }
    EXPECT_EQ(shell::FindCommand(c.code), &c);
    if (c.key) {
      EXPECT_EQ(shell::FindCommand(c.key), &c);
      EXPECT_TRUE(shell::BarExitScans().test(c.key)) << int(c.key);
    }
    if (c.zone) {
      EXPECT_TRUE(shell::BarExitCharacters().test(c.zone)) << int(c.zone);
    }
    if (c.character) {
      ++rows_of_character[c.character];
      EXPECT_TRUE(shell::BarExitCharacters().test(c.character)) << int(c.character);
      EXPECT_EQ(shell::KeyToCode(0, 0, c.character, 0), c.code) << int(c.character);
    }
  }
  for (const auto& [code, n] : rows_of_code) EXPECT_EQ(n, 1) << "code " << code;
  for (const auto& [character, n] : rows_of_character) EXPECT_EQ(n, 1) << "character " << character;
  int items = 0;
  for (int k = 0; k < shell::kMenuCount; ++k) {
    const shell::Menu& m = st.pulldowns[static_cast<size_t>(k)];
    for (int r = 0; r <= m.last; ++r) {
      ++items;
      EXPECT_EQ((rows_of_item[{k, r}]), 1) << "menu " << k << " row " << r;
      const shell::CommandRow* c = shell::MenuCommand(k, r);
      ASSERT_NE(c, nullptr);
      if (k > 0 || r > 2) {  // rows 0..2 of the first menu follow the selection
        EXPECT_EQ(m.items[static_cast<size_t>(r)].text, ui::Msg(c->text));
      }
    }
  }
  EXPECT_EQ(items, 9 + 4 + 10 + 8 + 4 + 4 + 3);
  EXPECT_EQ(rows_of_item.size(), static_cast<size_t>(items));
  // The shortcuts of the bar: F2..F10, the Alt letters, Alt-F1..F5, Alt-1..5,
  // Alt-Backspace.
  EXPECT_EQ(shell::BarExitScans().count(), 9u + 10u + 5u + 5u + 1u);
  // Enter, the zones, and the characters of the picture's commands: the
  // wheel, + and - (either keyboard's), Backspace.
  EXPECT_EQ(shell::BarExitCharacters(),
            ui::MakeByteSet({13, 17, 18, 19, 20, 24, 25, 26, 29, ui::kCharWheel, '+', '-', 8}));
  // '-' is a character of its own, not the scan code of Alt-X that has its number.
  EXPECT_EQ(shell::KeyToCode(0, 0, '-', 0), shell::kCodeZoomOut);
  EXPECT_EQ(shell::KeyToCode(0, 0, 0, shell::kScanAltX), shell::kScanAltX);
}

// How each kind of start treats a pull-down still open: wrapped commands and
// the slot keys close it before their handler runs, direct ones leave it.
int g_windows_at_handler = -1;
void NoteWindows(int, int) {
  g_windows_at_handler = ui::WindowDepth();
}

TEST(Commands, WrappedAndCloseTopCommandsCloseThePullDownFirst) {
  ASSERT_TRUE(platform::InitGraph(platform::kDriverVGA, 2));
  // Every row of the table as its handler finds the screen: its own start,
  // a handler that only looks.
  int starts[3] = {0, 0, 0};
  for (const shell::CommandRow& row : shell::CommandTable()) {
    shell::InitShell();
    ui::InitWindows();
    ui::OpenWindow(10, 10, 100, 100, 7, "");
    shell::CommandRow looking = row;
    looking.run = looking.unavailable = NoteWindows;
    g_windows_at_handler = -1;
    shell::StartCommand(looking, 0, 0);
    EXPECT_EQ(g_windows_at_handler, row.start == shell::Start::kDirect ? 1 : 0) << row.code;
    ++starts[static_cast<int>(row.start)];
    ui::InitWindows();
  }
  EXPECT_GT(starts[static_cast<int>(shell::Start::kDirect)], 0);
  EXPECT_GT(starts[static_cast<int>(shell::Start::kWrapped)], 0);
  EXPECT_GT(starts[static_cast<int>(shell::Start::kCloseTop)], 0);
  // And through dispatch, with their real handlers.
  struct {
    int code;
    int windows_after;
  } cases[] = {
      {212, 1},  // "Exit": direct
      {121, 0},  // Alt-2: closes the top window
  };
  for (const auto& c : cases) {
    shell::InitShell();
    ui::InitWindows();
    ui::OpenWindow(10, 10, 100, 100, 7, "");
    shell::DispatchCommand(c.code, 0, 0);
    EXPECT_EQ(ui::WindowDepth(), c.windows_after) << c.code;
    ui::InitWindows();
  }
  platform::CloseGraph();
  shell::InitShell();
}

TEST(Commands, ExitAndAboutBoxAndCodesWithoutACommand) {
  shell::InitShell();
  shell::DispatchCommand(213, 20, 200);
  EXPECT_EQ(shell::Shell().about_box_calls, 1);
  EXPECT_FALSE(shell::Shell().exit);
  shell::DispatchCommand(0, 0, 0);  // Esc: nothing, not even counted
  EXPECT_EQ(shell::Shell().dispatch_count, 1);
  shell::DispatchCommand(999, 0, 0);  // no such command
  EXPECT_EQ(shell::FindCommand(999), nullptr);
  EXPECT_EQ(shell::Shell().last_command, 999);
  shell::DispatchCommand(212, 0, 0);
  EXPECT_TRUE(shell::Shell().exit);
}

// Keys and toolbar buttons are refused by the rule the menu item asks, of
// the selection the menus read, whatever the handler would make of it; a
// refused F5 does what its row says for that case (the picture is cleared).
TEST(Commands, KeysAndButtonsAskTheRuleTheMenuItemAsks) {
  formula::InitEvaluator();
  objects::InitSelection();
  objects::InitDefaultFormulas();
  shell::InitShell();
  formula::FormulaCode f, a, b;
  ASSERT_TRUE(formula::CompileText("X", f));
  formula::CompileText("-5", a);
  formula::CompileText("5", b);
  objects::PlaceObject(1, std::make_unique<objects::ExplicitFunction>(f, a, b, 11));
  objects::SlotObject(1)->Recompute();
  // The selection says slot 1 is empty (and nothing is marked).
  objects::Selection().slots[1] = SlotSummary{};
  objects::UpdateSelection();
  ASSERT_FALSE(shell::ItemAvailable(156, objects::Selection()));
  ASSERT_FALSE(shell::ItemAvailable(160, objects::Selection()));
  shell::DispatchCommand(platform::kScanF8, 0, 0);
  shell::DispatchCommand(shell::ToolbarCommand(1)->code, 0, 0);
  EXPECT_NE(objects::SlotObject(1), nullptr) << "deleted against the rule";
  objects::Scale().PictureShown = true;
  shell::DispatchCommand(shell::ToolbarCommand(3)->code, 0, 0);
  EXPECT_FALSE(objects::Scale().PictureShown) << "plotted against the rule";
  // Clearing the picture read the slots again: now F8 deletes.
  ASSERT_TRUE(shell::ItemAvailable(156, objects::Selection()));
  shell::DispatchCommand(platform::kScanF8, 0, 0);
  EXPECT_EQ(objects::SlotObject(1), nullptr);
  EXPECT_EQ(shell::Shell().dispatch_count, 4);
  objects::InitSelection();
  shell::InitShell();
}

TEST(Commands, KindKeysSetTheKindOfNewObjects) {
  objects::InitSelection();
  const struct {
    int code, kind;
  } keys[] = {{20, 2}, {25, 4}, {31, 3}, {33, 1}, {34, 5}, {48, 6}, {45, 0}};
  for (const auto& k : keys) {
    shell::DispatchCommand(k.code, 0, 0);
    EXPECT_EQ(objects::Selection().CurrentKind, k.kind) << k.code;
  }
  // A click on the kind selector picks the label cell under the mouse, at most 6.
  shell::DispatchCommand(29, 431 + 28 * 3 + 5, 0);
  EXPECT_EQ(objects::Selection().CurrentKind, 3);
  shell::DispatchCommand(29, 627, 0);
  EXPECT_EQ(objects::Selection().CurrentKind, 6);
  objects::InitSelection();
}

TEST(StartUp, CommandLineWordsChooseTheMode) {
  struct {
    std::vector<std::string> words;
    int16_t driver, mode;
  } cases[] = {
      {{}, 9, 2},
      {{"vga"}, 9, 2},
      {{"EGA"}, 3, 1},
      {{"EGA", "CGA"}, 1, 4},
      {{"Herc"}, 7, 0},
      {{"CGA", "nonsense", "-x"}, 1, 4},
      {{"EGAX", "ega2", ""}, 9, 2},
  };
  for (const auto& c : cases) {
    int16_t driver = 9, mode = 2;  // as detected
    shell::ChooseGraphicsMode(c.words, driver, mode);
    EXPECT_EQ(driver, c.driver);
    EXPECT_EQ(mode, c.mode);
  }
}

TEST(MainScreen, PullDownsStayOnTheScreen) {
  EXPECT_EQ(shell::PullDownX(0, 152, 639), 12);
  EXPECT_EQ(shell::PullDownX(6, 152, 639), 408);  // right-aligned with its bar cell
  EXPECT_EQ(shell::PullDownX(6, 152, 719), 492);
  EXPECT_EQ(shell::PullDownX(5, 136, 639), 412);
}

TEST(MainScreen, ToolbarIconsAre24By16) {
  for (int k = 0; k < 10; ++k) {
    const char* const* icon = shell::ToolbarIcon(k);
    ASSERT_NE(icon, nullptr);
    int set = 0;
    for (int r = 0; r < 16; ++r) {
      ASSERT_EQ(std::string(icon[r]).size(), 24u) << k << " row " << r;
      for (int c = 0; c < 24; ++c) set += icon[r][c] == '#';
    }
    EXPECT_GT(set, 20) << k;
  }
  EXPECT_EQ(shell::ToolbarIcon(10), nullptr);
}

}  // namespace
