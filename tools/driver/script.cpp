/*
 * Turns replay scripts into checked steps and key names into the words the program reads.
 * ParseScript cuts the text into lines, takes the first word of each as a step or, failing that,
 * as a key name, and checks the arguments with the small parsers above it. KeyByName looks in a
 * fixed table and works out the Alt letters itself.
 */
#include "driver/script.h"

#include <charconv>

#include "platform/input.h"

namespace driver {
namespace {

constexpr uint8_t kLeftShift = 0x02;

// KeyWord joins character and scan into the key word; shift travels beside it in the KeyStroke.
struct NamedKey {
  const char* name;
  uint8_t character, scan, shift;
};

using namespace platform;

// Searched from the top with exact names, and listed by KeyNames in this order. Some entries
// differ in one field only: Backspace and Alt-Backspace share a scan code but have character 8 and
// 0.
constexpr NamedKey kFixedKeys[] = {
    {"F1", 0, kScanF1, 0},
    {"F2", 0, kScanF2, 0},
    {"F3", 0, kScanF3, 0},
    {"F4", 0, kScanF4, 0},
    {"F5", 0, kScanF5, 0},
    {"F6", 0, kScanF6, 0},
    {"F7", 0, kScanF7, 0},
    {"F8", 0, kScanF8, 0},
    {"F9", 0, kScanF9, 0},
    {"F10", 0, kScanF10, 0},
    {"Ctrl-F1", 0, kScanCtrlF1, 0},
    {"Alt-F1", 0, kScanAltF1, 0},
    {"Alt-F2", 0, kScanAltF2, 0},
    {"Alt-F3", 0, kScanAltF3, 0},
    {"Alt-F4", 0, kScanAltF4, 0},
    {"Alt-F5", 0, kScanAltF5, 0},
    {"Alt-1", 0, kScanAlt1, 0},
    {"Alt-2", 0, kScanAlt2, 0},
    {"Alt-3", 0, kScanAlt3, 0},
    {"Alt-4", 0, kScanAlt4, 0},
    {"Alt-5", 0, kScanAlt5, 0},
    {"Up", 0, kScanUp, 0},
    {"Down", 0, kScanDown, 0},
    {"Left", 0, kScanLeft, 0},
    {"Right", 0, kScanRight, 0},
    {"Ctrl-Left", 0, kScanCtrlLeft, 0},
    {"Ctrl-Right", 0, kScanCtrlRight, 0},
    {"Shift-Left", 0, kScanLeft, kLeftShift},
    {"Shift-Right", 0, kScanRight, kLeftShift},
    {"Shift-Up", 0, kScanUp, kLeftShift},
    {"Shift-Down", 0, kScanDown, kLeftShift},
    {"Home", 0, kScanHome, 0},
    {"End", 0, kScanEnd, 0},
    {"PgUp", 0, kScanPgUp, 0},
    {"PgDn", 0, kScanPgDn, 0},
    {"Ctrl-PgUp", 0, kScanCtrlPgUp, 0},
    {"Ctrl-PgDn", 0, kScanCtrlPgDn, 0},
    {"Ins", 0, kScanIns, 0},
    {"Del", 0, kScanDel, 0},
    {"Enter", 13, kScanEnter, 0},
    {"Esc", 27, kScanEsc, 0},
    {"Backspace", 8, kScanBackspace, 0},
    {"Alt-Backspace", 0, kScanBackspace, 0},
    {"Tab", 9, kScanTab, 0},
    {"Space", 32, kScanSpace, 0},
    {"Ctrl-Y", 25, 21, 0},
    {"Keypad-Plus", '+', 78, 0},
    {"Keypad-Minus", '-', 74, 0},
};

// Returns a view into the same text, so that text must outlive it. A carriage return is cut at the
// end only.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

bool ParseCoord(std::string_view s, int& v) {
  // Five characters at most limit the value to 99999 and rule out overflow.
  if (s.empty() || s.size() > 5) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole word must be used up, so "12a" fails, and from_chars accepts a minus sign, so
  // negative values are refused here.
  return ec == std::errc() && end == s.data() + s.size() && v >= 0;
}

// The words of the arguments, split at blanks and tabs.
std::vector<std::string_view> Words(std::string_view args) {
  std::vector<std::string_view> words;
  while (!args.empty()) {
    // Expects args without leading blanks, as a blank in front would give an empty first word.
    // Trim after each gap swallows runs of blanks, so "10   20" gives two words.
    const size_t gap = args.find_first_of(" \t");
    words.push_back(args.substr(0, gap));
    if (gap == std::string_view::npos) break;
    args = Trim(args.substr(gap));
  }
  return words;
}

// Splits "X Y" into two coordinates; false unless exactly two numbers.
bool ParseTwoCoords(std::string_view args, int& x, int& y) {
  const std::vector<std::string_view> w = Words(args);
  return w.size() == 2 && ParseCoord(w[0], x) && ParseCoord(w[1], y);
}

// A count of wheel notches: -99..99 but not 0, an optional minus sign.
bool ParseNotches(std::string_view s, int& n) {
  // Three characters leave room for "-99" but also let "999" through, which the range check below
  // refuses.
  if (s.empty() || s.size() > 3) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  return ec == std::errc() && end == s.data() + s.size() && n != 0 && n >= -kMaxWheelStep &&
         n <= kMaxWheelStep;
}

}  // namespace

bool KeyByName(std::string_view name, KeyStroke& key) {
  // Reset first, so an unknown name leaves an empty key and not the caller's old one.
  key = KeyStroke{};
  if (name == "PrintScreen") {
    key.print_screen = true;
    return true;
  }
  for (const NamedKey& k : kFixedKeys) {
    if (name == k.name) {
      key.word = KeyWord(k.character, k.scan);
      key.shift = k.shift;
      return true;
    }
  }
  // Only capital letters match: "Alt-X" is accepted and "Alt-x" is not. The Alt digits were
  // already found in the table.
  if (name.size() == 5 && name.substr(0, 4) == "Alt-" && name[4] >= 'A' && name[4] <= 'Z') {
    key.word = KeyWord(0, ScanOfLetter(name[4]));
    return true;
  }
  return false;
}

// Mirrors the three ways KeyByName finds a name: the table, the Alt letters and PrintScreen. A
// name added outside the table must be added in both places.
std::vector<std::string> KeyNames() {
  std::vector<std::string> names;
  for (const NamedKey& k : kFixedKeys) names.emplace_back(k.name);
  for (char c = 'A'; c <= 'Z'; ++c) names.push_back(std::string("Alt-") + c);
  names.emplace_back("PrintScreen");
  return names;
}

bool ParseScript(std::string_view script, std::vector<ScriptStep>& steps, ScriptError& error) {
  steps.clear();
  error = ScriptError{};
  // Steps are gathered here and handed over only when the whole script is good, so a failure
  // leaves the caller's list empty.
  std::vector<ScriptStep> out;
  int line_no = 0;
  size_t pos = 0;
  // The last line needs no line break. After a closing one, pos equals the size and the loop sees
  // one more, empty line, which is skipped.
  while (pos <= script.size()) {
    size_t end = script.find('\n', pos);
    if (end == std::string_view::npos) end = script.size();
    std::string_view raw = script.substr(pos, end - pos);
    pos = end + 1;
    ++line_no;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    // raw is kept beside the trimmed line because the text of a type step may begin or end with
    // blanks.
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;

    // Returns false itself, so a branch can record the error and leave in one statement.
    auto fail = [&](std::string message) {
      error.line = line_no;
      error.message = std::move(message);
      return false;
    };
    const size_t gap = line.find_first_of(" \t");
    const std::string_view word = line.substr(0, gap);
    // A word alone on its line has no gap, and substr would throw if given npos as its start.
    const std::string_view args = gap == std::string_view::npos ? "" : Trim(line.substr(gap));

    ScriptStep step;
    step.line = line_no;
    if (word == "type") {
      // The text is everything after the one blank that follows the word.
      std::string_view text = raw.substr(raw.find("type") + 4);
      // Only one separator is dropped, so "type" with two blanks before A types a blank and then
      // A.
      if (!text.empty()) text.remove_prefix(1);
      if (text.empty()) return fail("type needs a text to type");
      step.kind = StepKind::kType;
      step.text = std::string(text);
    } else if (word == "click" || word == "rclick") {
      step.kind = word == "click" ? StepKind::kClick : StepKind::kRightClick;
      if (!ParseTwoCoords(args, step.x, step.y)) {
        return fail(std::string(word) + " needs two whole numbers X Y (0..99999)");
      }
    } else if (word == "wheel") {
      step.kind = StepKind::kWheel;
      const std::vector<std::string_view> w = Words(args);
      if (w.size() != 3 || !ParseCoord(w[0], step.x) || !ParseCoord(w[1], step.y) ||
          !ParseNotches(w[2], step.notches)) {
        return fail("wheel needs X Y (0..99999) and a count of notches N (-99..99, not 0)");
      }
    } else if (word == "drag") {
      step.kind = StepKind::kDrag;
      const std::vector<std::string_view> w = Words(args);
      if (w.size() != 4 || !ParseCoord(w[0], step.x) || !ParseCoord(w[1], step.y) ||
          !ParseCoord(w[2], step.x2) || !ParseCoord(w[3], step.y2)) {
        return fail("drag needs four whole numbers X1 Y1 X2 Y2 (0..99999)");
      }
    } else if (word == "shot" || word == "texts" || word == "state") {
      step.kind = word == "shot"    ? StepKind::kShot
                  : word == "texts" ? StepKind::kTexts
                                    : StepKind::kState;
      if (args.empty()) return fail(std::string(word) + " needs a file name");
      // The rest of the line is taken whole, so a file name may contain blanks.
      step.text = std::string(args);
    } else if (word == "wait") {
      if (!args.empty()) return fail("wait takes nothing after it");
      step.kind = StepKind::kWait;
    } else if (KeyByName(word, step.key)) {
      if (!args.empty()) return fail("a key name stands alone on its line");
      step.kind = StepKind::kKey;
      step.text = std::string(word);
    } else {
      // A single character is probably meant as typed text, so the message shows how to write
      // that.
      if (word.size() == 1) {
        return fail("unknown key name \"" + std::string(word) + "\" (type characters with: type " +
                    std::string(word) + ")");
      }
      return fail("unknown step or key name \"" + std::string(word) + "\"");
    }
    out.push_back(std::move(step));
  }
  steps = std::move(out);
  return true;
}

}  // namespace driver
