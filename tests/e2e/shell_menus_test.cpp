// The menu bar and the pull-downs through the real program: texts, moving
// between menus, unavailable items, cursors kept between openings, shortcuts
// inside a menu, clicks on the bar and the toolbar, and the two ways out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "e2e_util.h"
#include "shell/commands.h"
#include "shell/shell_state.h"
#include "ui/messages.h"
#include "ui/screen_layout.h"

namespace {

using M = ui::MsgId;

using e2e::Options;

constexpr int kH = 14;  // CellHeight on the VGA screen

// An integer field of the state dump's "shell" section.
int ShellInt(const std::string& state, const std::string& key) {
  const size_t section = state.find("\"shell\":{");
  if (section == std::string::npos) return -9999;
  const size_t at = state.find("\"" + key + "\":", section);
  if (at == std::string::npos) return -9999;
  return std::stoi(state.substr(at + key.size() + 3));
}

// Cursor k of the state dump's menu cursors, as "[column,row]".
std::string Cursor(const std::string& state, int k) {
  const size_t at = state.find("\"menu_cursors\":[", state.find("\"shell\":{"));
  if (at == std::string::npos) return "";
  size_t p = at + 16;
  for (int i = 0; i < k; ++i) p = state.find(']', p) + 2;
  return state.substr(p, state.find(']', p) - p + 1);
}

class Menus : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = e2e::WithEmptyDesktop(e2e::FreshDir("menus"));
    ASSERT_TRUE(d.Start(Options({"VGA"}, dir_)));
  }
  void TearDown() override { d.Stop(); }

  int Shell(const std::string& key) { return ShellInt(d.State(), key); }

  // Texts drawn by the key (UTF-8), with their colours.
  std::vector<platform::DrawnText> TextsOf(const std::string& key) {
    const size_t mark = d.Mark();
    EXPECT_TRUE(d.Key(key)) << key;
    return d.TextsSince(mark);
  }
  static const platform::DrawnText* Find(const std::vector<platform::DrawnText>& texts, M id) {
    for (const platform::DrawnText& t : texts)
      if (t.text == ui::MsgUtf8(id)) return &t;
    return nullptr;
  }

  std::string dir_;
  driver::Driver d;
};

TEST_F(Menus, EveryPullDownOpensWithItsTexts) {
  const std::vector<std::vector<M>> menus = {
      {M::kMenuNewFunction, M::kMenuEditObject, M::kMenuEditParams, M::kMenuLoad, M::kMenuSave,
       M::kMenuSaveAs, M::kMenuDelete, M::kMenuChoose, M::kMenuCircle},
      {M::kMenuPlot, M::kMenuZoom, M::kMenuClear, M::kMenuCoordinates},
      {M::kMenuArithmetic, M::kMenuInequality, M::kMenuTangent, M::kMenuArcLength,
       M::kMenuRelationSystem, M::kMenuFunctionSystem, M::kMenuRelationValue,
       M::kMenuPolylineLength, M::kMenuDistance, M::kMenuTransform},
      {M::kMenuIntegral, M::kMenuArea, M::kMenuV2Ox, M::kMenuV2Oy, M::kMenuVolumeOx,
       M::kMenuVolumeOy, M::kMenuAreaByPoints, M::kMenuPolygonArea},
      {M::kMenuSetKind, M::kMenuSetScale, M::kMenuPlotPoints, M::kMenuCoordType},
      {M::kMenuChartType, M::kMenuFrequencyTable, M::kMenuStatInfo, M::kMenuPearson},
      {M::kMenuHelp, M::kMenuCalculator, M::kMenuExit},
  };
  for (int k = 0; k < 7; ++k) {
    const auto texts = TextsOf(k == 0 ? "Enter" : "Right");
    EXPECT_EQ(Shell("open_menu"), k + 1);
    for (size_t r = 0; r < menus[k].size(); ++r)
      EXPECT_NE(Find(texts, menus[k][r]), nullptr) << "menu " << k << " row " << r;
  }
  // With empty slots, "new object" can be chosen and "edit object" cannot.
  const auto first = TextsOf("Right");  // past the last menu: the first again
  ASSERT_NE(Find(first, M::kMenuNewFunction), nullptr);
  ASSERT_NE(Find(first, M::kMenuEditObject), nullptr);
  EXPECT_EQ(Find(first, M::kMenuNewFunction)->color, 0);
  EXPECT_EQ(Find(first, M::kMenuEditObject)->color, 12);
}

