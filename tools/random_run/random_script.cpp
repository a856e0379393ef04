/*
 * Turns a seed into a random replay script, writes and reads its text form, and shortens a failing
 * script. Generate draws the edition, the mode and then line after line from one Rng, so a seed
 * repeats its script only while the tables and the order of draws stay as they are. ScriptText
 * puts the edition and mode into a first comment line, from which ParseArgsLine takes them back,
 * so a saved script needs no seed. Minimise works on the lines alone and learns through a callback
 * whether a shorter list still fails.
 */
#include "random_run/random_script.h"

#include <algorithm>

#include "driver/script.h"
#include "random_run/random_commands.h"
#include "random_run/random_rng.h"

namespace random_run {
namespace {

// The keys a user presses most: menus, dialogs and editors are walked with these.
const char* const kCommonKeys[] = {"Enter", "Enter", "Esc",  "Up",   "Down", "Left",      "Right",
                                   "Tab",   "Space", "F4",   "F5",   "F10",  "Backspace", "Del",
                                   "Home",  "End",   "PgUp", "PgDn", "F1",   "Ins"};

const char* const kFormulaPieces[] = {"SIN(",     "COS(",
                                      "TG(",      "CTG(",
                                      "ASIN(",    "ACOS(",
                                      "ATG(",     "ACTG(",
                                      "EXP(",     "LG(",
                                      "LN(",      "ABS(",
                                      "SQRT(",    "LOG(",
                                      "INT(",     "PI",
                                      "X",        "Y",
                                      "T",        "F",
                                      "x",        "pi",
                                      "(",        ")",
                                      "+",        "-",
                                      "*",        "/",
                                      "^",        ",",
                                      ".",        "E",
                                      "1E",       "1E4000",
                                      "1/0",      "0/0",
                                      "-1E-4950", "2",
                                      "0.5",      "10",
                                      "SIN(X)/X", "X^2-1",
                                      "LOG(2,X)", "SQRT(-1)",
                                      "EXP(1E5)", "((((((((((X))))))))))",
                                      " ",        "="};

// Cyrillic capitals and small letters of both editions (UTF-8), a few signs.
const char* const kCyrillic[] = {
    "А", "Б", "В", "Г", "Ґ", "Д", "Е", "Є", "Ж", "З", "И", "І", "Ї", "Й", "К", "Л",    "М",
    "Н", "О", "П", "Р", "С", "Т", "У", "Ф", "Х", "Ц", "Ч", "Ш", "Щ", "Ь", "Ю", "Я",    "ы",
    "э", "ё", "а", "б", "в", "ґ", "є", "і", "ї", "я", "№", "←", "→", "½", "é", "\xD0", "\xFF"};

// One to 8 characters, or in a tenth of the cases up to 40; about one in twelve is a sign, point
// or E at any place, so the result need not be a number.
std::string Digits(Rng& rng) {
  std::string s;
  const size_t n = 1 + rng.Below(rng.Percent(10) ? 40 : 8);
  for (size_t i = 0; i < n; ++i) {
    s += rng.Percent(8) ? "-.E"[rng.Below(3)] : static_cast<char>('0' + rng.Below(10));
  }
  return s;
}

// Control characters the script can carry inside a typed text (no line
// break; a carriage return only where it is not the last character).
std::string Controls(Rng& rng) {
  std::string s;
  const size_t n = 1 + rng.Below(4);
  for (size_t i = 0; i < n; ++i) {
    char c = static_cast<char>(rng.Below(32));
    // A line break would split the script line in two, so both break characters become DEL; a NUL
    // stays, as std::string counts its length.
    if (c == '\n' || c == '\r') c = 0x7F;
    s += c;
  }
  if (rng.Percent(50)) s += "X";
  return s;
}

// Joins one to six pieces with nothing between and no check of syntax: "SIN(", "X", ")" gives a
// sound formula, other draws unbalanced ones.
std::string Fragment(Rng& rng) {
  std::string s;
  const size_t n = 1 + rng.Below(6);
  for (size_t i = 0; i < n; ++i) s += rng.Pick(kFormulaPieces);
  return s;
}

std::string LongText(Rng& rng) {
  std::string s;
  const size_t length = 300 + rng.Below(400);
  // Whole pieces are added until the drawn length of 300 to 699 bytes is reached, so the text can
  // run past it.
  while (s.size() < length) {
    switch (rng.Below(4)) {
      case 0:
        s += Fragment(rng);
        break;
      case 1:
        s += Digits(rng);
        break;
      case 2:
        s += rng.Pick(kCyrillic);
        break;
      default:
        s += static_cast<char>(' ' + rng.Below(95));
        break;
    }
  }
  return s;
}

// Formula pieces in 40% of the cases, digits in 20%, and 10% each for Cyrillic, control
// characters, a long text and printable ASCII (' ' + 0..94). None of these yields a line break,
// which keeps the text on its one script line.
std::string TypedText(Rng& rng) {
  std::string s;
  switch (rng.Below(10)) {
    case 0:
    case 1:
    case 2:
    case 3:
      s = Fragment(rng);
      break;
    case 4:
    case 5:
      s = Digits(rng);
      break;
    case 6: {
      const size_t n = 1 + rng.Below(8);
      for (size_t i = 0; i < n; ++i) s += rng.Pick(kCyrillic);
      break;
    }
    case 7:
      s = Controls(rng);
      break;
    case 8:
      s = LongText(rng);
      break;
    default: {
      const size_t n = 1 + rng.Below(10);
      for (size_t i = 0; i < n; ++i) s += static_cast<char>(' ' + rng.Below(95));
      break;
    }
  }
  return s;
}

std::string Click(Rng& rng, const Mode& mode) {
  int x = 0, y = 0;
  const size_t where = rng.Below(100);
  if (where < 75) {  // inside
    x = static_cast<int>(rng.Below(static_cast<size_t>(mode.width)));
    y = static_cast<int>(rng.Below(static_cast<size_t>(mode.height)));
  } else if (where < 90) {  // on or just past an edge
    // For a width of 640 these are 0, 639, 640 and 641: both border pixels and two positions
    // beyond; no branch gives a negative one.
    const int xs[] = {0, mode.width - 1, mode.width, mode.width + 1};
    const int ys[] = {0, mode.height - 1, mode.height, mode.height + 1};
    x = rng.Pick(xs);
    y = rng.Pick(ys);
  } else {  // far outside
    x = static_cast<int>(rng.Below(100000));
    y = static_cast<int>(rng.Below(100000));
  }
  return std::string(rng.Percent(75) ? "click " : "rclick ") + std::to_string(x) + " " +
         std::to_string(y);
}

}  // namespace

RandomScript Generate(uint64_t seed) {
  Rng rng(seed);
  RandomScript s;
  s.edition = rng.Percent(50) ? "ru" : "uk";
  const Mode& mode = Modes()[rng.Below(Modes().size())];
  s.word = mode.word;
  // Made once, even when several threads call Generate together, and only read afterwards.
  static const std::vector<std::string> names = driver::KeyNames();
  Model model;

  if (rng.Percent(80)) s.lines.push_back("Enter");  // past the title screen
  // A lower bound of 30 to 279 lines, or up to 829 in a quarter of the scripts; a command appends
  // its lines as a block, so the script may end longer.
  const size_t steps = 30 + rng.Below(rng.Percent(25) ? 800 : 250);
  while (s.lines.size() < steps) {
    const size_t what = rng.Below(100);
    if (what < 12) {
      s.lines.push_back(rng.Pick(kCommonKeys));
    } else if (what < 22) {
      s.lines.push_back(names[rng.Below(names.size())]);
    } else if (what < 34) {
      s.lines.push_back("type " + TypedText(rng));
    } else if (what < 42) {
      s.lines.push_back(Click(rng, mode));
    } else if (what < 92) {
      // Half of the draws are whole commands; the model lives as long as the script, so each
      // command starts from the cursors the earlier ones left.
      AppendCommand(rng, mode, model, DrawCommand(rng), s.lines);
    } else if (what < 96) {
      s.lines.push_back("wait");
    } else {
      // Both names must stay among kWorkEntries of the runner, which reports other files in the
      // work directory as an escape.
      s.lines.push_back(rng.Percent(50) ? "state state.json" : "texts texts.txt");
    }
  }
  return s;
}

// lines[i] becomes line i + 2 of the text, as the args line is the first; the runner relies on
// this when it cuts a script after a hanging step.
std::string ScriptText(const RandomScript& script) {
  std::string text = "# args: --edition " + script.edition;
  if (!script.word.empty()) text += " --words " + script.word;
  text += "\n";
  for (const std::string& line : script.lines) text += line + "\n";
  return text;
}

// When the head does not match, both outputs stay untouched; with an unknown edition they are
// filled although the result is false.
bool ParseArgsLine(const std::string& text, std::string& edition, std::string& word) {
  const std::string head = "# args: --edition ";
  if (text.compare(0, head.size(), head) != 0) return false;
  const size_t end = text.find('\n');
  const std::string args =
      text.substr(head.size(), end == std::string::npos ? end : end - head.size());
  const size_t gap = args.find(' ');
  edition = args.substr(0, gap);
  word.clear();
  if (gap != std::string::npos) {
    // The leading space is the one found at gap; the rest of the line after this option is the
    // word, further spaces included.
    const std::string words = " --words ";
    if (args.compare(gap, words.size(), words) != 0) return false;
    word = args.substr(gap + words.size());
  }
  return edition == "ru" || edition == "uk";
}

// Deletes windows of lines, halving their size down to one, and keeps a deletion when fails still
// holds. The full list is never tried, so the caller must know that it fails; a budget of 0
// returns it unchanged. With 8 lines of which only the third matters, windows of 4, 2 and 1 leave
// that line after 7 calls.
std::vector<std::string> Minimise(const std::vector<std::string>& lines,
                                  const std::function<bool(const std::vector<std::string>&)>& fails,
                                  int budget) {
  std::vector<std::string> best = lines;
  size_t chunk = std::max<size_t>(best.size() / 2, 1);
  bool removed_at_one = true;
  while (budget > 0 && !best.empty() && (chunk > 1 || removed_at_one)) {
    // Single-line passes repeat until one deletes nothing, since losing a later line can make an
    // earlier one needless.
    if (chunk == 1) removed_at_one = false;
    for (size_t start = 0; start < best.size() && budget > 0;) {
      std::vector<std::string> trial;
      trial.reserve(best.size());
      for (size_t i = 0; i < best.size(); ++i) {
        if (i < start || i >= start + chunk) trial.push_back(best[i]);
      }
      --budget;
      if (fails(trial)) {
        // start stays put, because the following lines have moved into the gap.
        best = std::move(trial);
        if (chunk == 1) removed_at_one = true;
      } else {
        start += chunk;
      }
    }
    // Never below 1: a window of 0 would not advance start.
    chunk = std::max<size_t>(chunk / 2, 1);
  }
  return best;
}

}  // namespace random_run
