// The command table: one row per command, with its menu position, keys and
// zones, text, availability rule, how it starts and its handler.
//
// Index: availability rules; handlers; the table; look-ups and dispatch.
#include "shell/commands.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "analysis/arc_length.h"
#include "analysis/arithmetic.h"
#include "analysis/cursor_commands.h"
#include "analysis/inequality.h"
#include "analysis/integral_commands.h"
#include "analysis/regions.h"
#include "analysis/view_commands.h"
#include "geometry/circles.h"
#include "geometry/transform.h"
#include "objects/object_commands.h"
#include "objects/scale.h"
#include "objects/selection.h"
#include "objects/slots.h"
#include "objects/tangent.h"
#include "objects/undo.h"
#include "platform/input.h"
#include "shell/desktop.h"
#include "shell/main_screen.h"
#include "shell/menus.h"
#include "shell/shell_state.h"
#include "shell/title_screen.h"
#include "stats/fit_window.h"
#include "stats/pearson.h"
#include "stats/polyline.h"
#include "stats/sample_charts.h"
#include "ui/calculator.h"
#include "ui/help.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/screen_layout.h"
#include "ui/windows.h"

namespace shell {
namespace {

using objects::SelectionState;
using objects::SlotSummary;

// --- Availability rules ---------------------------------------------------------
const SlotSummary& Current(const SelectionState& s) {
  return objects::CurrentObject(s);
}
// An empty slot matches no kind: occupied is tested first, so whatever kind the summary of an
// empty slot holds cannot make a command available.
bool CurrentIs(const SelectionState& s, int kind) {
  return Current(s).occupied && Current(s).kind == kind;
}
// Kinds of the counted objects that are functions of x, in slot order.
int FunctionKinds(const SelectionState& s, std::array<int, 5>& kinds) {
  // Fills kinds from the front and returns how many were found. Marked objects of other kinds are
  // skipped, so the entries stay packed; those from the returned count on keep what the caller put
  // there and must not be read as kinds.
  int n = 0;
  // MarkedList is read from index 1 up to and including MarkedCount, and its values are themselves
  // indexes into slots.
  for (int i = 1; i <= s.MarkedCount; ++i) {
    const int kind = s.slots[s.MarkedList[i]].kind;
    // The bound on n keeps the write inside the five-element array, whatever MarkedCount says.
    if (objects::IsFunctionOfXKind(kind) && n < 5) kinds[n++] = kind;
  }
  return n;
}
// One and the same marked object must meet both conditions: a plotted object of another kind
// beside an unplotted one of this kind gives false. Nothing marked gives false too.
bool SomeMarkedPlotted(const SelectionState& s, int kind) {
  for (int i = 1; i <= s.MarkedCount; ++i) {
    const SlotSummary& o = s.slots[s.MarkedList[i]];
    if (o.kind == kind && o.plotted) return true;
  }
  return false;
}

// StartCommand and the menu predicates call a row's rule without testing it for null, so a command
// that has no condition names this function instead of leaving the column empty.
bool Always(const SelectionState&) {
  return true;
}
bool FreeSlot(const SelectionState& s) {
  return s.FreeSlotCount > 0;
}
bool HasCurrent(const SelectionState& s) {
  return Current(s).occupied;
}
// False covers two cases, an empty slot and a polyline. Command 152 sends both to
// PolylineSecondLine, which therefore looks at the slot again to tell them apart.
bool CurrentNotPolyline(const SelectionState& s) {
  return Current(s).occupied && Current(s).kind != objects::kKindPolyline;
}
bool SomeMarked(const SelectionState& s) {
  return s.MarkedCount >= 1;
}
// The scan has to give 2 before k[0] and k[1] mean anything, and the order of the && operands
// ensures that. The two marked functions must both be explicit, so an explicit function with a
// sample or a value table is refused.
bool TwoExplicitFunctions(const SelectionState& s) {
  std::array<int, 5> k{};
  return s.MarkedFunctionCount == 2 && FunctionKinds(s, k) == 2 && k[0] == objects::kKindExplicit &&
         k[1] == objects::kKindExplicit;
}
bool SomeFunction(const SelectionState& s) {
  return s.MarkedFunctionCount >= 1;
}
// Exactly two, unlike SomeFunction: marking a third function makes the areas and volumes between
// two functions unavailable again.
bool TwoFunctions(const SelectionState& s) {
  return s.MarkedFunctionCount == 2;
}
bool CurrentExplicit(const SelectionState& s) {
  return CurrentIs(s, objects::kKindExplicit);
}
bool SomeCurve(const SelectionState& s) {
  return s.MarkedCurveCount >= 1;
}
// Being marked is not enough: the relation must also be plotted, so marking an object that has not
// been drawn leaves the item unavailable.
bool PlottedRelation(const SelectionState& s) {
  return SomeMarkedPlotted(s, objects::kKindRelation);
}
bool PlottedExplicit(const SelectionState& s) {
  return SomeMarkedPlotted(s, objects::kKindExplicit);
}
bool CurrentRelation(const SelectionState& s) {
  return CurrentIs(s, objects::kKindRelation);
}
bool CurrentPolyline(const SelectionState& s) {
  return CurrentIs(s, objects::kKindPolyline);
}
// Both halves are needed: with all slots taken the transform item stays unavailable even while the
// current slot holds a polyline.
bool FreeSlotAndCurrentPolyline(const SelectionState& s) {
  return s.FreeSlotCount > 0 && CurrentIs(s, objects::kKindPolyline);
}
// CurrentIs has already refused an empty slot and the other kinds, so closed is read only for a
// polyline.
bool CurrentClosedPolyline(const SelectionState& s) {
  return CurrentIs(s, objects::kKindPolyline) && Current(s).closed;
}
// Looks at the marked objects, whereas CurrentSample looks at the current slot. The chart type can
// therefore be chosen while the current slot holds something else, but the frequency table cannot
// be shown then.
bool SomeSample(const SelectionState& s) {
  return s.MarkedSampleCount >= 1;
}
bool CurrentSample(const SelectionState& s) {
  return CurrentIs(s, objects::kKindSample);
}
// The characteristics of a sample, or the fit of a value table.
bool CurrentSampleOrTable(const SelectionState& s) {
  return CurrentIs(s, objects::kKindSample) || CurrentIs(s, objects::kKindTable);
}
// A sample with a model (either order): an explicit function, a value
// table's polynomial or a second sample.
bool PearsonPair(const SelectionState& s) {
  // As in TwoExplicitFunctions, k is read only after the scan has found two kinds.
  std::array<int, 5> k{};
  if (s.MarkedFunctionCount != 2 || FunctionKinds(s, k) != 2) return false;
  // Sorts the pair so that the sample ends up in other. Sample then explicit gives model explicit,
  // other sample; explicit then sample gives the same. Two samples give sample for both and pass.
  // Explicit with table leaves table in other, so the test below refuses it.
  const int model = k[0] == objects::kKindSample ? k[1] : k[0];
  const int other = k[0] == objects::kKindSample ? k[0] : k[1];
  return other == objects::kKindSample &&
         (model == objects::kKindExplicit || model == objects::kKindTable ||
          model == objects::kKindSample);
}

// --- Texts that follow the selection ----------------------------------------------
// The first item names the kind of new objects, the next two what editing
// the object in the current slot means for its kind.
ui::MsgId NewObjectText(const SelectionState& s) {
  // Follows CurrentKind, the kind set for new objects, and not the kind of the object in the
  // current slot, which the two functions below follow. Kinds other than sample and polyline share
  // the function text.
  if (s.CurrentKind == objects::kKindSample) return ui::MsgId::kMenuNewSample;
  if (s.CurrentKind == objects::kKindPolyline) return ui::MsgId::kMenuNewPolyline;
  return ui::MsgId::kMenuNewFunction;
}
// The empty slot is answered before the kind is looked at, with a text that names no kind; the
// item is unavailable then but still needs a caption.
ui::MsgId EditObjectText(const SelectionState& s) {
  if (!Current(s).occupied) return ui::MsgId::kMenuEditObject;
  switch (Current(s).kind) {
    case objects::kKindSample:
      return ui::MsgId::kMenuEditSample;
    case objects::kKindPolyline:
      return ui::MsgId::kMenuEditPolyline;
    default:
      return ui::MsgId::kMenuEditFunction;
  }
}
// A polyline gets the same general text as an empty slot, because CurrentNotPolyline makes the
// item unavailable in both cases. A value table has its degree to edit here and a sample its
// grouping; the remaining kinds have an interval.
ui::MsgId EditParamsText(const SelectionState& s) {
  if (!Current(s).occupied) return ui::MsgId::kMenuEditParams;
  switch (Current(s).kind) {
    case objects::kKindSample:
      return ui::MsgId::kMenuEditGrouping;
    case objects::kKindPolyline:
      return ui::MsgId::kMenuEditParams;
    case objects::kKindTable:
      return ui::MsgId::kMenuEditDegree;
    default:
      return ui::MsgId::kMenuEditInterval;
  }
}

// --- Handlers -------------------------------------------------------------------
void Exit(int, int) {
  // Only sets a flag, so StartCommand still runs to its end and its scoped objects are destroyed
  // in the usual way.
  Shell().exit = true;
}
void Calculator(int, int) {
  ui::CalculatorCommand();
}
void HelpContents(int, int) {
  ui::ShowHelpContents();
}
void LoadDesktop(int, int) {
  LoadDesktopCommand();
}
// Differs from SaveDesktopAs only in the flag passed on: false for the plain save on F2, true for
// the menu item that saves under a name.
void SaveDesktop(int, int) {
  SaveDesktopCommand(false);
}
void SaveDesktopAs(int, int) {
  SaveDesktopCommand(true);
}
void AboutBox(int, int) {
  // The qualification is needed: inside this namespace the plain name finds this two-argument
  // handler first and hides the function that draws the box, so the call without arguments would
  // not compile.
  shell::AboutBox();
}
void KindSetting(int, int) {
  KindSettingCommand();
}
// Table rows hold plain function pointers that receive only the mouse position. Anything else a
// handler needs, here the kind, has to be a template argument, which gives each value a function
// of its own. The scale, slot, mark, integral and zoom handlers below do the same.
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
// Serves two rows: it is the handler of the clear command and also what the plot command does when
// nothing is marked, so a change here affects both F7 and F5.
void ClearPicture(int, int) {
  objects::ClearPicture();
}
// A polyline has no parameters: a click on its second line of the object
// panel redraws the status table, as an edit that changes nothing does. With
// the current slot empty the click does nothing.
void PolylineSecondLine(int, int) {
  if (!objects::CurrentSlotObject()) return;
  objects::DrawStatusSlots(true);
  objects::ShowObjectPanel();
}
// The table uses mode 0 for Alt-U, which also has a toolbar button, and mode 1 for Alt-A.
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
// The table instantiates this and ToggleMark for slots 1 to 5, so slots are counted from 1 here,
// not from 0.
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
  // Only x matters: the zone that led to this command has already settled which row of the screen
  // was pressed, and x tells the slot within it.
  objects::SelectSlotCommand(objects::SlotUnderMouse(x));
}
void ToggleMarkUnderMouse(int x, int) {
  objects::ToggleMarkCommand(objects::SlotUnderMouse(x));
}
// The calculus commands: integrals, areas and volumes, arc length,
// arithmetic on functions, the tangent.
template <int Kind>
void Integral(int, int) {
  // The table passes 1 for the plain integral, 2 for the volume about Ox and 3 for the volume
  // about Oy.
  analysis::IntegralCommand(Kind);
}
// Numbered like Integral: 1 is the area between the two functions, 2 the Ox volume and 3 the Oy
// volume. Its rows require exactly two marked functions, while those of Integral accept one or
// more.
template <int Kind>
void TwoFunctionIntegral(int, int) {
  analysis::TwoFunctionCommand(Kind);
}
void ArcLength(int, int) {
  analysis::ArcLengthCommand();
}
void Distance(int, int) {
  analysis::DistanceCommand();
}
void ArithmeticMenu(int, int) {
  analysis::ArithmeticMenuCommand();
}
void Tangent(int, int) {
  objects::TangentCommand();
}
// The statistics menu.
void ChartType(int, int) {
  stats::ChooseChartTypeCommand();
}
void FrequencyTable(int, int) {
  stats::ShowFrequencyTableCommand();
}
void Characteristics(int, int) {
  // This runs inside the SlotChangeScope that StartCommand has already opened, so the note is made
  // while the command's changes are being followed.
  objects::RecordNoChange();            // the means it fills in are no change of the sample
  stats::ShowCharacteristicsCommand();  // each does nothing for the other kind
  stats::ShowFitCommand();
}
void Pearson(int, int) {
  stats::PearsonTest();
}
// The polyline measures.
void PolylineLength(int, int) {
  stats::PolylineLengthCommand();
}
void PolygonArea(int, int) {
  stats::PolygonAreaCommand();
}
void TransformMenu(int, int) {
  geometry::TransformMenuCommand();
}
// The label cell of the kind selector under the mouse.
void KindUnderMouse(int x, int) {
  // Unlike the Alt keys, which fix the kind at compile time through SetKind, the kind here is
  // worked out from x by the current screen layout.
  objects::SetCurrentKind(ui::Layout().KindAt(x));
}

// Pointing at the graph.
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
void RelationSystem(int, int) {
  analysis::RelationSystemCommand();
}
void Circle(int, int) {
  geometry::CircleCommand();
}

// Taking back the last change to the slots; the bar shows what was taken
// back until the next key.
void UndoSlotChange(int, int) {
  // Undo is started like any other command, so it too runs inside the SlotChangeScope that
  // StartCommand opens. The text it returns is kept in the shell state for the bar.
  Shell().hint_once = objects::UndoCommand();
}
// Exploring the picture: a press in the graph area (a drag, or the graph
// cursor where it was let go), the wheel, the zoom keys, back.
void PressOnGraph(int x, int y) {
  analysis::PressOnGraphCommand(x, y);
}
void WheelZoom(int x, int y) {
  // KeyToCode turns the wheel's character into this command whatever produced it, so a real turn
  // has to be confirmed here. When TakeWheel gives false, nothing is zoomed.
  int notches = 0;
  if (ui::TakeWheel(notches)) analysis::WheelZoomCommand(x, y, notches);  // not Ctrl-C
}
// The sign gives the direction: the table uses 1 for '+' (zoom in) and -1 for '-' (zoom out). No
// mouse position is passed on, unlike in WheelZoom.
template <int Notches>
void CentreZoom(int, int) {
  analysis::CentreZoomCommand(Notches);
}
void PreviousWindow(int, int) {
  analysis::PreviousWindowCommand();
}

// --- The table ------------------------------------------------------------------
using M = ui::MsgId;
// Short names for the start column of the table. In StartCommand, D leaves the windows alone, W
// closes the top window and then restores the bar cell, and C closes the top window only.
constexpr Start D = Start::kDirect, W = Start::kWrapped, C = Start::kCloseTop;
// Fills the text column of rows that have no menu item. RowText hands it back as it stands for
// such a row.
constexpr M kNoText = M::kCount;
constexpr std::nullptr_t kNone = nullptr;  // no text rule, nothing while unavailable
namespace scan = platform;

// clang-format off
constexpr CommandRow kCommands[] = {
  // code            menu row button key               zone                   text                    text now        available                   unavailable         start handler
  // "Объект"
  {150,              0,   0,  0,     scan::kScanF4,    0,                     M::kMenuNewObject,      NewObjectText,  FreeSlot,                   kNone,              W,    NewObject},
  {151,              0,   1,  -1,    0,                ui::kZoneFormulaLine,  M::kMenuEditObject,     EditObjectText, HasCurrent,                 kNone,              W,    EditObject},
  {152,              0,   2,  -1,    0,                ui::kZoneSecondLine,   M::kMenuEditParams,     EditParamsText, CurrentNotPolyline,         PolylineSecondLine, W,    EditParameters},
  {153,              0,   3,  -1,    scan::kScanF3,    0,                     M::kMenuLoad,           kNone,          Always,                     kNone,              W,    LoadDesktop},
  {154,              0,   4,  -1,    scan::kScanF2,    0,                     M::kMenuSave,           kNone,          Always,                     kNone,              W,    SaveDesktop},
  {155,              0,   5,  -1,    0,                0,                     M::kMenuSaveAs,         kNone,          Always,                     kNone,              W,    SaveDesktopAs},
  {156,              0,   6,  1,     scan::kScanF8,    0,                     M::kMenuDelete,         kNone,          HasCurrent,                 kNone,              W,    DeleteObject},
  {157,              0,   7,  -1,    0,                0,                     M::kMenuChoose,         kNone,          Always,                     kNone,              W,    ChooseObjects},
  {158,              0,   8,  -1,    0,                0,                     M::kMenuCircle,         kNone,          FreeSlot,                   kNone,              W,    Circle},
  // "График"
  {160,              1,   0,  3,     scan::kScanF5,    0,                     M::kMenuPlot,           kNone,          SomeMarked,                 ClearPicture,       W,    DrawMarked},
  {161,              1,   1,  4,     scan::kScanF6,    0,                     M::kMenuZoom,           kNone,          Always,                     kNone,              W,    Zoom},
  {162,              1,   2,  5,     scan::kScanF7,    0,                     M::kMenuClear,          kNone,          Always,                     kNone,              W,    ClearPicture},
  {163,              1,   3,  -1,    scan::kScanF9,    0,                     M::kMenuCoordinates,    kNone,          Always,                     kNone,              W,    Coordinates},
  // "Операции"
  {170,              2,   0,  -1,    0,                0,                     M::kMenuArithmetic,     kNone,          TwoExplicitFunctions,       kNone,              D,    ArithmeticMenu},
  {171,              2,   1,  -1,    0,                0,                     M::kMenuInequality,     kNone,          SomeFunction,               kNone,              D,    Inequality},
  {172,              2,   2,  -1,    0,                0,                     M::kMenuTangent,        kNone,          CurrentExplicit,            kNone,              W,    Tangent},
  {173,              2,   3,  -1,    0,                0,                     M::kMenuArcLength,      kNone,          SomeCurve,                  kNone,              W,    ArcLength},
  {174,              2,   4,  -1,    0,                0,                     M::kMenuRelationSystem, kNone,          PlottedRelation,            kNone,              W,    RelationSystem},
  {175,              2,   5,  -1,    0,                0,                     M::kMenuFunctionSystem, kNone,          PlottedExplicit,            kNone,              W,    SystemInequality},
  {176,              2,   6,  -1,    0,                0,                     M::kMenuRelationValue,  kNone,          CurrentRelation,            kNone,              W,    RelationValue},
  {177,              2,   7,  -1,    0,                0,                     M::kMenuPolylineLength, kNone,          CurrentPolyline,            kNone,              W,    PolylineLength},
  {178,              2,   8,  -1,    0,                0,                     M::kMenuDistance,       kNone,          FreeSlot,                   kNone,              W,    Distance},
  {179,              2,   9,  -1,    0,                0,                     M::kMenuTransform,      kNone,          FreeSlotAndCurrentPolyline, kNone,              D,    TransformMenu},
  // "Интегралы"
  {180,              3,   0,  -1,    scan::kScanF10,   0,                     M::kMenuIntegral,       kNone,          SomeFunction,               kNone,              W,    Integral<1>},
  {181,              3,   1,  -1,    0,                0,                     M::kMenuArea,           kNone,          TwoFunctions,               kNone,              W,    TwoFunctionIntegral<1>},
  {182,              3,   2,  -1,    0,                0,                     M::kMenuV2Ox,           kNone,          TwoFunctions,               kNone,              W,    TwoFunctionIntegral<2>},
  {183,              3,   3,  -1,    0,                0,                     M::kMenuV2Oy,           kNone,          TwoFunctions,               kNone,              W,    TwoFunctionIntegral<3>},
  {184,              3,   4,  -1,    0,                0,                     M::kMenuVolumeOx,       kNone,          SomeFunction,               kNone,              W,    Integral<2>},
  {185,              3,   5,  -1,    0,                0,                     M::kMenuVolumeOy,       kNone,          SomeFunction,               kNone,              W,    Integral<3>},
  {186,              3,   6,  6,     0,                0,                     M::kMenuAreaByPoints,   kNone,          Always,                     kNone,              W,    AreaByPoints},
  {187,              3,   7,  -1,    0,                0,                     M::kMenuPolygonArea,    kNone,          CurrentClosedPolyline,      kNone,              W,    PolygonArea},
  // "Установки"
  {190,              4,   0,  -1,    0,                0,                     M::kMenuSetKind,        kNone,          Always,                     kNone,              D,    KindSetting},
  {191,              4,   1,  -1,    0,                0,                     M::kMenuSetScale,       kNone,          Always,                     kNone,              D,    ScaleSetting},
  {192,              4,   2,  -1,    0,                0,                     M::kMenuPlotPoints,     kNone,          Always,                     kNone,              W,    PlotPoints},
  {193,              4,   3,  -1,    0,                0,                     M::kMenuCoordType,      kNone,          Always,                     kNone,              D,    CoordinateType},
  // "Стат."
  {200,              5,   0,  -1,    0,                0,                     M::kMenuChartType,      kNone,          SomeSample,                 kNone,              D,    ChartType},
  {201,              5,   1,  -1,    0,                0,                     M::kMenuFrequencyTable, kNone,          CurrentSample,              kNone,              W,    FrequencyTable},
  {202,              5,   2,  -1,    0,                0,                     M::kMenuStatInfo,       kNone,          CurrentSampleOrTable,       kNone,              W,    Characteristics},
  {203,              5,   3,  -1,    0,                0,                     M::kMenuPearson,        kNone,          PearsonPair,                kNone,              W,    Pearson},
  // "Другое"
  {210,              6,   0,  8,     0,                0,                     M::kMenuHelp,           kNone,          Always,                     kNone,              W,    HelpContents},
  {211,              6,   1,  7,     kScanAltC,        0,                     M::kMenuCalculator,     kNone,          Always,                     kNone,              W,    Calculator},
  {212,              6,   2,  -1,    0,                0,                     M::kMenuExit,           kNone,          Always,                     kNone,              D,    Exit},
  // Without a menu item: the toolbar's about box, keys and screen zones.
  {213,              -1,  -1, 9,     0,                0,                     kNoText,                kNone,          Always,                     kNone,              D,    AboutBox},
  {17,               -1,  -1, -1,    0,                ui::kZoneGraph,        kNoText,                kNone,          Always,                     kNone,              D,    PressOnGraph},  // drag, or the graph cursor at the point
  {18,               -1,  -1, -1,    0,                ui::kZoneMarkRow,      kNoText,                kNone,          Always,                     kNone,              D,    ToggleMarkUnderMouse},
  {19,               -1,  -1, -1,    0,                ui::kZoneSlotRow,      kNoText,                kNone,          Always,                     kNone,              D,    SelectSlotUnderMouse},
  {29,               -1,  -1, -1,    0,                ui::kZoneKindSelector, kNoText,                kNone,          Always,                     kNone,              D,    KindUnderMouse},
  {kScanAltT,        -1,  -1, -1,    kScanAltT,        0,                     kNoText,                kNone,          Always,                     kNone,              C,    SetKind<objects::kKindParametric>},
  {kScanAltP,        -1,  -1, -1,    kScanAltP,        0,                     kNoText,                kNone,          Always,                     kNone,              C,    SetKind<objects::kKindTable>},
  {kScanAltS,        -1,  -1, -1,    kScanAltS,        0,                     kNoText,                kNone,          Always,                     kNone,              C,    SetKind<objects::kKindSample>},
  {kScanAltF,        -1,  -1, -1,    kScanAltF,        0,                     kNoText,                kNone,          Always,                     kNone,              C,    SetKind<objects::kKindPolar>},
  {kScanAltG,        -1,  -1, -1,    kScanAltG,        0,                     kNoText,                kNone,          Always,                     kNone,              C,    SetKind<objects::kKindRelation>},
  {kScanAltX,        -1,  -1, -1,    kScanAltX,        0,                     kNoText,                kNone,          Always,                     kNone,              C,    SetKind<objects::kKindExplicit>},
  {kScanAltB,        -1,  -1, -1,    kScanAltB,        0,                     kNoText,                kNone,          Always,                     kNone,              C,    SetKind<objects::kKindPolyline>},
  {kScanAltU,        -1,  -1, 2,     kScanAltU,        0,                     kNoText,                kNone,          Always,                     kNone,              D,    SetScaleMode<0>},
  {kScanAltA,        -1,  -1, -1,    kScanAltA,        0,                     kNoText,                kNone,          Always,                     kNone,              D,    SetScaleMode<1>},
  {scan::kScanAltF1, -1,  -1, -1,    scan::kScanAltF1, 0,                     kNoText,                kNone,          Always,                     kNone,              C,    ToggleMark<1>},
  {scan::kScanAltF2, -1,  -1, -1,    scan::kScanAltF2, 0,                     kNoText,                kNone,          Always,                     kNone,              C,    ToggleMark<2>},
  {scan::kScanAltF3, -1,  -1, -1,    scan::kScanAltF3, 0,                     kNoText,                kNone,          Always,                     kNone,              C,    ToggleMark<3>},
  {scan::kScanAltF4, -1,  -1, -1,    scan::kScanAltF4, 0,                     kNoText,                kNone,          Always,                     kNone,              C,    ToggleMark<4>},
  {scan::kScanAltF5, -1,  -1, -1,    scan::kScanAltF5, 0,                     kNoText,                kNone,          Always,                     kNone,              C,    ToggleMark<5>},
  {scan::kScanAlt1,  -1,  -1, -1,    scan::kScanAlt1,  0,                     kNoText,                kNone,          Always,                     kNone,              C,    SelectSlot<1>},
  {scan::kScanAlt2,  -1,  -1, -1,    scan::kScanAlt2,  0,                     kNoText,                kNone,          Always,                     kNone,              C,    SelectSlot<2>},
  {scan::kScanAlt3,  -1,  -1, -1,    scan::kScanAlt3,  0,                     kNoText,                kNone,          Always,                     kNone,              C,    SelectSlot<3>},
  {scan::kScanAlt4,  -1,  -1, -1,    scan::kScanAlt4,  0,                     kNoText,                kNone,          Always,                     kNone,              C,    SelectSlot<4>},
  {scan::kScanAlt5,  -1,  -1, -1,    scan::kScanAlt5,  0,                     kNoText,                kNone,          Always,                     kNone,              C,    SelectSlot<5>},
  {kScanAltBackspace, -1,  -1, -1,    kScanAltBackspace, 0,                     kNoText,                kNone,          Always,                     kNone,              W,    UndoSlotChange},  // take back
  // Exploring the picture from the menu bar (the last column: the character that starts it).
  {kCodeWheelZoom,   -1,  -1, -1,    0,                0,                     kNoText,                kNone,          Always,                     kNone,              D,    WheelZoom,          ui::kCharWheel},
  {kCodeZoomIn,      -1,  -1, -1,    0,                0,                     kNoText,                kNone,          Always,                     kNone,              D,    CentreZoom<1>,      '+'},
  {kCodeZoomOut,     -1,  -1, -1,    0,                0,                     kNoText,                kNone,          Always,                     kNone,              D,    CentreZoom<-1>,     '-'},
  {kCodePreviousWindow, -1, -1, -1,  0,                0,                     kNoText,                kNone,          Always,                     kNone,              D,    PreviousWindow,     ui::kCharBackspace},
};
// clang-format on
constexpr size_t kRowCount = std::size(kCommands);
// The undo row is found by kScanAltBackspace, while the input module has its own constant for the
// key. If one of them changed without the other, the key press would no longer reach the row, so
// the build stops instead.
static_assert(int{kScanAltBackspace} == int{platform::kScanBackspace});

// A row written without its handler would compile, and StartCommand would quietly do nothing for
// it, since it skips null handlers. As the table is constexpr, this loop can find such a row while
// compiling.
constexpr bool EveryRowHasAHandler() {
  for (const CommandRow& c : kCommands)
    if (c.run == nullptr) return false;
  return true;
}
static_assert(EveryRowHasAHandler(), "every row of the command table needs a handler");

// One argument-less predicate per row, for the menu items.
template <size_t I>
bool AvailableRow() {
  // The selection is read at each call, so an item follows the slots as they change. The row is a
  // template argument because a pointer to a function without arguments has no other way to carry
  // it.
  return kCommands[I].available(objects::Selection());
}
// The index sequence 0, 1, 2 and so on expands to one AvailableRow per table row, in table order.
template <size_t... I>
constexpr std::array<bool (*)(), kRowCount> MakeRowPredicates(std::index_sequence<I...>) {
  return {AvailableRow<I>...};
}
// Element i belongs to kCommands[i]. Both the length and the order come from the table, so adding
// or moving a row needs no change here.
constexpr auto kRowPredicates = MakeRowPredicates(std::make_index_sequence<kRowCount>());

}  // namespace

