// The look of the user interface: the text line height, the colour roles,
// the bevel colour pairs of window frames and the title-bar pattern.
//
// The shell's start-up calls InitLook() with the other module initialisations
// and, once the graphics mode runs, SetupLookForScreen(). Everything else only
// reads these values.
#pragma once

#include <cstdint>

namespace ui {

// Named colours of the user interface (16-colour palette indices). On
// two-colour displays SetMonochromeColours() replaces them.
struct ColourRoles {
  int GraphBack = 1;      // graph area background
  int StatusBack = 3;     // status table background
  int ResultWindow = 7;   // result and information windows
  int MessageBack = 4;    // message box background
  int LabelBack = 3;      // formula label box background
  int ScreenBack = 7;     // screen background
  int Marking = 15;       // marking and hatching colour
  int WindowText = 0;     // window text
  int FormulaWindow = 7;  // formula window and title window background
  int Panel = 15;         // menus, hint panel, toolbar, editor, file chooser
  int PanelText = 0;      // enabled menu items, icons, hints
  int DisabledText = 12;  // disabled menu item text
  int EditFrame = 14;     // formula window edit-line frame
  int EditBack = 0;       // formula edit line background
  int HelpBack = 3;       // help viewer background
  int EditTextArea = 2;   // formula edit line, part covered by text
  int FrontArc = 14;      // front arcs of solids of revolution
  int BackArc = 8;        // back arcs of solids of revolution
  int BevelDark = 9;      // window bevel dark colour
  int TitlePattern = 15;  // title bar pattern colour
  int KeyFrame = 9;       // keypad key frame
  int EditText = 15;      // formula edit text
  int StatusLines = 8;    // status table lines
};

struct BevelPair {
  int light = 0, dark = 0;
};

// Default colour roles, CellHeight 14, bevel pairs from the bevel dark role.
void InitLook();
// Start-up steps after the graphics mode is set: CellHeight from GetMaxY
// (9; 12 above 201 lines; 14 above 351) and either the palette changes of the
// sixteen-colour modes or the monochrome colour roles (GetMaxColor <= 1).
void SetupLookForScreen();

// Height in pixels of one text line in windows, menus and lists: 9, 12 or 14.
int CellHeight();
void SetCellHeight(int height);
// 9, 12 or 14 for a screen whose largest y coordinate is max_y.
int CellHeightForScreen(int max_y);

const ColourRoles& Colours();
// The monochrome column: roles that have one become 0, 1 or 15.
void SetMonochromeColours();

// (light, dark) bevel colours for a window of that background colour; the
// pairs are fixed by InitLook (a later SetMonochromeColours does not change them).
BevelPair BevelColours(int background);
// 8x8 title-bar fill pattern of alternating pixels (rows 0x55, 0xAA, ...).
const uint8_t* TitleBarPattern();

}  // namespace ui