// A pull-down shows width / 8 characters of an item: every item of this
// edition, the changing texts of the first menu and the settings pop-ups
// included, fits whole (a text that would not loses blanks in the catalogue,
// never letters or the sub-menu arrow).
TEST_F(Menus, EveryItemShowsWholeInItsPullDown) {
  std::vector<std::pair<std::string_view, int>> items;
  const shell::ShellState& s = shell::Shell();
  for (const shell::Menu& m : s.pulldowns)
    for (int r = 0; r <= m.last; ++r)
      items.emplace_back(m.items[static_cast<size_t>(r)].text, m.width);
  for (M id : {M::kMenuNewSample, M::kMenuNewPolyline, M::kMenuNewFunction, M::kMenuEditSample,
               M::kMenuEditGrouping, M::kMenuEditPolyline, M::kMenuEditFunction, M::kMenuEditDegree,
               M::kMenuEditInterval})
    items.emplace_back(ui::Msg(id), s.pulldowns[0].width);
  for (M id : {M::kMenuKindExplicit, M::kMenuKindPolar, M::kMenuKindParametric, M::kMenuKindSample,
               M::kMenuKindTable, M::kMenuKindRelation, M::kMenuKindPolyline})
    items.emplace_back(ui::Msg(id), 184);
  for (M id : {M::kMenuScaleUser, M::kMenuScaleAuto}) items.emplace_back(ui::Msg(id), 176);
  for (M id : {M::kMenuCoordCartesian, M::kMenuCoordPolar}) items.emplace_back(ui::Msg(id), 144);
  ASSERT_EQ(items.size(), 42u + 9u + 7u + 2u + 2u);
  for (const auto& [text, width] : items) {
    EXPECT_LE(static_cast<int>(text.size()), width / 8) << "\"" << text << "\" in " << width;
  }
  // The two texts that were too wide keep their arrow.
  EXPECT_EQ(ui::MsgUtf8(M::kMenuTransform).substr(ui::MsgUtf8(M::kMenuTransform).size() - 3), "►");
}

TEST_F(Menus, LeftAndRightWrapAroundTheBar) {
  d.Key("Left");  // the bar moves to its last menu
  d.Key("Enter");
  EXPECT_EQ(Shell("open_menu"), 7);
  d.Key("Right");  // past the last: the first
  EXPECT_EQ(Shell("open_menu"), 1);
  EXPECT_EQ(Cursor(d.State(), 0), "[0,0]");
  d.Key("Left");  // before the first: the last
  EXPECT_EQ(Shell("open_menu"), 7);
  EXPECT_EQ(Cursor(d.State(), 0), "[6,0]");
  d.Key("Esc");
  EXPECT_EQ(Shell("open_menu"), 0);
  EXPECT_EQ(Shell("dispatch_count"), 0);
}

TEST_F(Menus, UnavailableItemDoesNothingAndTheMenuStays) {
  d.Key("Enter");
  d.Key("Down");  // "edit object": no object in the current slot
  d.Key("Enter");
  EXPECT_EQ(Shell("open_menu"), 1);
  EXPECT_EQ(Shell("dispatch_count"), 0);
  EXPECT_EQ(Cursor(d.State(), 1), "[0,1]");
  d.Key("Up");  // "new object" is available
  d.Key("Enter");
  EXPECT_EQ(Shell("dispatch_count"), 1);
  EXPECT_EQ(Shell("last_command"), 150);
  d.Key("Esc");
}

TEST_F(Menus, PullDownReopensOnTheItemChosenLast) {
  d.Key("Right");
  d.Key("Enter");
  d.Key("Down");
  d.Key("Down");
  d.Key("Enter");  // "clear" in the graph menu
  EXPECT_EQ(Shell("last_command"), 162);
  EXPECT_EQ(Shell("open_menu"), 0);
  d.Key("Enter");
  EXPECT_EQ(Shell("open_menu"), 2);
  EXPECT_EQ(Cursor(d.State(), 2), "[0,2]");
  // The menu window's inside starts at (80 + 12, CellHeight + 6): row 2 is
  // shown inverted (its blank right end black), row 0 normally (white).
  const int x = 92 + 120 + 2, row0 = kH + 6 + kH - 1, row2 = row0 + 2 * kH;
  EXPECT_EQ(d.Pixel(x, row2), 0);
  EXPECT_EQ(d.Pixel(x, row0), 15);
}

TEST_F(Menus, ShortcutInsideAPullDownClosesItAndDispatches) {
  std::vector<int> before;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) before.push_back(d.Pixel(x, y));
  d.Key("Enter");
  ASSERT_EQ(Shell("open_menu"), 1);
  d.Key("F2");  // saving asks for a name: the chooser opens over the closed menu
  d.Key("Esc");
  EXPECT_EQ(Shell("open_menu"), 0);
  EXPECT_EQ(Shell("last_command"), 60);
  std::vector<int> after;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) after.push_back(d.Pixel(x, y));
  EXPECT_EQ(before, after) << "the menu's window was not closed cleanly";
}

TEST_F(Menus, ClicksOnTheBarOpenAndMoveBetweenMenus) {
  d.Click(7 + 80 * 3 + 20, 4 + 5);
  EXPECT_EQ(Shell("open_menu"), 4);
  // A click on the bar while a menu is open closes it and moves the bar cursor.
  d.Click(7 + 80 * 5 + 10, 4 + 5);
  EXPECT_EQ(Shell("open_menu"), 0);
  EXPECT_EQ(Cursor(d.State(), 0), "[5,0]");
  EXPECT_EQ(Shell("dispatch_count"), 0);
}

