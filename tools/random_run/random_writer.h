// The writer of one command's replay lines for the random-input run: the
// pools of answers, and the ways a learner answers prompts, popups, the
// graph cursor, the text editor, the file chooser and the help viewer.
// Internal to random_commands.cpp; pure, like it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "random_run/random_commands.h"
#include "random_run/random_rng.h"

namespace random_run::writer {

// --- Pools of answers ------------------------------------------------------------------------

inline const char* const kFormulasX[] = {
    "SIN(X)",    "X^2-1",    "1/X",       "SQRT(X)",  "LN(X)",       "EXP(X)",  "ABS(X)-2",
    "X^3-3*X",   "TG(X)",    "INT(X)",    "2",        "SIN(X)/X",    "ASIN(X)", "LOG(2,X)",
    "X",         "COS(X)+1", "1/(X^2+1)", "X*SIN(X)", "SQRT(4-X^2)", "-X",      "0.5",
    "EXP(-X^2)", "CTG(X)",   "LG(X)",     "ACOS(X/2)"};
inline const char* const kFormulasF[] = {"1",        "F",        "SIN(3*F)", "1+COS(F)",
                                         "2*SIN(F)", "EXP(F/5)", "1/COS(F)", "F/PI",
                                         "SQRT(F)",  "COS(2*F)"};
inline const char* const kFormulasXT[] = {"COS(T)",   "T",        "T^2", "SIN(2*T)",
                                          "3*COS(T)", "T-SIN(T)", "1/T"};
inline const char* const kFormulasYT[] = {"SIN(T)",   "T^3",      "T",    "SIN(3*T)",
                                          "2*SIN(T)", "1-COS(T)", "LN(T)"};
inline const char* const kFormulasXY[] = {
    "X^2+Y^2-4",   "X*Y-1", "Y-SIN(X)",        "X^2-Y^2", "Y^2-X^3+X", "SIN(X)+COS(Y)",
    "X^2/4+Y^2-1", "Y-X",   "ABS(X)+ABS(Y)-2", "X^2+Y^2", "Y^2-X"};
inline const char* const kLimits[] = {"-10", "-5",   "-3",  "-2",   "-1",   "0",
                                      "1",   "2",    "3",   "5",    "10",   "PI",
                                      "-PI", "2*PI", "0.5", "-0.5", "1E-3", "100"};
// At the ends of what the program holds; only where no walk follows.
inline const char* const kExtremes[] = {
    "1E4000", "-1E4000", "1E-4900", "-1E-4950", "1E99",   "-1E99", "1E30", "1E30+1", "0",
    "-0",     "1E-30",   "32767",   "32768",    "-32769", "1/3",   "1/0",  "PI",     "2E9"};
// Bounded: intervals a curve is walked over.
inline const char* const kBoundedExtremes[] = {"1E4", "-1E4", "1E-30", "0",
                                               "-0",  "1/0",  "0/0",   "1E3"};
inline const char* const kCounts[] = {"0", "1",  "2",  "3",  "4",  "5",   "6",   "7",   "8",
                                      "9", "10", "30", "31", "-1", "2.5", "500", "501", "1000"};
inline const char* const kLevels[] = {"0.05", "0.95", "0.01", "0.025", "0.975",
                                      "0.99", "0.5",  "1",    "0",     "-1"};
inline const char* const kPointValues[] = {"-3", "-2", "-1",  "0",    "1",
                                           "2",  "3",  "0.5", "PI/2", "-PI"};
inline const char* const kWeights[] = {"1", "X*Y", "X^2+Y^2", "0", "-1", "1/X", "SIN(X)"};
inline const char* const kNonsense[] = {"(((", "X+",  "SIN", "1E",       "Я",     "\xff\xfe", "1,5",
                                        "--",  "X Y", "ABC", "\x01\x02", "PI PI", ")",        "^"};

// The directory every run starts in holds these (random_run_main.cpp).
inline const char* const kEditorKeys[] = {
    "Ctrl-Y", "Ins",  "Del",   "Ctrl-PgUp", "Ctrl-PgDn", "Home", "End", "Up",
    "Down",   "Left", "Right", "Backspace", "PgUp",      "PgDn", "Tab", "Enter"};
inline const char* const kArrows[] = {"Left",       "Right",       "Up",       "Down",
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

  // Careful: every answer one the program takes, every entry complete (the
  // set-up of a scenario); otherwise nonsense, extremes and Esc turn up too.
  bool careful = false;

  std::string ValueOf(Value kind) {
    if (careful) {
      if (kind == Value::kLimit || kind == Value::kCurveLimit || kind == Value::kScale)
        return rng_.Pick(kLimits);
      if (kind == Value::kCount) return std::to_string(rng_.Range(1, 6));
    } else if (rng_.Percent(4)) {
      return rng_.Pick(kNonsense);
    }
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
    if (careful) {
      Type(ValueOf(kind));
      Key("Enter");
      return;
    }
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
      for (const std::string& line : random_run::MenuClicks(mode_, menu, row)) out_.push_back(line);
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
    if (!careful && rng_.Percent(4)) {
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
      if (!careful && rng_.Percent(8)) Key(rng_.Pick(kEditorKeys));
      if (i + 1 < lines.size()) Key("Enter");
    }
    if (careful) {
      Key("F2");
      return;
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
      if (!careful && rng_.Percent(3)) line = rng_.Pick(kNonsense);
      lines.push_back(line);
    }
    return lines;
  }
  std::vector<std::string> Pairs(int n, bool relative) {
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) {
      std::string y =
          relative ? "0." + std::to_string(rng_.Range(0, 5)) : std::to_string(rng_.Range(-9, 20));
      std::string line =
          std::to_string(careful ? 2 * i - n : rng_.Range(-10, 10) + (relative ? 0 : i)) + " " + y;
      if (!careful && rng_.Percent(3)) line = rng_.Pick(kNonsense);
      lines.push_back(line);
    }
    return lines;
  }