// --- Look-ups and dispatch ----------------------------------------------------------
std::span<const CommandRow> CommandTable() {
  // The span views the static table, so it stays valid for the whole run. A row's position in it
  // is the index that RowAvailability expects.
  return kCommands;
}

// Codes, key scan codes and screen zones share one range of numbers, and the first row that
// matches in any of the three columns wins. For example, 150 and the scan code of F4 both give the
// new-object row. A number added to one column must therefore not occur in the other two for a
// different command.
const CommandRow* FindCommand(int code) {
  // Zero fills the key and zone columns of rows that have none, so without this test code 0 would
  // match the very first row through its empty zone.
  if (code <= 0) return nullptr;
  for (const CommandRow& c : kCommands)
    if (c.code == code || c.key == code || c.zone == code) return &c;
  return nullptr;
}

// Menus and rows are counted from 0: menu 1, row 2 is command 162, which clears the picture. Pass
// real positions only, since -1 for both would match the first row without a menu item. Null means
// that no row has the position.
const CommandRow* MenuCommand(int menu, int row) {
  for (const CommandRow& c : kCommands)
    if (c.menu == menu && c.row == row) return &c;
  return nullptr;
}

const CommandRow* ToolbarCommand(int k) {
  // Rows without a button hold -1, so an unchecked -1 would give command 151, the first such row.
  // The upper limit comes from the number of buttons on the toolbar.
  if (k < 0 || k >= kToolbarButtons) return nullptr;
  for (const CommandRow& c : kCommands)
    if (c.button == k) return &c;
  return nullptr;
}