TEST_F(Menus, TenthToolbarButtonFlashesAndOpensTheAboutBox) {
  const int top = kH + 14, y = top + 18 * 9 + 8;
  std::vector<int> before;
  for (int x = 6; x <= 32; ++x) before.push_back(d.Pixel(x, y));
  d.Click(19, y);
  EXPECT_EQ(Shell("about_box_calls"), 1);
  EXPECT_EQ(Shell("last_command"), 213);
  std::vector<int> after;
  for (int x = 6; x <= 32; ++x) after.push_back(d.Pixel(x, y));
  EXPECT_EQ(before, after) << "the button was not drawn again after its flash";
}

TEST_F(Menus, KindOfNewObjectsNamesTheFirstItem) {
  d.Key("Alt-B");
  auto texts = TextsOf("Enter");
  EXPECT_NE(Find(texts, M::kMenuNewPolyline), nullptr);
  d.Key("Esc");
  // "Set type" in the settings menu opens on the current kind (the
  // polyline, 6); three rows up is the sample.
  for (const char* key :
       {"Right", "Right", "Right", "Right", "Enter", "Enter", "Up", "Up", "Up", "Enter"})
    d.Key(key);
  EXPECT_EQ(Shell("open_menu"), 0);
  for (const char* key : {"Left", "Left", "Left", "Left"}) d.Key(key);
  texts = TextsOf("Enter");
  EXPECT_NE(Find(texts, M::kMenuNewSample), nullptr);
}

TEST_F(Menus, ExitEndsTheProgramWithCodeZero) {
  d.Key("Left");
  d.Key("Enter");
  d.Key("Down");
  d.Key("Down");
  d.Key("Enter");
  EXPECT_TRUE(d.Finished());
  EXPECT_EQ(d.ExitCode(), 0);
}

TEST_F(Menus, WindowCloseEndsTheProgramWithCodeZeroEvenInsideAMenu) {
  d.Key("Enter");
  ASSERT_EQ(Shell("open_menu"), 1);
  EXPECT_TRUE(d.Stop());
  EXPECT_EQ(d.ExitCode(), 0);
}

}  // namespace

// Each toolbar button starts the command of its picture: the command and the
// screen it leaves are the ones the command's key or menu item gives, from the same
// program with a plotted object in slot 1 (but for the hint panel, where a
// pull-down shows its items' hints, and the toolbar, where the button
// flashed). The tenth, the about box, has no other way in (see above).
TEST(Toolbar, EachButtonDoesWhatItsKeyOrMenuItemDoes) {
  struct Way {
    int button;
    std::vector<std::string> keys;  // or the menu item (menu, row)
    int menu = -1, row = -1;
  } ways[] = {
      {0, {"F4"}},     // new object
      {1, {"F8"}},     // delete
      {2, {"Alt-U"}},  // user scale
      {3, {"F5"}},     // plot
      {4, {"F6"}},     // zoom
      {5, {"F7"}},     // clear
      {6, {}, 3, 6},   // area by points
      {7, {"Alt-C"}},  // calculator
      {8, {}, 6, 0},   // help
  };
  const auto screen_after = [](const Way& w, bool by_button) {
    const std::string dir = e2e::WithEmptyDesktop(e2e::FreshDir("toolbar"));
    driver::Driver d;
    EXPECT_TRUE(d.Start(Options({"VGA"}, dir)));
    EXPECT_TRUE(d.Key("F4"));
    e2e::Answer(d, "SIN(X)");
    e2e::Answer(d, "");
    e2e::Answer(d, "");
    EXPECT_TRUE(d.Key("F5"));
    if (by_button) {
      EXPECT_TRUE(d.Click(19, kH + 14 + 18 * w.button + 8));
    } else if (w.menu >= 0) {
      e2e::ChooseMenu(d, w.menu, w.row);
    } else {
      for (const std::string& key : w.keys) EXPECT_TRUE(d.Key(key));
    }
    const auto inside = [](const ui::Rect& r, int x, int y) {
      return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
    };
    const ui::ScreenLayout& l = ui::Layout();
    // The command's row, then the screen.
    const shell::CommandRow* row = shell::FindCommand(shell::Shell().last_command);
    std::vector<int> seen = {row ? row->code : -1};
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const bool skipped = inside(l.HintFrame, x, y) || inside(l.ToolbarZone, x, y);
        seen.push_back(skipped ? -1 : d.Pixel(x, y));
      }
    d.Stop();
    std::filesystem::remove_all(dir);
    return seen;
  };
  for (const Way& w : ways) {
    const std::vector<int> clicked = screen_after(w, true), keyed = screen_after(w, false);
    EXPECT_EQ(clicked[0], keyed[0]) << "button " << w.button;
    EXPECT_TRUE(clicked == keyed) << "button " << w.button;
  }
}
