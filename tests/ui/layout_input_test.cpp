// Pure parts of the toolkit: the screen layout, the look, cursor wrapping,
// help topics, mouse zones and the line-editing rules.
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "ui/input.h"
#include "ui/line_edit.h"
#include "ui/look.h"
#include "ui/screen_layout.h"

namespace {

using ui::Rect;

TEST(Look, CellHeightFollowsScreenHeight) {
  struct Case {
    int max_y, h;
  } cases[] = {{199, 9},  {201, 9},  {202, 12}, {347, 12},
               {349, 12}, {351, 12}, {352, 14}, {479, 14}};
  for (const Case& c : cases) EXPECT_EQ(ui::CellHeightForScreen(c.max_y), c.h) << c.max_y;
}

TEST(Look, BevelPairsAreFixedAtInitialisation) {
  ui::InitLook();
  struct Case {
    int background, light, dark;
  } cases[] = {{0, 15, 9}, {1, 15, 9},  {3, 15, 9},  {6, 15, 9}, {7, 15, 9},
               {8, 15, 9}, {4, 15, 13}, {15, 13, 9}, {2, 0, 0},  {14, 0, 0}};
  ui::SetMonochromeColours();  // changes the dark role, not the pairs
  for (const Case& c : cases) {
    EXPECT_EQ(ui::BevelColours(c.background).light, c.light) << c.background;
    EXPECT_EQ(ui::BevelColours(c.background).dark, c.dark) << c.background;
  }
  EXPECT_EQ(ui::Colours().ScreenBack, 15);
  EXPECT_EQ(ui::Colours().FrontArc, 14);  // "same" roles keep their value
  ui::InitLook();
  EXPECT_EQ(ui::Colours().ScreenBack, 7);
}

TEST(ScreenLayout, VgaRectangles) {
  const ui::ScreenLayout l = ui::ComputeLayout(639, 479, 14);
  EXPECT_EQ(l.MenuBarFrame, (Rect{6, 4, 628, 18}));
  EXPECT_EQ(l.MenuBarZone, (Rect{6, 4, 565, 18}));
  EXPECT_EQ(l.ToolbarZone, (Rect{6, 28, 32, 208}));
  EXPECT_EQ(l.PlotArea, (Rect{49, 52, 410, 453}));
  EXPECT_EQ(l.GraphZone, (Rect{49, 51, 410, 454}));
  EXPECT_EQ(l.SlotRowZone, (Rect{431, 40, 626, 54}));
  EXPECT_EQ(l.MarkRowZone, (Rect{431, 55, 626, 58}));
  EXPECT_EQ(l.KindSelector, (Rect{431, 62, 627, 71}));
  EXPECT_EQ(l.FormulaLineZone, (Rect{432, 112, 624, 168}));
  EXPECT_EQ(l.SecondLineZone, (Rect{432, 196, 624, 224}));
  EXPECT_TRUE(l.HasHintPanel);
  EXPECT_EQ(l.HintArea, (Rect{432, 315, 624, 466}));
  EXPECT_EQ(l.EditLine, (Rect{169, 93, 417, 101}));
  EXPECT_EQ(l.Keypad, (Rect{129, 129, 417, 199}));
  EXPECT_EQ(l.FormulaWindow, (Rect{120, 69, 425, 208}));
  EXPECT_EQ(l.ToolbarButton(9), (Rect{6, 28 + 161, 32, 28 + 179}));
  EXPECT_EQ(l.LogoX(1), 639 - 17 - 62 + 10);
  EXPECT_EQ(l.MenuBarTextY, 3);
}

TEST(ScreenLayout, CgaHasNoHintPanelAndHerculesKeepsTheSlotZones) {
  const ui::ScreenLayout cga = ui::ComputeLayout(639, 199, 9);
  EXPECT_FALSE(cga.HasHintPanel);
  EXPECT_EQ(cga.MenuBarTextY, 1);
  EXPECT_EQ(cga.ObjectPanelFrame, (Rect{429, 63, 628, 187}));

  const ui::ScreenLayout herc = ui::ComputeLayout(719, 347, 12);
  EXPECT_TRUE(herc.HasHintPanel);
  EXPECT_EQ(herc.SelectionFrame.x2, 708);
  EXPECT_EQ(herc.ObjectPanelFrame.x2, 708);
  EXPECT_EQ(herc.SlotRowZone.x2, 626);
  EXPECT_EQ(herc.MarkRowZone.x2, 626);
}

TEST(Input, WrapCursor) {
  struct Case {
    ui::GridCursor in, out;
  } cases[] = {
      {{7, 0}, {0, 0}},   // past the last column
      {{-1, 2}, {6, 2}},  // before the first
      {{3, 5}, {3, 0}},   // past the last row
      {{3, -8}, {3, 4}},  // a page step up from the top
      {{6, 4}, {6, 4}},   // inside: unchanged
  };
  for (const Case& c : cases) {
    ui::GridCursor cursor = c.in;
    ui::WrapCursor(cursor, 6, 4);
    EXPECT_EQ(cursor, c.out) << c.in.column << "," << c.in.row;
  }
}

TEST(Input, HelpTopics) {
  const int counts[7] = {9, 4, 10, 8, 4, 4, 3};
  const int n = 50;  // last topic of the help file
  struct Case {
    int context, row, menu, topic;
  } cases[] = {
      {2, 2, 2, 12},          // third item of the second pull-down: 2 + 1 + 9
      {2, 0, 1, 1},           // first item of the first pull-down
      {2, 1, 7, 1 + 1 + 39},  // second item of the last one
      {1, 3, 0, n - 2},       // the menu bar
      {8, 0, 0, n - 1},       // formula editor
      {16, 0, 0, n - 3},      // text editor
      {22, 0, 0, n},          // file chooser
      {3, 4, 3, 4 + 1 + 13},  // a running command: its item's topic
      {4, 9, 0, 8},          {13, 0, 0, 16}, {21, 0, 0, 23},
      {23, 0, 0, 9},         {12, 0, 0, 39}, {5, 0, 0, 0},  // no topic
      {99, 0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui::HelpTopicOf(c.context, c.row, c.menu, counts, n), c.topic) << c.context;
  // Without a help file the topics counted from its end do not exist.
  EXPECT_EQ(ui::HelpTopicOf(1, 0, 0, counts, 0), 0);
  EXPECT_EQ(ui::HelpTopicOf(8, 0, 0, counts, 0), 0);
  EXPECT_EQ(ui::HelpTopicOf(22, 0, 0, counts, 0), 0);
}

TEST(Input, MouseZonesInTheirOrder) {
  ASSERT_TRUE(platform::InitGraph(platform::kDriverVGA, 2));
  ui::InitLook();
  ui::InitInput();
  struct Case {
    int mode, x, y, zone;
  } cases[] = {
      {0, 100, 10, 20},   // menu bar
      {0, 600, 10, 0},    // bar frame right of the bar zone
      {0, 440, 56, 18},   // mark row
      {0, 440, 65, 29},   // kind selector
      {0, 440, 45, 19},   // slot row
      {0, 500, 120, 26},  // formula line
      {0, 500, 200, 24},  // second line
      {0, 20, 100, 25},   // toolbar
      {0, 20, 300, 0},    // toolbar frame below the buttons
      {0, 200, 95, 17},   // edit line place, formula window closed: graph
      {2, 200, 95, 21},   // edit line
      {2, 200, 150, 22},  // keypad
      {0, 200, 300, 17},  // graph
      {0, 420, 300, 0},   // between the frames
  };
  for (const Case& c : cases) {
    ui::SetMouseZoneMode(c.mode);
    EXPECT_EQ(ui::MouseZoneOf(c.x, c.y), c.zone) << c.x << "," << c.y;
  }
  // An open menu (mode 1) takes the clicks inside the current viewport first.
  ui::SetMouseZoneMode(ui::kZoneModeMenu);
  platform::SetViewPort(12, 20, 170, 160, true);
  EXPECT_EQ(ui::MouseZoneOf(100, 100), 16);
  EXPECT_EQ(ui::MouseZoneOf(100, 10), 20);
  const Rect zones[5] = {
      {0, 0, -1, -1}, {200, 200, 210, 210}, {0, 0, -1, -1}, {0, 0, -1, -1}, {0, 0, -1, -1}};
  ui::SetViewerZones(zones);
  ui::SetMouseZoneMode(ui::kZoneModeViewer);
  EXPECT_EQ(ui::MouseZoneOf(205, 205), 12);
  platform::CloseGraph();
}

TEST(LineEdit, LongTextScrollsAndTheCaretStaysInTheLine) {
  ui::LineEdit e;
  for (int i = 0; i < 40; ++i) {
    e.Insert(std::string(1, static_cast<char>('0' + i % 10)));
    e.Settle();
    ASSERT_GE(e.offset, 0);
    ASSERT_LE(e.offset, e.width);
  }
  EXPECT_EQ(e.Length(), 40);
  EXPECT_EQ(e.Position(), 41);
  EXPECT_EQ(e.first, 11);
  EXPECT_EQ(e.Visible().size(), 30u);
  e.Home();
  e.Settle();
  EXPECT_EQ(e.Visible(), "012345678901234567890123456789");
  e.End();
  e.Settle();
  EXPECT_EQ(e.Position(), 41);
  EXPECT_LE(e.offset, 30);
  // Walking left past the visible start scrolls back one at a time.
  for (int i = 0; i < 40; ++i) {
    e.Left();
    e.Settle();
  }
  EXPECT_EQ(e.Position(), 1);
  e.Left();
  e.Settle();
  EXPECT_EQ(e.Position(), 1);
}

TEST(LineEdit, EditingKeys) {
  ui::LineEdit e;
  e.text = "2.5";
  e.Backspace();  // at the start: nothing
  e.Settle();
  EXPECT_EQ(e.text, "2.5");
  e.Delete();
  e.Settle();
  EXPECT_EQ(e.text, ".5");
  e.End();
  e.Right();  // one place after the end at most
  e.Settle();
  EXPECT_EQ(e.Position(), 3);
  e.Backspace();
  e.Settle();
  EXPECT_EQ(e.text, ".");
  e.ClickAt(20);  // not beyond one place after the text
  EXPECT_EQ(e.Position(), 2);
  e.Replace("Sin");
  EXPECT_EQ(e.text, "Sin");
  EXPECT_EQ(e.Position(), 4);
  e.text.assign(255, '1');
  e.Insert("2");  // full: takes nothing
  EXPECT_EQ(e.Length(), 255);
}

}  // namespace