// A rule in the text-now column takes precedence over the fixed text. The caller supplies the
// selection, so the caption fits the state it is asked about.
ui::MsgId RowText(const CommandRow& c, const SelectionState& s) {
  return c.text_now ? c.text_now(s) : c.text;
}

// Takes an index into the table and returns a pointer to a function without arguments that gives
// bool. An index past the end gets a predicate that is always true instead of a read beyond the
// array; a negative number converted to size_t lands there as well.
bool (*RowAvailability(size_t index))() {
  return index < kRowCount ? kRowPredicates[index] : ui::AlwaysAvailable;
}

// Turns a key press in the menu bar into a number for DispatchCommand. The column and row matter
// only for Enter, where they name the item to start.
int KeyToCode(int column, int row, uint8_t character, uint8_t scan) {
  // Function keys and Alt combinations carry no character and go by their scan code, which
  // FindCommand then matches against the key column. This has to come first, because the tests
  // below are about characters.
  if (character == 0) return scan;
  if (character == ui::kCharEnter) return ItemCode(column, row);
  // Esc gives 0, which DispatchCommand ignores.
  if (character == ui::kCharEsc) return 0;
  // Characters with a row of their own become that row's code: '+' gives kCodeZoomIn, which
  // DispatchCommand resolves to CentreZoom<1>. The character column is searched here and not in
  // FindCommand, so a character's value is not confused with a scan code or a zone.
  for (const CommandRow& c : kCommands)
    if (c.character == character) return c.code;
  return character;
}

