// The rectangles of the main screen: frames, drawing areas and mouse zones,
// computed from the screen size and the text line height. Pure data: nothing
// here draws. All rectangles are absolute screen coordinates, inclusive.
#pragma once

namespace ui {

struct Rect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const Rect&) const = default;
};

struct ScreenLayout {
  int maxX = 639, maxY = 479, h = 14;  // GetMaxX, GetMaxY, CellHeight

  Rect MenuBarFrame;  // panel frame, untitled
  Rect MenuBarArea;   // drawing area of the seven bar cells
  Rect MenuBarZone;   // zone 20

  Rect ToolbarFrame;   // panel frame, untitled
  Rect ToolbarZone;    // zone 25
  int ToolbarTop = 0;  // y of the toolbar's inside (first button row)

  Rect GraphFrame;  // titled frame
  Rect PlotArea;    // plotting area
  Rect GraphZone;   // zone 17
  Rect LabelFrame;  // the plotting area with its scale labels, 11 rows more above and below

  Rect SelectionFrame;  // titled frame
  Rect SlotRowZone;     // zone 19
  Rect MarkRowZone;     // zone 18
  Rect SlotArea;        // drawing area of the five slot cells
  Rect KindSelector;    // drawing area and zone 29

  Rect ObjectPanelFrame;  // titled frame
  Rect ObjectPanelArea;   // drawing area
  Rect FormulaLineZone;   // zone 26
  Rect SecondLineZone;    // zone 24

  bool HasHintPanel = true;  // only when h > 9
  Rect HintFrame;            // titled frame
  Rect HintArea;             // drawing area (the viewport of ShowHint)

  // Parts of the formula window, while it is open.
  Rect LabelBox;
  Rect EditLine;       // zone 21
  Rect Keypad;         // zone 22
  Rect FormulaWindow;  // the window itself (titled)

  // Menu bar: cell i (0..6) spans x 80i .. 80i+80 of MenuBarArea; texts at
  // (80i + 5, MenuBarTextY) of that area.
  int MenuBarTextY = 0;
  // Logo character i (1..5) at (LogoX(i), MenuBarTextY) inside MenuBarFrame.
  int LogoX(int i) const { return (maxX - 17) - 62 + 10 * i; }
  // Toolbar button k (0..9), rows 18k-1 .. 18k+17 of the toolbar's inside.
  Rect ToolbarButton(int k) const {
    return {ToolbarFrame.x1, ToolbarTop + 18 * k - 1, ToolbarFrame.x2, ToolbarTop + 18 * k + 17};
  }
  // The toolbar button (0..9) under screen row y, -1 above the toolbar.
  int ToolbarButtonAt(int y) const {
    if (y < ToolbarTop) return -1;
    const int k = (y - ToolbarTop) / 18;
    return k < 9 ? k : 9;
  }
  // Slot n (1..5) cell of the slot row; kind k (0..6) cell of the kind selector.
  static constexpr int SlotWidth = 39, KindWidth = 28;
  int SlotX(int n) const { return SlotArea.x1 + SlotWidth * (n - 1); }
  int KindX(int k) const { return KindSelector.x1 + KindWidth * k; }
  // The slot (1..5) under screen column x of the slot or mark row; a column
  // past the fifth cell wraps round to the first ones.
  int SlotAt(int x) const {
    const int d = (x - SlotArea.x1) / SlotWidth;
    return ((d % 5) + 5) % 5 + 1;
  }
  // The kind (0..6) whose label cell lies under screen column x.
  int KindAt(int x) const {
    const int k = (x - KindSelector.x1) / KindWidth;
    return k < 0 ? 0 : k > 6 ? 6 : k;
  }
};

// The layout for a screen of max_x, max_y with text line height h.
ScreenLayout ComputeLayout(int max_x, int max_y, int h);
// The layout of the current screen (GetMaxX, GetMaxY, CellHeight).
ScreenLayout Layout();

// Sets the viewport (with clipping) to a rectangle.
void SetViewPortTo(const Rect& r);
// Named viewports of the main screen areas.
void SetMenuBarViewPort();
void SetPlotViewPort();
void SetObjectPanelViewPort();
void SetHintViewPort();
void SetSlotAreaViewPort();
void SetKindSelectorViewPort();
void SetLabelBoxViewPort();
void SetEditLineViewPort();
void SetKeypadViewPort();

}  // namespace ui
