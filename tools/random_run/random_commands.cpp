// The commands of the random-input run: the geometry of the menus, popups,
// toolbar and status table the clicks aim at, the pools of answers, and one
// recipe per command.
//
// Intervals of curves and user windows stay bounded (|values| up to 1E4 and
// windows no narrower than 1E-3): a walk over a longer interval or in a
// tinier window takes hours, which is no fault a random run should wait for.
#include "random_run/random_commands.h"

#include <algorithm>
#include <functional>

#include "random_run/random_writer.h"

namespace random_run {
namespace {

using writer::Value;
using writer::Writer;

// The cell, 14 for the 480-line modes and 9 for CGA, is the text row height that MenuClicks
// multiplies by. A wrong value moves its clicks off the rows they aim at.
constexpr Mode kModes[] = {{"", 640, 480, 14},
                           {"CGA", 640, 200, 9},
                           {"EGA", 640, 350, 12},
                           {"VGA", 640, 480, 14},
                           {"HERC", 720, 348, 12}};

// The pull-downs' widths, as the menu bar lays them out.
constexpr int kPullDownWidths[7] = {152, 120, 184, 200, 144, 136, 152};

// Each value is at once the index of a row in kCommands and the argument of Run, so both lists
// must keep the same order. A recipe added here without a row there still compiles: the table is
// sized by kRecipeCount, and the rows at its end are then filled with default values.
enum Recipe {
  kNewExplicit,
  kNewPolar,
  kNewParametric,
  kNewRelation,
  kNewSample,
  kNewTable,
  kNewPolyline,
  kEditObject,
  kEditParameters,
  kLoad,
  kSave,
  kSaveAs,
  kDelete,
  kChoose,
  kCircle,
  kPlot,
  kZoom,
  kClear,
  kCoordinates,
  kArithmetic,
  kInequality,
  kTangent,
  kArcLength,
  kRelationSystem,
  kFunctionSystem,
  kRelationValue,
  kPolylineLength,
  kDistance,
  kTransform,
  kIntegral,
  kArea,
  kV2Ox,
  kV2Oy,
  kVolumeOx,
  kVolumeOy,
  kAreaByPoints,
  kPolygonArea,
  kSetKind,
  kSetScale,
  kPlotPoints,
  kCoordinateType,
  kChartType,
  kFrequencyTable,
  kCharacteristics,
  kPearson,
  kHelpContents,
  kCalculator,
  kExit,
  kToolbar,
  kStatusTable,
  kSlotKeys,
  kUserScale,
  kAutoScale,
  kHelpHere,
  kGraphClick,
  kPrintScreen,
  kScenarioFunctions,
  kScenarioStatistics,
  kScenarioPolyline,
  kScenarioRelation,
  kScenarioCurves,
  kScenarioDesktop,
  kRecipeCount
};

// Each row gives a name, a menu, a row of its pull-down and a weight for DrawCommand; -1 marks a
// command that is not opened from a menu. The weights add up to 217, so "new y(x)" with 8 is drawn
// about once in 27 times. The seven "new" rows share menu 0, row 0: their recipes tell the kinds
// apart by the number they give NewObject.
constexpr CommandInfo kCommands[kRecipeCount] = {
    {"new y(x)", 0, 0, 8},
    {"new r(f)", 0, 0, 6},
    {"new x(t), y(t)", 0, 0, 6},
    {"new G(x,y)", 0, 0, 6},
    {"new sample", 0, 0, 8},
    {"new value table", 0, 0, 8},
    {"new polyline", 0, 0, 8},
    {"edit object", 0, 1, 4},
    {"edit parameters", 0, 2, 4},
    {"load desktop", 0, 3, 4},
    {"save desktop", 0, 4, 4},
    {"save desktop as", 0, 5, 4},
    {"delete object", 0, 6, 4},
    {"choose objects", 0, 7, 3},
    {"circle", 0, 8, 4},
    {"plot", 1, 0, 6},
    {"zoom", 1, 1, 3},
    {"clear", 1, 2, 2},
    {"coordinates", 1, 3, 3},
    {"arithmetic", 2, 0, 3},
    {"inequality", 2, 1, 3},
    {"tangent", 2, 2, 3},
    {"arc length", 2, 3, 3},
    {"relation system", 2, 4, 3},
    {"function system", 2, 5, 3},
    {"relation value", 2, 6, 3},
    {"polyline length", 2, 7, 3},
    {"distance", 2, 8, 3},
    {"polyline transformation", 2, 9, 4},
    {"integral", 3, 0, 3},
    {"area between", 3, 1, 2},
    {"volume between Ox", 3, 2, 2},
    {"volume between Oy", 3, 3, 2},
    {"volume Ox", 3, 4, 2},
    {"volume Oy", 3, 5, 2},
    {"area by points", 3, 6, 3},
    {"polygon area", 3, 7, 3},
    {"set kind", 4, 0, 2},
    {"set scale", 4, 1, 2},
    {"plot points", 4, 2, 2},
    {"coordinate type", 4, 3, 2},
    {"chart type", 5, 0, 3},
    {"frequency table", 5, 1, 3},
    {"characteristics", 5, 2, 3},
    {"Pearson", 5, 3, 4},
    {"help contents", 6, 0, 2},
    {"calculator", 6, 1, 2},
    {"exit", 6, 2, 1},
    {"toolbar", -1, -1, 4},
    {"status table", -1, -1, 4},
    {"slot and mark keys", -1, -1, 4},
    {"user scale", -1, -1, 3},
    {"automatic scale", -1, -1, 2},
    {"help here", -1, -1, 3},
    {"graph click", -1, -1, 2},
    {"print screen", -1, -1, 1},
    // A few objects made with care in emptied slots, then the commands that
    // need just them.
    {"scenario: two functions", -1, -1, 5},
    {"scenario: statistics", -1, -1, 5},
    {"scenario: polyline", -1, -1, 4},
    {"scenario: relation", -1, -1, 3},
    {"scenario: curves", -1, -1, 3},
    {"scenario: desktop", -1, -1, 3},
};

// HostileNames puts these names before kOddNames. The bytes \xff and \xfe cannot occur in valid
// UTF-8, so one name here is no decodable text.
const char* const kRunFiles[] = {"data.txt",
                                 "pairs.txt",
                                 "freq.txt",
                                 "bad.txt",
                                 "empty.txt",
                                 "many.txt",
                                 "dir",
                                 "dir/inner.txt",
                                 "fifo",
                                 "sock",
                                 "null",
                                 "zero",
                                 "link-file",
                                 "link-dir",
                                 "link-out",
                                 "link-out-file",
                                 "dangling",
                                 "dangling-out",
                                 "loop",
                                 "TALX1.DSK",
                                 "Дані.txt",
                                 "bad\xff\xfe.txt",
                                 "\x01ctl\x1b.txt"};
// Names that lead out, or that no file system takes well.
const char* const kOddNames[] = {"../outside/data.txt",
                                 "../x.dsk",
                                 "../../x.dsk",
                                 "/",
                                 ".",
                                 "..",
                                 "link-out/data.txt",
                                 "link-out/new.dsk",
                                 "link-dir/../data.txt",
                                 "*.*",
                                 "?",
                                 "new.dsk",
                                 "NEW.DSK",
                                 "a\x01b",
                                 "\x1b[2J",
                                 "\xc3\x28",
                                 "\xff",
                                 "dir/",
                                 "dir/new.txt",
                                 " ",
                                 "a b.txt",
                                 "TALX1.BAK"};

}  // namespace

namespace writer {
// Writes the input lines of one command in the order the program's dialogs ask for them. The index
// must be below kRecipeCount, which AppendCommand checks before it calls. Scenario recipes come
// back here through Scenario and Then; this ends because no scenario stands in the lists they draw
// from.
void Writer::Run(size_t index) {
  const CommandInfo& c = kCommands[index];
  const int h = H();
  // There is no default, so a compiler that warns about unhandled enumerators points out a recipe
  // left without a case.
  switch (static_cast<Recipe>(index)) {
    case kNewExplicit:
      NewObject(0);
      Answer(Value::kX);
      Interval(Value::kLimit);
      // F5 is the key of kPlot. Leaving it out four times in ten lets the next command meet an
      // object that was entered but not plotted.
      if (rng_.Percent(60)) Key("F5");
      break;
    case kNewPolar:
      NewObject(1);
      Answer(Value::kF);
      Interval(Value::kCurveLimit);
      if (rng_.Percent(60)) Key("F5");
      break;
    case kNewParametric:
      NewObject(2);
      Answer(Value::kXT);
      Answer(Value::kYT);
      Interval(Value::kCurveLimit);
      if (rng_.Percent(60)) Key("F5");
      break;
    case kNewRelation:
      // The numbers given to NewObject do not follow the order of the recipes: the relation is 5,
      // while the sample is 3 and the value table 4.
      NewObject(5);
      Answer(Value::kXY);
      // Four ends make two intervals, as in kScenarioRelation, which types -3, 3, -3, 3.
      for (int i = 0; i < 4; ++i) Answer(Value::kCurveLimit);
      if (rng_.Percent(60)) Key("F5");
      break;
    case kNewSample:
      NewObject(3);
      SampleEntry();
      if (rng_.Percent(50)) Key("F5");
      break;
    case kNewTable:
      NewObject(4);
      PointsEntry();
      Answer(Value::kCount);  // the degree
      if (rng_.Percent(50)) Key("F5");
      break;
    case kNewPolyline:
      NewObject(6);
      Popup(150, 7 * h, Item(1));  // closed or open
      PointsEntry();
      if (rng_.Percent(50)) Key("F5");
      break;
    case kEditObject:
      if (rng_.Percent(30))
        Click(500, 10 * h);  // the object panel's formula line
      else
        Open(c.menu, c.row);
      // The dialog is drawn without looking at the kind of object being edited, so the answers may
      // well belong to another kind. The program then has to cope with text that does not fit its
      // fields.
      switch (rng_.Below(4)) {
        case 0:
          Answer(Value::kX);
          Interval(Value::kCurveLimit);
          break;
        case 1:
          SampleEntry();
          break;
        // This joins two dialogs: the popup of kNewPolyline and the closing degree of kNewTable,
        // with the points they share between them.
        case 2:
          Popup(150, 7 * h, Item(1));
          PointsEntry();
          Answer(Value::kCount);
          break;
        default:
          Answer(Value::kXY);
          for (int i = 0; i < 4; ++i) Answer(Value::kCurveLimit);
          break;
      }
      break;
    case kEditParameters:
      if (rng_.Percent(30))
        Click(500, 15 * h);  // the panel's second line
      else
        Open(c.menu, c.row);
      // The number of fields depends on the object, so one to four answers are given, which may be
      // too few or too many.
      for (int i = rng_.Range(1, 4); i > 0; --i)
        Answer(rng_.Percent(50) ? Value::kCurveLimit : Value::kCount);
      break;
    case kLoad:
      Open(c.menu, c.row, "F3");
      Chooser();
      if (rng_.Percent(30)) Key("Enter");  // a message box, if one came
      break;
    case kSave:
    case kSaveAs:
      // The two commands differ only in the shortcut: F2 belongs to kSave, and kSaveAs passes
      // nullptr because it has none.
      Open(c.menu, c.row, index == kSave ? "F2" : nullptr);
      Chooser();
      if (rng_.Percent(40)) Key("Enter");
      break;
    case kDelete:
      // One time in five the toolbar is used in place of the menu or F8. Button k, counted from 0,
      // starts at h + 14 + 18 * k, and the 8 added aims near its middle. This is button 1; with h
      // = 14 the click is at y = 54. The other toolbar clicks in this function use the same
      // formula.
      if (rng_.Percent(20))
        Click(19, h + 14 + 18 + 8);
      else
        Open(c.menu, c.row, "F8");
      break;
    case kChoose:
      Open(c.menu, c.row);
      for (int i = rng_.Range(1, 8); i > 0; --i) {
        const char* const kKeys[] = {"Left", "Right", "Space", "Enter", "Alt-F1", "Alt-2", "Tab"};
        Key(rng_.Pick(kKeys));
      }
      Key(rng_.Percent(50) ? "Esc" : "Enter");
      break;
    case kCircle: {
      Open(c.menu, c.row);
      // Item takes the highest choice, not the number of choices: 5 here goes with the six entries
      // of each array below.
      const int way = Item(5);
      Popup(150, 7 * h, way);
      // Both arrays are indexed by the way chosen: how many points are picked on the graph and how
      // many are typed. Way 1, for example, takes one pick and two typed points, and way 4 takes
      // four typed points and no pick.
      const int picks[6] = {2, 1, 1, 1, 0, 0}, numbers[6] = {0, 2, 1, 2, 4, 3};
      // From way 3 on the typed points come before the picks; the other ways pick first. Changing
      // the order would send coordinates to a step that waits for a pick.
      if (way >= 3) {
        for (int i = 0; i < 2; ++i) Answer(Value::kPoint);
        // Two points are already typed, so only the rest follow: none for way 3, two for way 4,
        // one for way 5. The numbers of these ways are at least 2, so the count does not go below
        // zero.
        for (int i = 0; i < numbers[way] - 2; ++i) Answer(Value::kPoint);
        for (int i = 0; i < picks[way]; ++i) Pick();
      } else {
        for (int i = 0; i < picks[way]; ++i) Pick();
        for (int i = 0; i < numbers[way]; ++i) Answer(Value::kPoint);
      }
      break;
    }
    case kPlot:
      if (rng_.Percent(20))
        Click(19, h + 14 + 3 * 18 + 8);
      else
        Open(c.menu, c.row, "F5");
      if (rng_.Percent(10)) Key("Esc");  // stops a long plot
      break;
    case kZoom:
      if (rng_.Percent(20))
        Click(19, h + 14 + 4 * 18 + 8);
      else
        Open(c.menu, c.row, "F6");
      Pick();
      Pick();
      break;
    case kClear:
      if (rng_.Percent(20))
        Click(19, h + 14 + 5 * 18 + 8);
      else
        Open(c.menu, c.row, "F7");
      break;
    case kCoordinates:
    case kRelationValue:
      Open(c.menu, c.row, index == kCoordinates ? "F9" : nullptr);
      // The cursor makes up to 30 random steps. With a draw of 0 the mode is left by the Esc below
      // without a move, unless a click comes between.
      for (int i = rng_.Range(0, 30); i > 0; --i) Key(rng_.Pick(kArrows));
      if (rng_.Percent(30)) ClickGraph();
      Key("Esc");
      break;
    case kArithmetic:
      Open(c.menu, c.row);
      // The popups of this command, kInequality, kTransform, kSetKind, kSetScale, kCoordinateType
      // and kChartType lie at (row + 3) * h less a few pixels. Row 0 gives 3 * h here, and row 9
      // gives 12 * h for kTransform. Moving a command to another menu row therefore moves its
      // popup too.
      Popup(220, 3 * h - 5, Item(3));
      if (rng_.Percent(50)) Key("Enter");
      break;
    case kInequality:
      Open(c.menu, c.row);
      Popup(260, 4 * h - 4, Item(1));
      Answer(Value::kLimit);
      for (int i = rng_.Range(0, 3); i > 0; --i) Key("Enter");
      break;
    case kTangent:
      Open(c.menu, c.row);
      Answer(Value::kPoint);
      // The popup comes back after each choice, so the loop answers it up to four times and the
      // Esc after the loop leaves it.
      for (int i = rng_.Range(0, 4); i > 0; --i) {
        const int item = Item(2);
        Popup(420, 10 * h, item);
        // Only item 0 asks for a value; an answer after the other items would go to their window.
        if (item == 0) Answer(rng_.Percent(80) ? Value::kPoint : Value::kLimit);
        if (rng_.Percent(70)) Key("Enter");  // the window of the quotient or the tangent
      }
      Key("Esc");
      break;
    case kArcLength:
    case kIntegral:
    case kArea:
    case kV2Ox:
    case kV2Oy:
    case kVolumeOx:
    case kVolumeOy:
      Open(c.menu, c.row, index == kIntegral ? "F10" : nullptr);
      // Mostly the bounded kind of limit is used, because these commands work along the whole
      // interval and its length decides how long they run.
      Interval(rng_.Percent(90) ? Value::kCurveLimit : Value::kLimit);
      Key(rng_.Percent(90) ? "Enter" : "Esc");  // the result, or a long computation stopped
      break;
    case kRelationSystem:
    case kFunctionSystem:
      Open(c.menu, c.row);
      // Only the function system asks for the kind of inequality first. It uses the popup position
      // of kInequality, although its own menu row is 5.
      if (index == kFunctionSystem) {
        Popup(260, 4 * h - 4, Item(1));
        Answer(Value::kLimit);
      }
      Pick();
      Pick();
      // Together with the two picks above this gives two to five points.
      for (int i = rng_.Range(0, 3); i > 0; --i) Pick();
      if (rng_.Percent(50)) Answer(Value::kWeight);
      Key(rng_.Percent(80) ? "Enter" : "Esc");
      break;
    case kPolylineLength:
      Open(c.menu, c.row);
      Answer(Value::kCount);
      Answer(Value::kCount);
      Key("Enter");
      break;
    case kDistance: {
      Open(c.menu, c.row);
      const int way = Item(1);
      Popup(150, 7 * h, way);
      if (way == 0) {
        Pick();
      } else {
        Answer(Value::kPoint);
        Answer(Value::kPoint);
      }
      // This pick ends both ways: way 0 makes two picks in all, the other way two typed values and
      // one pick.
      Pick();
      break;
    }
    case kTransform: {
      Open(c.menu, c.row);
      const int what = Item(2);
      Popup(220, 12 * h - 5, what);
      // Item 0 needs two values and has no second popup, so it leaves the switch before the choice
      // between picking and typing.
      if (what == 0) {
        Answer(Value::kPoint);
        Answer(Value::kPoint);
        break;
      }
      const int way = Item(1);
      Popup(150, 7 * h, way);
      if (way == 0) {
        Pick();
        Pick();
      } else {
        // Typing takes four values for item 1 but one for item 2, whereas picking takes two points
        // for both.
        for (int i = what == 1 ? 4 : 1; i > 0; --i) Answer(Value::kPoint);
      }
      break;
    }
    case kAreaByPoints:
      if (rng_.Percent(20))
        Click(19, h + 14 + 6 * 18 + 8);
      else
        Open(c.menu, c.row);
      Pick();
      Pick();
      for (int i = rng_.Range(0, 3); i > 0; --i) Pick();
      // The number of points is open, so Esc ends the picking. Without it the weight would be
      // typed while the program still waits for points.
      Key("Esc");
      Answer(Value::kWeight);
      Key("Enter");
      break;
    case kPolygonArea:
    case kFrequencyTable:
    case kCharacteristics:
      Open(c.menu, c.row);
      for (int i = rng_.Range(0, 3); i > 0; --i) Key(rng_.Percent(50) ? "PgDn" : "Down");
      Key(rng_.Percent(80) ? "Enter" : "Esc");
      break;
    case kSetKind:
      Open(c.menu, c.row);
      Popup(400, 3 * h - 3, Item(6));
      break;
    case kSetScale: {
      Open(c.menu, c.row);
      const int item = Item(1);
      Popup(400, 4 * h - 3, item);
      // Item 0 leads to the same four values that kUserScale types. Half the time they are left
      // out, and the next command meets the dialog as it stands.
      if (item == 0 && rng_.Percent(50)) {
        for (int i = 0; i < 4; ++i) Answer(Value::kScale);
      }
      break;
    }
    case kPlotPoints:
      Open(c.menu, c.row);
      Answer(Value::kCount);
      if (rng_.Percent(30)) Key("Enter");
      break;
    case kCoordinateType:
      Open(c.menu, c.row);
      Popup(400, 6 * h - 6, Item(1));
      break;
    case kChartType:
      Open(c.menu, c.row);
      Popup(440, 3 * h - 3, Item(3));
      if (rng_.Percent(50)) Key("F5");
      break;
    case kPearson:
      Open(c.menu, c.row);
      Answer(Value::kLevel);
      for (int i = rng_.Range(0, 2); i > 0; --i) Key("Enter");
      break;
    case kHelpContents:
      if (rng_.Percent(20))
        Click(19, h + 14 + 8 * 18 + 8);
      else
        Open(c.menu, c.row);
      for (int i = rng_.Range(0, 8); i > 0; --i) {
        const char* const kKeys[] = {"Right", "Down", "Left", "Up", "Enter", "PgDn", "PgUp", "F1"};
        Key(rng_.Pick(kKeys));
      }
      if (rng_.Percent(30)) ClickAnywhere();
      // Two are sent because the Enter among the keys above may have gone one level deeper than
      // the contents.
      Key("Esc");
      Key("Esc");
      break;
    case kCalculator:
      if (rng_.Percent(20))
        Click(19, h + 14 + 7 * 18 + 8);
      else
        Open(c.menu, c.row, "Alt-C");
      Answer(rng_.Percent(70) ? Value::kLimit : Value::kX);
      Key("Enter");
      break;
    case kExit:
      Open(c.menu, c.row);
      break;
    case kToolbar:
      // Buttons 0 to 9 are each 18 pixels high, and any pixel row of a button may be hit, edges
      // included. With h = 14 the clicks fall between y = 28 and y = 207. Buttons 0 and 9 are
      // reached by no other recipe here.
      Click(19, h + 14 + 18 * rng_.Range(0, 9) + rng_.Range(0, 17));
      if (rng_.Percent(60)) Key("Esc");
      break;
    case kStatusTable:
      for (int i = rng_.Range(1, 3); i > 0; --i) {
        // Five slots stand 39 pixels apart from x = 431. The 15 added puts the click inside a
        // slot: slot 0 gives 446 and slot 4 gives 602.
        const int slot = rng_.Range(0, 4);
        switch (rng_.Below(3)) {
          case 0:
            Click(431 + 39 * slot + 15, h + 26 + h / 2);  // the slot row
            break;
          case 1:
            Click(431 + 39 * slot + 15, 2 * h + 28);  // the mark row
            break;
          default:
            // The seven cells are 28 pixels wide and do not line up with the slots above them;
            // they match in number the seven kinds NewObject takes.
            Click(431 + 28 * rng_.Range(0, 6) + 10, 3 * h + 24);  // the kind selector
            break;
        }
      }
      break;
    case kSlotKeys:
      for (int i = rng_.Range(1, 4); i > 0; --i) {
        const char* const kKeys[] = {"Alt-1",  "Alt-2",  "Alt-3",  "Alt-4",  "Alt-5",
                                     "Alt-F1", "Alt-F2", "Alt-F3", "Alt-F4", "Alt-F5"};
        Key(rng_.Pick(kKeys));
      }
      break;
    case kUserScale:
      if (rng_.Percent(20))
        Click(19, h + 14 + 2 * 18 + 8);
      else
        Key("Alt-U");
      for (int i = 0; i < 4; ++i) Answer(Value::kScale);
      if (rng_.Percent(50)) Key("F5");
      break;
    case kAutoScale:
      Key("Alt-A");
      if (rng_.Percent(50)) Key("F5");
      break;
    case kHelpHere:
      HelpHere();
      break;
    case kGraphClick:
      ClickGraph();
      for (int i = rng_.Range(0, 6); i > 0; --i) Key(rng_.Pick(kArrows));
      Key("Esc");
      break;
    case kPrintScreen:
      Key("PrintScreen");
      break;
    case kScenarioFunctions: {
      // Two plain functions are made because several commands in the list below, such as kArea and
      // kFunctionSystem, work on a pair. Random formulas would rarely give them a usable one.
      Scenario([&] {
        const char* const kNice[] = {"X^2",   "SIN(X)", "X+1",    "EXP(-X^2)",
                                     "2-X^2", "ABS(X)", "COS(X)", "X^3/3"};
        for (int i = 0; i < 2; ++i) {
          NewObject(0);
          // Type writes just the text, so Enter has to follow it; the recipes add no Enter after
          // Answer.
          Type(rng_.Pick(kNice));
          Key("Enter");
          Interval(Value::kLimit);
        }
      });
      Then({kIntegral, kArea, kV2Ox, kV2Oy, kVolumeOx, kVolumeOy, kArithmetic, kInequality,
            kFunctionSystem, kTangent, kArcLength, kDistance, kZoom, kCoordinates, kAreaByPoints,
            kEditParameters},
           rng_.Range(2, 5));
      break;
    }
    case kScenarioStatistics: {
      Scenario([&] {
        NewObject(3);
        SampleEntry();
        const size_t second = rng_.Below(4);
        // The sample gets a partner: a density for half the draws, otherwise a second sample or a
        // value table with a quarter each.
        if (second <= 1) {  // a density
          NewObject(0);
          // Both texts are true densities on the intervals typed below. The first is the normal
          // law with mean 5 and deviation 2, since 2 * 2^2 = 8, from -20 to 30. The second is
          // uniform: 1/20 over the 20 units from -5 to 15 gives an area of 1. Formula and ends
          // must be changed together, or the area is no longer 1.
          Type(second == 0 ? "EXP(-(X-5)^2/8)/SQRT(8*PI)" : "1/20");
          Key("Enter");
          Type(second == 0 ? "-20" : "-5");
          Key("Enter");
          Type(second == 0 ? "30" : "15");
          Key("Enter");
        } else if (second == 2) {
          NewObject(3);
          SampleEntry();
        } else {
          NewObject(4);
          PointsEntry();
          Key("Enter");  // the proposed degree
        }
      });
      // A recipe listed twice is twice as likely: kPearson has two of the eight places, so a
      // quarter of the draws. The other scenarios use the same means.
      Then({kPearson, kPearson, kChartType, kChartType, kFrequencyTable, kCharacteristics,
            kEditParameters, kPlot},
           rng_.Range(2, 5));
      break;
    }
    case kScenarioPolyline: {
      Scenario([&] {
        NewObject(6);
        Popup(150, 7 * h, rng_.Percent(75) ? 0 : 1);
        PointsEntry();
      });
      Then({kPolylineLength, kPolygonArea, kTransform, kTransform, kEditObject, kPlot, kDistance,
            kAreaByPoints},
           rng_.Range(2, 5));
      break;
    }
    case kScenarioRelation: {
      Scenario([&] {
        NewObject(5);
        Type(rng_.Pick(kFormulasXY));
        Key("Enter");
        // The fixed ends give a square of 6 by 6 around the origin, in place of the random limits
        // of kNewRelation.
        for (const char* end : {"-3", "3", "-3", "3"}) {
          Type(end);
          Key("Enter");
        }
      });
      Then({kRelationSystem, kRelationSystem, kRelationValue, kAreaByPoints, kZoom, kCoordinates,
            kEditObject},
           rng_.Range(2, 4));
      break;
    }
    case kScenarioCurves: {
      Scenario([&] {
        const bool polar = rng_.Percent(50);
        NewObject(polar ? 1 : 2);
        Type(polar ? rng_.Pick(kFormulasF) : rng_.Pick(kFormulasXT));
        Key("Enter");
        // A parametric curve has a second formula, asked for before the interval. It is drawn
        // apart from the first, so the two need not be a matching pair.
        if (!polar) {
          Type(rng_.Pick(kFormulasYT));
          Key("Enter");
        }
        Interval(Value::kCurveLimit);
      });
      Then({kArcLength, kCoordinates, kZoom, kDistance, kUserScale, kAutoScale, kPlot,
            kEditParameters},
           rng_.Range(2, 4));
      break;
    }
    case kScenarioDesktop: {
      Scenario([&] {
        const Recipe kMake[] = {kNewExplicit, kNewPolar, kNewSample, kNewTable, kNewPolyline};
        // Run is called directly, so these objects are made with care and get no "# then" line of
        // their own.
        for (int i = rng_.Range(2, 3); i > 0; --i) Run(rng_.Pick(kMake));
        // Menu 0, row 5 is "save desktop as" and row 3 further down is "load desktop". The numbers
        // repeat those in kCommands and must change with them.
        Open(0, 5);
        Chooser("lesson.dsk");
        // Emptying the slots between saving and loading means that the objects seen afterwards
        // have to come from the file. Both choosers must get the same name.
        EmptySlots();
        Open(0, 3, "F3");
        Chooser("lesson.dsk");
      });
      Then({kPlot}, 1);
      break;
    }
    // Listed only to make the switch complete; it is a count and has no row in kCommands.
    case kRecipeCount:
      break;
  }
}

// The two Esc presses close what an earlier command may have left open, so that the keys after
// them reach the main screen. Each slot is then selected with Alt and its number and cleared with
// F8, the key of kDelete.
void Writer::EmptySlots() {
  Key("Esc");
  Key("Esc");
  for (int n = 1; n <= 5; ++n) {
    Key("Alt-" + std::to_string(n));
    Key("F8");
  }
}

// The set-up with care in emptied slots, and a plot of what it made.
void Writer::Scenario(const std::function<void()>& make) {
  EmptySlots();
  // The flag is up only while make runs; the emptying before it and the plot after it do not need
  // it. Then lowers the flag when it returns, so make must not call it.
  careful = true;
  make();
  careful = false;
  Key("F5");
}

// `count` commands drawn from `recipes`, each with care half the time.
void Writer::Then(const std::vector<size_t>& recipes, int count) {
  for (int i = 0; i < count; ++i) {
    // Drawing is with replacement, so a command may come several times in a row. The list must not
    // be empty, as there would be nothing to draw from.
    const size_t index = recipes[rng_.Below(recipes.size())];
    out_.push_back(std::string("# then: ") + kCommands[index].name);
    // Set anew for each command and lowered after it, so that the care taken for one does not pass
    // to the next.
    careful = rng_.Percent(50);
    Run(index);
    careful = false;
  }
}

}  // namespace writer

// The span refers to a constant array that lives as long as the program, so callers may keep it.
// The same holds for Commands.
std::span<const Mode> Modes() {
  return kModes;
}

std::span<const CommandInfo> Commands() {
  return kCommands;
}

std::span<const char* const> HostileNames() {
  // The two lists are joined once, at the first call. The vector has to be static, because the
  // span returned points into it and would dangle if it were local to the call.
  static const std::vector<const char*> names = [] {
    std::vector<const char*> all(std::begin(kRunFiles), std::end(kRunFiles));
    all.insert(all.end(), std::begin(kOddNames), std::end(kOddNames));
    return all;
  }();
  return names;
}

// Gives two clicks: one on the menu's title, which opens the pull-down, and one on the row in it,
// so their order matters. The menu must be 0 to 6: the clamp covers only the lookup of the width,
// while the positions use the number as given.
std::vector<std::string> MenuClicks(const Mode& mode, int menu, int row) {
  const int h = mode.cell;
  const int width = kPullDownWidths[std::clamp(menu, 0, 6)];
  int x = 80 * menu + 12;
  // A pull-down that would cross the right edge is moved left, to end where its title's 80 pixels
  // end. Menu 6 at width 640: 492 + 152 = 644 is over 639, so x becomes 408 and the row is clicked
  // at 428. At width 720 it fits, and the click is at 512.
  if (x + width > mode.width - 1) x = 80 * menu + 80 - width;
  return {"click " + std::to_string(7 + 80 * menu + 30) + " " + std::to_string(4 + h / 2),
          "click " + std::to_string(x + 20) + " " + std::to_string(h + 6 + row * h + h / 2)};
}

size_t DrawCommand(Rng& rng) {
  int total = 0;
  for (const CommandInfo& c : kCommands) total += c.weight;
  int at = static_cast<int>(rng.Below(static_cast<size_t>(total)));
  for (size_t i = 0; i < std::size(kCommands); ++i) {
    // Each weight takes its share off the number drawn, and the row that brings it below zero is
    // chosen. A draw of 10 gives 10 - 8 = 2, then 2 - 6 = -4, so index 1. A row of weight 0 would
    // not be chosen.
    at -= kCommands[i].weight;
    if (at < 0) return i;
  }
  // Needed only to complete the function: the number drawn is below the sum of the weights, so the
  // loop returns by its last row.
  return 0;
}

void AppendCommand(Rng& rng, const Mode& mode, Model& model, size_t index,
                   std::vector<std::string>& out) {
  // An index past the table writes nothing at all, not even the heading line.
  if (index >= std::size(kCommands)) return;
  out.push_back(std::string("# command: ") + kCommands[index].name);
  // Each command gets a Writer of its own, so its careful flag does not carry over from the
  // command before.
  Writer(rng, mode, model, out).Run(index);
}

}  // namespace random_run
