// The dispatch table: one row per command code. A row names how the command
// starts (wrapped, closing the topmost window first, or directly) and its
// handler; a command whose handler is not built yet has none and does nothing.
#include "shell/commands.h"

#include <algorithm>

#include "analysis/graph_cursor.h"
#include "analysis/inequality.h"
#include "analysis/regions.h"
#include "objects/object_commands.h"
#include "objects/scale.h"
#include "objects/selection.h"
#include "shell/hooks.h"
#include "shell/main_screen.h"
#include "shell/menus.h"
#include "shell/shell_state.h"
#include "ui/calculator.h"
#include "ui/help.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/windows.h"

namespace shell {
namespace {

enum class Start {
  kDirect,    // starts at once; closes the pull-down itself where it needs the screen
  kWrapped,   // the pull-down's window is closed and the bar cell restored first
  kCloseTop,  // only the topmost window is closed first (slot and kind keys)
};

using Handler = void (*)(int x, int y);

struct Command {
  int code;
  Start start;
  Handler run;  // nullptr: not built yet
};

void Exit(int, int) {
  Shell().exit = true;
}
void Calculator(int, int) {
  ui::CalculatorCommand();
}
void HelpContents(int, int) {
  ui::ShowHelpContents();
}
void AboutBox(int, int) {
  ShowAboutBox();
}
void KindSetting(int, int) {
  KindSettingCommand();
}
template <int Kind>
void SetKind(int, int) {
  objects::SetCurrentKind(Kind);
}
void NewObject(int, int) {
  objects::NewObjectCommand();
}
void EditObject(int, int) {
  objects::EditObjectCommand();
}
void EditParameters(int, int) {
  objects::EditParametersCommand();
}
void DeleteObject(int, int) {
  objects::DeleteObjectCommand();
}
void ChooseObjects(int, int) {
  objects::ChooseObjectsCommand();
}
void DrawMarked(int, int) {
  objects::DrawMarked();
}
void ClearPicture(int, int) {
  objects::ClearPicture();
}
template <int Mode>
void SetScaleMode(int, int) {
  objects::SetScaleMode(Mode);
}
void ScaleSetting(int, int) {
  objects::ScaleSettingCommand();
}
void PlotPoints(int, int) {
  objects::PlotPointsCommand();
}
void CoordinateType(int, int) {
  objects::CoordinateTypeCommand();
}
template <int Slot>
void SelectSlot(int, int) {
  objects::SelectSlotCommand(Slot);
}
template <int Slot>
void ToggleMark(int, int) {
  objects::ToggleMarkCommand(Slot);
}
// The slot under the mouse in the slot row and the mark row.
void SelectSlotUnderMouse(int x, int) {
  objects::SelectSlotCommand(objects::SlotUnderMouse(x));
}
void ToggleMarkUnderMouse(int x, int) {
  objects::ToggleMarkCommand(objects::SlotUnderMouse(x));
}
// The label cell of the kind selector under the mouse.
void KindUnderMouse(int x, int) {
  objects::SetCurrentKind(std::clamp((x - 431) / 28, 0, 6));
}

// Pointing at the graph.
void CoordinatesAt(int x, int y) {
  analysis::CoordinatesAtCommand(x, y);
}
void Coordinates(int, int) {
  analysis::CoordinatesCommand();
}
void RelationValue(int, int) {
  analysis::RelationValueCommand();
}
void Zoom(int, int) {
  analysis::ZoomCommand();
}
void Inequality(int, int) {
  analysis::InequalityCommand();
}
void SystemInequality(int, int) {
  analysis::SystemInequalityCommand();
}
void AreaByPoints(int, int) {
  analysis::AreaByPointsCommand();
}

constexpr Start D = Start::kDirect, W = Start::kWrapped, C = Start::kCloseTop;

// clang-format off
constexpr Command kCommands[] = {
  {17,  D, CoordinatesAt},   // click in the graph area: graph cursor at the point
  {18,  D, ToggleMarkUnderMouse},   // click on the mark row: toggle the mark of the slot under the mouse
  {19,  D, SelectSlotUnderMouse},   // click on the slot row: select the slot under the mouse
  {20,  C, SetKind<objects::kKindParametric>},  // Alt-T
  {25,  C, SetKind<objects::kKindTable>},       // Alt-P
  {31,  C, SetKind<objects::kKindSample>},      // Alt-S
  {33,  C, SetKind<objects::kKindPolar>},       // Alt-F
  {34,  C, SetKind<objects::kKindRelation>},    // Alt-G
  {45,  C, SetKind<objects::kKindExplicit>},    // Alt-X
  {48,  C, SetKind<objects::kKindPolyline>},    // Alt-B
  {22,  D, SetScaleMode<0>},   // Alt-U: user scale
  {30,  D, SetScaleMode<1>},   // Alt-A: automatic scale
  {24,  W, EditParameters},   // click on the second line of the object panel: edit the parameters
  {152, W, EditParameters},   // "Change..."
  {26,  W, EditObject},   // click on the formula line of the object panel: edit the object
  {151, W, EditObject},   // "Change object"
  {29,  D, KindUnderMouse},  // click on the kind selector
  {46,  W, Calculator},      // Alt-C
  {211, W, Calculator},
  {60,  D, nullptr},   // F2: save the desktop under its current name
  {154, D, nullptr},
  {155, D, nullptr},   // save the desktop under a new name
  {61,  W, nullptr},   // F3: load a desktop
  {153, W, nullptr},
  {62,  W, NewObject},   // F4: new object
  {150, W, NewObject},
  {63,  W, DrawMarked},   // F5: plot the marked objects
  {160, W, DrawMarked},
  {64,  W, Zoom},   // F6: zoom
  {161, W, Zoom},
  {65,  W, ClearPicture},   // F7: clear the picture
  {162, W, ClearPicture},
  {66,  W, DeleteObject},   // F8: delete the object
  {156, W, DeleteObject},
  {67,  W, Coordinates},   // F9: coordinates
  {163, W, Coordinates},
  {68,  D, nullptr},   // F10: integral
  {180, D, nullptr},
  {104, C, ToggleMark<1>}, {105, C, ToggleMark<2>}, {106, C, ToggleMark<3>}, {107, C, ToggleMark<4>}, {108, C, ToggleMark<5>},  // Alt-F1..F5: toggle mark
  {120, C, SelectSlot<1>}, {121, C, SelectSlot<2>}, {122, C, SelectSlot<3>}, {123, C, SelectSlot<4>}, {124, C, SelectSlot<5>},  // Alt-1..5: select slot
  {157, W, ChooseObjects},   // choose objects
  {158, W, nullptr},   // circle
  {170, D, nullptr},   // arithmetic operations
  {171, D, Inequality},   // inequality
  {172, W, nullptr},   // tangent
  {173, D, nullptr},   // arc length
  {174, W, nullptr},   // system of relations G(x,y) >= 0
  {175, W, SystemInequality},   // system of inequalities y(x) >= 0
  {176, W, RelationValue},   // value of G(x,y)
  {177, W, nullptr},   // polyline length
  {178, W, nullptr},   // distance to a point
  {179, D, nullptr},   // polyline transformations
  {181, D, nullptr},   // area between two functions
  {182, D, nullptr},   // V2 about Ox
  {183, D, nullptr},   // V2 about Oy
  {184, D, nullptr},   // volume about Ox
  {185, D, nullptr},   // volume about Oy
  {186, W, AreaByPoints},   // area by points
  {187, W, nullptr},   // polygon area
  {190, D, KindSetting},
  {191, D, ScaleSetting},   // scale setting
  {192, W, PlotPoints},   // number of plotting points
  {193, D, CoordinateType},   // coordinate type
  {200, D, nullptr},   // chart type
  {201, W, nullptr},   // frequency table
  {202, W, nullptr},   // characteristics
  {203, W, nullptr},   // Pearson test
  {210, W, HelpContents},
  {212, D, Exit},
  {213, D, AboutBox},
};
// clang-format on

const Command* Find(int code) {
  for (const Command& c : kCommands)
    if (c.code == code) return &c;
  return nullptr;
}

}  // namespace

int KeyToCode(int column, int row, uint8_t character, uint8_t scan) {
  if (character == 0) return scan;
  if (character == ui::kCharEnter) return ItemCode(column, row);
  if (character == ui::kCharEsc) return 0;
  return character;
}

int ToolbarButtonAt(int y) {
  const int top = ui::CellHeight() + 14;
  if (y < top) return -1;
  return std::min((y - top) / 18, kToolbarButtons - 1);
}

bool CommandHasHandler(int code) {
  const Command* c = Find(code);
  return c && c->run;
}

void DispatchCommand(int code, int x, int y) {
  if (code == 0) return;
  ShellState& s = Shell();
  s.last_command = code;
  ++s.dispatch_count;
  const Command* c = Find(code);
  if (!c) return;
  switch (c->start) {
    case Start::kWrapped:
      ui::CloseWindow();
      RestoreBarCell();
      break;
    case Start::kCloseTop:
      ui::CloseWindow();
      break;
    case Start::kDirect:
      break;
  }
  if (c->run) c->run(x, y);
}

}  // namespace shell
