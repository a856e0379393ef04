#include "shell/menus.h"

#include <algorithm>
#include <array>

#include "platform/graphics.h"
#include "platform/input.h"
#include "shell/commands.h"
#include "shell/main_screen.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/screen_layout.h"
#include "ui/windows.h"

namespace shell {
namespace {

using M = ui::MsgId;
using objects::SelectionState;

const objects::SlotSummary& Current(const SelectionState& s) {
  return objects::CurrentObject(s);
}

bool CurrentIs(const SelectionState& s, int kind) {
  return Current(s).occupied && Current(s).kind == kind;
}

// Kinds of the counted objects that are functions of x, in slot order.
int FunctionKinds(const SelectionState& s, std::array<int, 5>& kinds) {
  int n = 0;
  for (int i = 1; i <= s.MarkedCount; ++i) {
    const int kind = s.slots[s.MarkedList[i]].kind;
    if (objects::IsFunctionOfXKind(kind) && n < 5) kinds[n++] = kind;
  }
  return n;
}

bool SomeMarkedPlotted(const SelectionState& s, int kind) {
  for (int i = 1; i <= s.MarkedCount; ++i) {
    const objects::SlotSummary& o = s.slots[s.MarkedList[i]];
    if (o.kind == kind && o.plotted) return true;
  }
  return false;
}

bool TwoExplicitFunctions(const SelectionState& s) {
  std::array<int, 5> k{};
  return s.MarkedFunctionCount == 2 && FunctionKinds(s, k) == 2 && k[0] == objects::kKindExplicit &&
         k[1] == objects::kKindExplicit;
}

// A sample with an explicit function (either order) or two samples.
bool PearsonPair(const SelectionState& s) {
  std::array<int, 5> k{};
  if (s.MarkedFunctionCount != 2 || FunctionKinds(s, k) != 2) return false;
  const int a = std::min(k[0], k[1]), b = std::max(k[0], k[1]);
  return b == objects::kKindSample && (a == objects::kKindExplicit || a == objects::kKindSample);
}

// The predicates of the items, for MenuItem (which asks without arguments).
template <int Code>
bool Available() {
  return ItemAvailable(Code, objects::Selection());
}

struct ItemSpec {
  M text;
  bool (*available)();
};

constexpr ItemSpec kBar[] = {
    {M::kMenuBarObject, ui::AlwaysAvailable},     {M::kMenuBarGraph, ui::AlwaysAvailable},
    {M::kMenuBarOperations, ui::AlwaysAvailable}, {M::kMenuBarIntegrals, ui::AlwaysAvailable},
    {M::kMenuBarSettings, ui::AlwaysAvailable},   {M::kMenuBarStat, ui::AlwaysAvailable},
    {M::kMenuBarOther, ui::AlwaysAvailable},
};
constexpr ItemSpec kMenu0[] = {
    {M::kMenuNewObject, Available<150>},  {M::kMenuEditObject, Available<151>},
    {M::kMenuEditParams, Available<152>}, {M::kMenuLoad, Available<153>},
    {M::kMenuSave, Available<154>},       {M::kMenuSaveAs, Available<155>},
    {M::kMenuDelete, Available<156>},     {M::kMenuChoose, Available<157>},
    {M::kMenuCircle, Available<158>},
};
constexpr ItemSpec kMenu1[] = {
    {M::kMenuPlot, Available<160>},
    {M::kMenuZoom, Available<161>},
    {M::kMenuClear, Available<162>},
    {M::kMenuCoordinates, Available<163>},
};
constexpr ItemSpec kMenu2[] = {
    {M::kMenuArithmetic, Available<170>},     {M::kMenuInequality, Available<171>},
    {M::kMenuTangent, Available<172>},        {M::kMenuArcLength, Available<173>},
    {M::kMenuRelationSystem, Available<174>}, {M::kMenuFunctionSystem, Available<175>},
    {M::kMenuRelationValue, Available<176>},  {M::kMenuPolylineLength, Available<177>},
    {M::kMenuDistance, Available<178>},       {M::kMenuTransform, Available<179>},
};
constexpr ItemSpec kMenu3[] = {
    {M::kMenuIntegral, Available<180>},     {M::kMenuArea, Available<181>},
    {M::kMenuV2Ox, Available<182>},         {M::kMenuV2Oy, Available<183>},
    {M::kMenuVolumeOx, Available<184>},     {M::kMenuVolumeOy, Available<185>},
    {M::kMenuAreaByPoints, Available<186>}, {M::kMenuPolygonArea, Available<187>},
};
constexpr ItemSpec kMenu4[] = {
    {M::kMenuSetKind, Available<190>},
    {M::kMenuSetScale, Available<191>},
    {M::kMenuPlotPoints, Available<192>},
    {M::kMenuCoordType, Available<193>},
};
constexpr ItemSpec kMenu5[] = {
    {M::kMenuChartType, Available<200>},
    {M::kMenuFrequencyTable, Available<201>},
    {M::kMenuStatInfo, Available<202>},
    {M::kMenuPearson, Available<203>},
};
constexpr ItemSpec kMenu6[] = {
    {M::kMenuHelp, Available<210>},
    {M::kMenuCalculator, Available<211>},
    {M::kMenuExit, Available<212>},
};

template <size_t N>
Menu MakeMenu(const ItemSpec (&specs)[N], int width) {
  static_assert(N <= kMenuCapacity);
  Menu m;
  for (size_t i = 0; i < N; ++i) {
    m.items[i].text = std::string(ui::Msg(specs[i].text));
    m.items[i].available = specs[i].available;
  }
  m.width = width;
  m.last = static_cast<int>(N) - 1;
  return m;
}

// Shows the pull-down's row inverted (or normal again: the operation is its own inverse).
void InvertRow(int row, int cell_width) {
  const int h = ui::CellHeight();
  platform::Image cell;
  platform::GetImage(0, row * h, cell_width - 1, row * h + h - 1, cell);
  platform::PutImage(0, row * h, cell, platform::kNotImage);
}

}  // namespace

bool ItemAvailable(int code, const SelectionState& s) {
  using namespace objects;
  const SlotSummary& cur = Current(s);
  switch (code) {
    case 150:  // new object
    case 158:  // circle
    case 178:  // distance to a point
      return s.FreeSlotCount > 0;
    case 151:  // edit the object
    case 156:  // delete
      return cur.occupied;
    case 152:  // edit its parameters
      return cur.occupied && cur.kind != kKindPolyline;
    case 160:  // plot
      return s.MarkedCount >= 1;
    case 170:  // arithmetic operations
      return TwoExplicitFunctions(s);
    case 171:  // inequality
    case 180:  // integral
    case 184:  // volumes
    case 185:
      return s.MarkedFunctionCount >= 1;
    case 172:  // tangent
      return CurrentIs(s, kKindExplicit);
    case 173:  // arc length
      return s.MarkedCurveCount >= 1;
    case 174:  // system of relations
      return SomeMarkedPlotted(s, kKindRelation);
    case 175:  // system of inequalities y(x) >= 0
      return SomeMarkedPlotted(s, kKindExplicit);
    case 176:  // value of G(x,y)
      return CurrentIs(s, kKindRelation);
    case 177:  // polyline length
      return CurrentIs(s, kKindPolyline);
    case 179:  // polyline transformations
      return s.FreeSlotCount > 0 && CurrentIs(s, kKindPolyline);
    case 181:  // area between two functions, V2
    case 182:
    case 183:
      return s.MarkedFunctionCount == 2;
    case 187:  // polygon area
      return CurrentIs(s, kKindPolyline) && cur.closed;
    case 200:  // chart type
      return s.MarkedSampleCount >= 1;
    case 201:  // frequency table
    case 202:  // characteristics
      return CurrentIs(s, kKindSample);
    case 203:  // Pearson test
      return PearsonPair(s);
    default:
      return true;
  }
}

void BuildMenus(ShellState& s) {
  s.bar = MakeMenu(kBar, 80);
  s.pulldowns[0] = MakeMenu(kMenu0, 152);
  s.pulldowns[1] = MakeMenu(kMenu1, 120);
  s.pulldowns[2] = MakeMenu(kMenu2, 184);
  s.pulldowns[3] = MakeMenu(kMenu3, 200);
  s.pulldowns[4] = MakeMenu(kMenu4, 144);
  s.pulldowns[5] = MakeMenu(kMenu5, 136);
  s.pulldowns[6] = MakeMenu(kMenu6, 152);
}

void UpdateMenuTexts(Menu& first, const SelectionState& s) {
  using namespace objects;
  M row0 = M::kMenuNewFunction;
  if (s.CurrentKind == kKindSample) row0 = M::kMenuNewSample;
  if (s.CurrentKind == kKindPolyline) row0 = M::kMenuNewPolyline;

  M row1 = M::kMenuEditObject, row2 = M::kMenuEditParams;
  const SlotSummary& cur = Current(s);
  if (cur.occupied) {
    switch (cur.kind) {
      case kKindSample:
        row1 = M::kMenuEditSample, row2 = M::kMenuEditGrouping;
        break;
      case kKindPolyline:
        row1 = M::kMenuEditPolyline, row2 = M::kMenuEditParams;
        break;
      case kKindTable:
        row1 = M::kMenuEditFunction, row2 = M::kMenuEditDegree;
        break;
      default:
        row1 = M::kMenuEditFunction, row2 = M::kMenuEditInterval;
        break;
    }
  }
  first.items[0].text = std::string(ui::Msg(row0));
  first.items[1].text = std::string(ui::Msg(row1));
  first.items[2].text = std::string(ui::Msg(row2));
}

void UpdateMenuTexts() {
  UpdateMenuTexts(Shell().pulldowns[0], objects::Selection());
}

const ui::ByteSet& BarExitCharacters() {
  static const ui::ByteSet set = ui::MakeByteSet(
      {ui::kCharEnter, ui::kZoneGraph, ui::kZoneMarkRow, ui::kZoneSlotRow, ui::kZoneMenuBar,
       ui::kZoneSecondLine, ui::kZoneToolbar, ui::kZoneFormulaLine, ui::kZoneKindSelector});
  return set;
}

const ui::ByteSet& BarExitScans() {
  static const ui::ByteSet set = [] {
    ui::ByteSet s = ui::MakeByteSet({kScanAltT, kScanAltU, kScanAltP, kScanAltA, kScanAltS,
                                     kScanAltF, kScanAltG, kScanAltX, kScanAltC, kScanAltB});
    ui::AddRange(s, platform::kScanF2, platform::kScanF10);
    ui::AddRange(s, platform::kScanAltF1, platform::kScanAltF5);
    ui::AddRange(s, platform::kScanAlt1, platform::kScanAlt5);
    return s;
  }();
  return set;
}

int PullDownX(int k, int width, int max_x) {
  const int x = 80 * k + 12;
  return x + width > max_x ? 80 * k + 80 - width : x;
}

void RunPullDown(int k, uint8_t& character, uint8_t& scan, int& x, int& y) {
  if (k < 0 || k >= kMenuCount) return;
  ShellState& s = Shell();
  const Menu& menu = s.pulldowns[k];
  ui::GridCursor& cursor = s.cursors[k + 1];
  const int h = ui::CellHeight();
  const int cell_width = menu.width + 7;

  ui::SetHelpContext(2);
  ui::SetMouseZoneMode(ui::kZoneModeMenu);
  ui::SetCurrentMenu(k + 1);
  s.open_menu = k + 1;
  character = scan = 0;
  ui::ShowHint(ui::Msg(M::kMenuHintPullDown));
  ui::OpenMenuWindow(PullDownX(k, menu.width, platform::GetMaxX()), h + 6, menu.width, menu.last,
                     menu.items.data());

  static const ui::ByteSet exit_characters =
      ui::MakeByteSet({ui::kCharEnter, ui::kCharEsc, ui::kZoneMenu, ui::kZoneMenuBar});
  static const ui::ByteSet exit_scans = [] {
    ui::ByteSet set = BarExitScans();
    set.set(platform::kScanLeft);
    set.set(platform::kScanRight);
    return set;
  }();

  for (;;) {
    ui::SelectInGrid(cell_width, 0, menu.last, exit_characters, exit_scans, cursor, x, y, character,
                     scan, false);
    if (character == ui::kZoneMenu) character = ui::kCharEnter;
    if (character != ui::kCharEnter) break;
    const ui::MenuItem& item =
        menu.items[static_cast<size_t>(std::clamp(cursor.row, 0, menu.last))];
    if (item.available()) break;
    // An unavailable item: the selection goes on, its row shown normally again.
    InvertRow(cursor.row, cell_width);
    character = 0;
  }

  // The chosen row stays inverted while its command runs.
  if (character == ui::kCharEnter || (character == 0 && BarExitScans().test(scan))) {
    DispatchCommand(KeyToCode(k, cursor.row, character, scan), x, y);
    character = 0;
  }
  if (character == ui::kZoneMenuBar) {
    character = ui::kCharEsc;
    s.cursors[0].column = (x - 7) / 80;
  }
  if (scan == platform::kScanRight || scan == platform::kScanLeft) {
    s.cursors[0].column += scan == platform::kScanRight ? 1 : -1;
    character = ui::kCharEnter;
  }
  ui::CloseWindow();
  scan = 0;
  s.open_menu = 0;
  RestoreBarCell();
}

void KindSettingCommand() {
  static constexpr M kItems[] = {M::kMenuKindExplicit, M::kMenuKindPolar, M::kMenuKindParametric,
                                 M::kMenuKindSample,   M::kMenuKindTable, M::kMenuKindRelation,
                                 M::kMenuKindPolyline};
  std::array<ui::MenuItem, 7> items;
  for (size_t i = 0; i < items.size(); ++i) items[i].text = std::string(ui::Msg(kItems[i]));
  ui::SetHelpContext(10);
  int choice = objects::Selection().CurrentKind;
  const uint8_t key = ui::PopupMenu(400, 3 * ui::CellHeight() - 3, 184, 6, items.data(), choice);
  if (key == ui::kCharEnter || key == ui::kZoneMenu) objects::SetCurrentKind(choice);
}

}  // namespace shell
