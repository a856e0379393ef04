// The commands of the random-input run: the geometry of the menus, popups,
// toolbar and status table the clicks aim at, the pools of answers, and one
// recipe per command.
//
// Intervals of curves and user windows stay bounded (|values| up to 1E4 and
// windows no narrower than 1E-3): a walk over a longer interval or in a
// tinier window takes hours, which is no fault a random run should wait for.
#include "random_run/random_commands.h"

#include <algorithm>

namespace random_run {
namespace {

constexpr Mode kModes[] = {{"", 640, 480, 14},
                           {"CGA", 640, 200, 9},
                           {"EGA", 640, 350, 12},
                           {"VGA", 640, 480, 14},
                           {"HERC", 720, 348, 12}};

// The pull-downs' widths, as the menu bar lays them out.
constexpr int kPullDownWidths[7] = {152, 120, 184, 200, 144, 136, 152};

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
  kRecipeCount
};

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
};

// --- Pools of answers ------------------------------------------------------------------------

const char* const kFormulasX[] = {"SIN(X)",   "X^2-1",     "1/X",      "SQRT(X)",     "LN(X)",
                                  "EXP(X)",   "ABS(X)-2",  "X^3-3*X",  "TG(X)",       "INT(X)",
                                  "2",        "SIN(X)/X",  "ASIN(X)",  "LOG(2,X)",    "X",
                                  "COS(X)+1", "1/(X^2+1)", "X*SIN(X)", "SQRT(4-X^2)", "-X",
                                  "0.5",      "EXP(-X^2)", "CTG(X)",   "LG(X)",       "ACOS(X/2)"};
const char* const kFormulasF[] = {"1",        "F",        "SIN(3*F)", "1+COS(F)", "2*SIN(F)",
                                  "EXP(F/5)", "1/COS(F)", "F/PI",     "SQRT(F)",  "COS(2*F)"};
const char* const kFormulasXT[] = {"COS(T)", "T", "T^2", "SIN(2*T)", "3*COS(T)", "T-SIN(T)", "1/T"};
const char* const kFormulasYT[] = {"SIN(T)",   "T^3",      "T",    "SIN(3*T)",
                                   "2*SIN(T)", "1-COS(T)", "LN(T)"};
const char* const kFormulasXY[] = {"X^2+Y^2-4",       "X*Y-1",         "Y-SIN(X)",    "X^2-Y^2",
                                   "Y^2-X^3+X",       "SIN(X)+COS(Y)", "X^2/4+Y^2-1", "Y-X",
                                   "ABS(X)+ABS(Y)-2", "X^2+Y^2",       "Y^2-X"};
const char* const kLimits[] = {"-10", "-5", "-3", "-2",  "-1",   "0",   "1",    "2",    "3",
                               "5",   "10", "PI", "-PI", "2*PI", "0.5", "-0.5", "1E-3", "100"};
// At the ends of what the program holds; only where no walk follows.
const char* const kExtremes[] = {"1E4000", "-1E4000", "1E-4900", "-1E-4950", "1E99",  "-1E99",
                                 "1E30",   "1E30+1",  "0",       "-0",       "1E-30", "32767",
                                 "32768",  "-32769",  "1/3",     "1/0",      "PI",    "2E9"};
// Bounded: intervals a curve is walked over.
const char* const kBoundedExtremes[] = {"1E4", "-1E4", "1E-30", "0", "-0", "1/0", "0/0", "1E3"};
const char* const kCounts[] = {"0", "1",  "2",  "3",  "4",  "5",   "6",   "7",   "8",
                               "9", "10", "30", "31", "-1", "2.5", "500", "501", "1000"};
const char* const kLevels[] = {"0.05", "0.95", "0.01", "0.025", "0.975",
                               "0.99", "0.5",  "1",    "0",     "-1"};