  // The file chooser: a name typed into its first entry (often a hostile
  // one), an entry walked to (into directories and out), paging, or Esc.
  void Chooser(const char* careful_name = "data.txt") {
    if (careful) {
      Key("Enter");
      Type(careful_name);
      Key("Enter");
      return;
    }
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
    if (way < 45) return random_run::HostileNames()[rng_.Below(random_run::HostileNames().size())];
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
    if (careful) return;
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
    if (careful) {
      const char* const kFrom[] = {"-5", "-3", "-2", "-1", "0"};
      const char* const kTo[] = {"1", "2", "3", "5", "2*PI"};
      Type(rng_.Pick(kFrom));
      Key("Enter");
      Type(rng_.Pick(kTo));
      Key("Enter");
      return;
    }
    Answer(kind);
    Answer(kind);
  }

  // The sample's entry: the four ways in, then its domain and intervals.
  void SampleEntry() {
    if (careful) {
      const bool file = rng_.Percent(30);
      Popup(150, 7 * H(), file ? 3 : 0);
      if (file) {
        Chooser(rng_.Percent(50) ? "data.txt" : "many.txt");
        Popup(150, 7 * H(), 0);
      } else {
        std::vector<std::string> lines = Numbers(1, 9, rng_.Range(8, 25));
        lines.push_back("5");
        lines.push_back("6");
        Editor(lines);
      }
      for (int i = 0; i < 3; ++i) Key("Enter");  // the proposed domain and intervals
      return;
    }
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
    if (careful) {
      Popup(150, 7 * H(), 0);
      Editor(Pairs(rng_.Range(3, 8), false));
      return;
    }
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

  // The recipe of command `index` (random_commands.cpp), and the parts of the
  // scenarios: all slots emptied, objects made with care, commands after them.
  void Run(size_t index);
  void EmptySlots();
  void Scenario(const std::function<void()>& make);
  void Then(const std::vector<size_t>& recipes, int count);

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

}  // namespace random_run::writer