void DispatchCommand(int code, int x, int y) {
  // Code 0 means no command, so it leaves last_command and dispatch_count as they were.
  if (code == 0) return;
  ShellState& s = Shell();
  // Recorded before the look-up and before the handler runs: a code that matches no row still
  // counts as dispatched, and a handler that reads the shell state finds its own code there.
  s.last_command = code;
  ++s.dispatch_count;
  const CommandRow* c = FindCommand(code);
  if (c) StartCommand(*c, x, y);
}

// Runs one row: first the windows are put away as the start column says, then the help topic is
// set, the rule is asked, and the handler runs with the slot changes being followed. The window is
// closed even if the rule then refuses the command.
void StartCommand(const CommandRow& row, int x, int y) {
  switch (row.start) {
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
  // A command with a menu item answers F1 in its dialogs with that item's
  // topic (from the item or from its key alike), unless a dialog names its own.
  const ui::ScopedInputSettings help;
  // Rows without a menu item hold -1 and have no topic of their own, so the help settings stay as
  // they are for them.
  if (row.menu >= 0) ui::SetMenuItemHelp(row.menu, row.row);
  // The one place where a command's rule is asked before it runs: an
  // unavailable menu item never gets here, a key, zone or toolbar button of
  // an unavailable command does what its row says for that case.
  void (*const handler)(int, int) = row.available(objects::Selection()) ? row.run : row.unavailable;
  // And the one place where what a command did to the slots is recorded, so
  // that it can be taken back.
  const objects::SlotChangeScope journal;
  // Null means that the command is unavailable and its row names nothing to do instead. With
  // nothing marked, F5 clears the picture, because the plot row names ClearPicture for that case;
  // F8 on an empty slot does nothing. The mouse position is passed to every handler, though only
  // those for zones and the wheel use it.
  if (handler) handler(x, y);
}

}  // namespace shell