const char* const kPointValues[] = {"-3", "-2", "-1", "0", "1", "2", "3", "0.5", "PI/2", "-PI"};
const char* const kWeights[] = {"1", "X*Y", "X^2+Y^2", "0", "-1", "1/X", "SIN(X)"};
const char* const kNonsense[] = {"(((", "X+",  "SIN", "1E",       "Я",     "\xff\xfe", "1,5",
                                 "--",  "X Y", "ABC", "\x01\x02", "PI PI", ")",        "^"};

// The directory every run starts in holds these (random_run_main.cpp).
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

const char* const kEditorKeys[] = {"Ctrl-Y", "Ins",  "Del",  "Ctrl-PgUp", "Ctrl-PgDn", "Home",
                                   "End",    "Up",   "Down", "Left",      "Right",     "Backspace",
                                   "PgUp",   "PgDn", "Tab",  "Enter"};
const char* const kArrows[] = {"Left",       "Right",       "Up",       "Down",
                               "Shift-Left", "Shift-Right", "Shift-Up", "Shift-Down"};

enum class Value {
  kX,
  kF,
  kXT,
  kYT,
  kXY,
  kLimit,
  kCurveLimit,
  kScale,
  kCount,
  kLevel,
  kPoint,
  kWeight
};

// One command being written.
class Writer {
 public:
  Writer(Rng& rng, const Mode& mode, Model& model, std::vector<std::string>& out)
      : rng_(rng), mode_(mode), model_(model), out_(out) {}

  void Key(const std::string& name) { out_.push_back(name); }
  void Type(const std::string& text) {
    if (!text.empty()) out_.push_back("type " + text);
  }
  void Click(int x, int y) {
    out_.push_back("click " + std::to_string(x) + " " + std::to_string(y));
  }
  int H() const { return mode_.cell; }

  std::string ValueOf(Value kind) {
    if (rng_.Percent(4)) return rng_.Pick(kNonsense);
    switch (kind) {
      case Value::kX:
        return rng_.Pick(kFormulasX);
      case Value::kF:
        return rng_.Pick(kFormulasF);
      case Value::kXT:
        return rng_.Pick(kFormulasXT);
      case Value::kYT:
        return rng_.Pick(kFormulasYT);
      case Value::kXY:
        return rng_.Pick(kFormulasXY);
      case Value::kLimit:
        return rng_.Percent(10) ? rng_.Pick(kExtremes) : rng_.Pick(kLimits);
      case Value::kCurveLimit:
        return rng_.Percent(8) ? rng_.Pick(kBoundedExtremes) : rng_.Pick(kLimits);
      case Value::kScale:
        return rng_.Percent(8) ? rng_.Pick(kBoundedExtremes) : rng_.Pick(kLimits);
      case Value::kCount:
        return rng_.Pick(kCounts);
      case Value::kLevel:
        return rng_.Pick(kLevels);
      case Value::kPoint:
        return rng_.Pick(kPointValues);
      case Value::kWeight:
        return rng_.Pick(kWeights);
    }
    return "1";
  }

  // A prompt answered: mostly a value and Enter, sometimes the proposal, Esc
  // or a look at the help first.
  void Answer(Value kind) {
    if (rng_.Percent(3)) HelpHere();
    const size_t way = rng_.Below(100);
    if (way < 80) {
      Type(ValueOf(kind));
      Key("Enter");
    } else if (way < 94) {
      Key("Enter");
    } else if (way < 97) {
      Key("Esc");
    } else {
      Type(ValueOf(kind));
      Key(rng_.Pick(kEditorKeys));
      Key("Enter");
    }
  }

  // Pull-down `menu`, row `row`: clicks, a click and keys, keys alone, or the shortcut.
  void Open(int menu, int row, const char* shortcut = nullptr) {
    const size_t way = rng_.Below(shortcut ? 5 : 4);
    if (rng_.Percent(50)) Key("Esc");
    if (way == 4) {
      Key(shortcut);
    } else if (way <= 1) {
      for (const std::string& line : MenuClicks(mode_, menu, row)) out_.push_back(line);
    } else {
      if (way == 2) {
        Click(7 + 80 * menu + 30, 4 + H() / 2);
      } else {
        Step(model_.bar, menu, "Left", "Right");
        Key("Enter");
      }
      Step(model_.rows[menu], row, "Up", "Down");
      Key("Enter");
    }
    model_.bar = menu;
    model_.rows[menu] = row;
  }

  // A popup of items at (x, y): a click on the item, or Down to it and Enter.
  void Popup(int x, int y, int item) {
    if (rng_.Percent(4)) {
      Key("Esc");
    } else if (rng_.Percent(50)) {
      Click(x + 20, y + item * H() + H() / 2);
    } else {
      for (int i = 0; i < item; ++i) Key("Down");
      Key("Enter");
    }
  }
  int Item(int last) { return static_cast<int>(rng_.Below(static_cast<size_t>(last + 1))); }

  // The graph cursor: a few moves, then Enter, a click in the graph or Esc.
  void Pick() {
    for (int i = rng_.Range(0, 25); i > 0; --i) Key(rng_.Pick(kArrows));
    const size_t way = rng_.Below(100);
    if (way < 65) {
      Key("Enter");
    } else if (way < 90) {
      ClickGraph();
    } else {
      Key("Esc");
    }
  }
  void ClickGraph() { Click(rng_.Range(49, 410), rng_.Range(H() + 37, mode_.height - 26)); }

  // The text editor: lines typed, the editor's keys among them, then F2
  // (saved) or Esc.
  void Editor(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
      Type(lines[i]);
      if (rng_.Percent(8)) Key(rng_.Pick(kEditorKeys));
      if (i + 1 < lines.size()) Key("Enter");
    }
    if (rng_.Percent(5)) HelpHere();
    if (rng_.Percent(4)) Type(std::string(static_cast<size_t>(rng_.Range(27, 60)), '7'));
    Key(rng_.Percent(88) ? "F2" : "Esc");
  }
  std::vector<std::string> Numbers(int lo, int hi, int n) {
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) {
      std::string line = std::to_string(rng_.Range(lo, hi));
      if (rng_.Percent(10)) line += "." + std::to_string(rng_.Range(0, 99));
      if (rng_.Percent(3)) line = rng_.Pick(kNonsense);
      lines.push_back(line);
    }
    return lines;
  }
  std::vector<std::string> Pairs(int n, bool relative) {
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) {
      std::string y =
          relative ? "0." + std::to_string(rng_.Range(0, 5)) : std::to_string(rng_.Range(-9, 20));
      std::string line = std::to_string(rng_.Range(-10, 10) + (relative ? 0 : i)) + " " + y;
      if (rng_.Percent(3)) line = rng_.Pick(kNonsense);
      lines.push_back(line);
    }
    return lines;
  }

  // The file chooser: a name typed into its first entry (often a hostile
  // one), an entry walked to (into directories and out), paging, or Esc.
  void Chooser() {
    for (int round = 0; round < 3; ++round) {
      if (rng_.Percent(8)) HelpHere();
      const size_t way = rng_.Below(100);
      if (way < 45) {
        Key("Enter");
        Type(TypedName());
        Key(rng_.Percent(92) ? "Enter" : "Esc");
        return;
      }
      if (way < 85) {
        if (rng_.Percent(15)) Key(rng_.Percent(50) ? "PgDn" : "PgUp");
        const char* const kMoves[] = {"Left", "Right", "Up", "Down"};
        for (int i = rng_.Range(0, 7); i > 0; --i) Key(rng_.Pick(kMoves));
        Key("Enter");
        if (rng_.Percent(60)) return;  // a file was chosen (or the chooser went on)
        continue;
      }
      Key("Esc");
      return;
    }
    Key("Esc");
  }
  std::string TypedName() {
    const size_t way = rng_.Below(100);
    if (way < 45) return HostileNames()[rng_.Below(HostileNames().size())];
    if (way < 55) {  // 300 characters and more
      std::string name;
      while (name.size() < 300) name += rng_.Percent(10) ? "/" : "n";
      return name;
    }
    if (way < 70) {  // control characters and bytes that are not UTF-8
      std::string name;
      for (int i = rng_.Range(1, 12); i > 0; --i) {
        char c = static_cast<char>(rng_.Below(256));
        if (c == '\n' || c == '\r' || c == 0) c = '\x7f';
        name += c;
      }
      return name + "x";
    }
    const char* const kDesktops[] = {"lesson.dsk", "a.dsk", "sub.dsk", "dir/b.dsk", "DATA.TXT"};
    return rng_.Pick(kDesktops);
  }

  // F1 on the spot or the contents, looked at and closed.
  void HelpHere() {
    const bool contents = rng_.Percent(30);
    Key(contents ? "Ctrl-F1" : "F1");
    const char* const kViewerKeys[] = {"PgDn", "PgUp", "Down", "Right", "Up", "Enter", "Left"};
    for (int i = rng_.Range(0, 4); i > 0; --i) Key(rng_.Pick(kViewerKeys));
    if (rng_.Percent(20)) ClickAnywhere();
    Key("Esc");
    if (contents) Key("Esc");
  }
  void ClickAnywhere() { Click(rng_.Range(0, mode_.width - 1), rng_.Range(0, mode_.height - 1)); }

  // The kind of new objects: its key, a click on the kind selector or the
  // settings menu's popup.
  void Kind(int kind) {
    static const char* const kKeys[] = {"Alt-X", "Alt-F", "Alt-T", "Alt-S",
                                        "Alt-P", "Alt-G", "Alt-B"};
    const size_t way = rng_.Below(10);
    if (way < 6) {
      Key(kKeys[kind]);
    } else if (way < 8) {
      Click(431 + 28 * kind + 10, 3 * H() + 24);
    } else {
      Open(4, 0);
      Popup(400, 3 * H() - 3, kind);
    }
  }
  void NewObject(int kind) {
    Kind(kind);
    if (rng_.Percent(15))
      Click(19, H() + 14 + 8);  // the first toolbar button
    else
      Open(0, 0, "F4");
  }

  void Interval(Value kind) {
    Answer(kind);
    Answer(kind);
  }

  // The sample's entry: the four ways in, then its domain and intervals.
  void SampleEntry() {
    const int way = Item(3);
    Popup(150, 7 * H(), way);
    if (way == 3) {
      Chooser();
      Popup(150, 7 * H(), Item(2));
    } else if (way == 0) {
      Editor(Numbers(-5, 12, rng_.Range(rng_.Percent(85) ? 5 : 1, rng_.Percent(5) ? 60 : 14)));
    } else {
      if (way == 2) Answer(Value::kCount);  // n, asked first
      Editor(Pairs(rng_.Range(2, 9), way == 2));
    }
    Answer(Value::kLimit);
    Answer(Value::kLimit);
    Answer(Value::kCount);
  }
  // A table's or polyline's points: the editor, a file or the screen.
  void PointsEntry() {
    const int way = Item(2);
    Popup(150, 7 * H(), way);
    if (way == 0) {
      Editor(Pairs(rng_.Range(rng_.Percent(85) ? 2 : 0, rng_.Percent(5) ? 40 : 9), false));
    } else if (way == 1) {
      Chooser();
    } else {
      for (int i = rng_.Range(0, 6); i > 0; --i) {
        for (int j = rng_.Range(0, 12); j > 0; --j) Key(rng_.Pick(kArrows));
        if (rng_.Percent(70))
          Key("Enter");
        else
          ClickGraph();
      }
      Key("Esc");
    }
  }

  void Run(size_t index);

 private:
  void Step(int from, int to, const char* back, const char* forward) {
    for (int i = from; i < to; ++i) Key(forward);
    for (int i = to; i < from; ++i) Key(back);
  }
  Rng& rng_;
  const Mode& mode_;
  Model& model_;
  std::vector<std::string>& out_;
};

void Writer::Run(size_t index) {
  const CommandInfo& c = kCommands[index];
  const int h = H();
  switch (static_cast<Recipe>(index)) {
    case kNewExplicit:
      NewObject(0);
      Answer(Value::kX);
      Interval(Value::kLimit);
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
      NewObject(5);
      Answer(Value::kXY);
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
      switch (rng_.Below(4)) {
        case 0:
          Answer(Value::kX);
          Interval(Value::kCurveLimit);
          break;
        case 1:
          SampleEntry();
          break;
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
      Open(c.menu, c.row, index == kSave ? "F2" : nullptr);
      Chooser();
      if (rng_.Percent(40)) Key("Enter");
      break;
    case kDelete:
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
      const int way = Item(5);
      Popup(150, 7 * h, way);
      const int picks[6] = {2, 1, 1, 1, 0, 0}, numbers[6] = {0, 2, 1, 2, 4, 3};
      if (way >= 3) {
        for (int i = 0; i < 2; ++i) Answer(Value::kPoint);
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
      for (int i = rng_.Range(0, 30); i > 0; --i) Key(rng_.Pick(kArrows));
      if (rng_.Percent(30)) ClickGraph();
      Key("Esc");
      break;
    case kArithmetic:
      Open(c.menu, c.row);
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
      for (int i = rng_.Range(0, 4); i > 0; --i) {
        const int item = Item(2);
        Popup(420, 10 * h, item);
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
      Interval(rng_.Percent(90) ? Value::kCurveLimit : Value::kLimit);
      Key(rng_.Percent(90) ? "Enter" : "Esc");  // the result, or a long computation stopped
      break;
    case kRelationSystem:
    case kFunctionSystem:
      Open(c.menu, c.row);
      if (index == kFunctionSystem) {
        Popup(260, 4 * h - 4, Item(1));
        Answer(Value::kLimit);
      }
      Pick();
      Pick();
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
      Pick();
      break;
    }
    case kTransform: {
      Open(c.menu, c.row);
      const int what = Item(2);
      Popup(220, 12 * h - 5, what);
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
      Click(19, h + 14 + 18 * rng_.Range(0, 9) + rng_.Range(0, 17));
      if (rng_.Percent(60)) Key("Esc");
      break;
    case kStatusTable:
      for (int i = rng_.Range(1, 3); i > 0; --i) {
        const int slot = rng_.Range(0, 4);
        switch (rng_.Below(3)) {
          case 0:
            Click(431 + 39 * slot + 15, h + 26 + h / 2);  // the slot row
            break;
          case 1:
            Click(431 + 39 * slot + 15, 2 * h + 28);  // the mark row
            break;
          default:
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
    case kRecipeCount:
      break;
  }
}

}  // namespace

std::span<const Mode> Modes() {
  return kModes;
}

std::span<const CommandInfo> Commands() {
  return kCommands;
}

std::span<const char* const> HostileNames() {
  static const std::vector<const char*> names = [] {
    std::vector<const char*> all(std::begin(kRunFiles), std::end(kRunFiles));
    all.insert(all.end(), std::begin(kOddNames), std::end(kOddNames));
    return all;
  }();
  return names;
}

std::vector<std::string> MenuClicks(const Mode& mode, int menu, int row) {
  const int h = mode.cell;
  const int width = kPullDownWidths[std::clamp(menu, 0, 6)];
  int x = 80 * menu + 12;
  if (x + width > mode.width - 1) x = 80 * menu + 80 - width;
  return {"click " + std::to_string(7 + 80 * menu + 30) + " " + std::to_string(4 + h / 2),
          "click " + std::to_string(x + 20) + " " + std::to_string(h + 6 + row * h + h / 2)};
}

size_t DrawCommand(Rng& rng) {
  int total = 0;
  for (const CommandInfo& c : kCommands) total += c.weight;
  int at = static_cast<int>(rng.Below(static_cast<size_t>(total)));
  for (size_t i = 0; i < std::size(kCommands); ++i) {
    at -= kCommands[i].weight;
    if (at < 0) return i;
  }
  return 0;
}

void AppendCommand(Rng& rng, const Mode& mode, Model& model, size_t index,
                   std::vector<std::string>& out) {
  if (index >= std::size(kCommands)) return;
  out.push_back(std::string("# command: ") + kCommands[index].name);
  Writer(rng, mode, model, out).Run(index);
}

}  // namespace random_run
