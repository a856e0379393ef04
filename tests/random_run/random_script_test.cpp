// The random scripts: the same for a seed, every line a step the replay tool
// accepts, and over a few hundred seeds every key name, both editions, all
// four modes, long texts, control characters and clicks off the screen. The
// minimiser keeps exactly the lines a failure needs.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "driver/script.h"
#include "random_run/random_commands.h"
#include "random_run/random_script.h"

namespace {

using random_run::Generate;
using random_run::RandomScript;

// Generate is called twice with 42 in one process, so state carried over from one call to the next
// would show as a difference.
TEST(RandomScript, SameSeedSameScriptOtherSeedOther) {
  EXPECT_EQ(random_run::ScriptText(Generate(42)), random_run::ScriptText(Generate(42)));
  EXPECT_NE(random_run::ScriptText(Generate(42)), random_run::ScriptText(Generate(43)));
}

TEST(RandomScript, EveryLineParsesAndEverythingTurnsUp) {
  std::set<std::string> keys, editions, words;
  bool long_text = false, control = false, cyrillic = false, outside = false, inside = false;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    const RandomScript s = Generate(seed);
    const std::string text = random_run::ScriptText(s);
    std::vector<driver::ScriptStep> steps;
    driver::ScriptError error;
    ASSERT_TRUE(driver::ParseScript(text, steps, error))
        << "seed " << seed << " line " << error.line << ": " << error.message;
    size_t comments = 0;
    for (const std::string& line : s.lines) comments += line.rfind("# ", 0) == 0;
    // Each line must be either one step or a comment starting with "# ". A blank line, which
    // parses without giving a step, would make the sum fall short.
    ASSERT_EQ(steps.size() + comments, s.lines.size()) << "seed " << seed;
    std::string edition, word;
    ASSERT_TRUE(random_run::ParseArgsLine(text, edition, word));
    EXPECT_EQ(edition, s.edition);
    EXPECT_EQ(word, s.word);
    editions.insert(edition);
    words.insert(word);
    const int width = s.word == "HERC" ? 720 : 640;
    // The size must follow the script's mode, or clicks are sorted wrongly: a click at 700, 340 is
    // inside the 720 by 348 of HERC but outside the 640 by 480 of VGA.
    const int height = s.word == "CGA" ? 200 : s.word == "EGA" ? 350 : s.word == "HERC" ? 348 : 480;
    for (const driver::ScriptStep& step : steps) {
      if (step.kind == driver::StepKind::kKey) keys.insert(step.text);
      if (step.kind == driver::StepKind::kType) {
        long_text = long_text || step.text.size() >= 300;
        // The bytes must be unsigned. In a signed char 0xD0 is -48, which would pass as a control
        // character and never equal 0xD0, the lead byte of many Cyrillic letters in UTF-8.
        for (unsigned char c : step.text) {
          control = control || c < 0x20;
          cyrillic = cyrillic || c == 0xD0 || c == 0xD1;
        }
      }
      if (step.kind == driver::StepKind::kClick || step.kind == driver::StepKind::kRightClick) {
        // Upper bounds are enough, since ParseScript refuses negative coordinates.
        const bool in = step.x < width && step.y < height;
        inside = inside || in;
        outside = outside || !in;
      }
    }
  }
  // The seeds are fixed, so a missing name fails on every run and not by chance; a new key name
  // must turn up within these 400 scripts.
  for (const std::string& name : driver::KeyNames()) EXPECT_TRUE(keys.count(name)) << name;
  EXPECT_EQ(editions, (std::set<std::string>{"ru", "uk"}));
  EXPECT_EQ(words, (std::set<std::string>{"", "CGA", "EGA", "VGA", "HERC"}));
  EXPECT_TRUE(long_text);
  EXPECT_TRUE(control);
  EXPECT_TRUE(cyrillic);
  EXPECT_TRUE(inside);
  EXPECT_TRUE(outside);
}

// Every command is given, in every edition and mode, with its menu opened by
// clicks and by keys, and the file chooser sees every hostile name.
TEST(RandomScript, EveryCommandAndEveryHostileNameTurnsUp) {
  std::map<std::string, int> commands;
  std::set<std::string> typed;
  int bar_clicks = 0, bar_keys = 0;
  for (uint64_t seed = 1; seed <= 1500; ++seed) {
    const RandomScript s = Generate(seed);
    std::string bar_y;
    // The row clicked depends on the mode's cell height: a cell of 16 would put it at 4 + 8 = 12.
    // Clicks are compared with it as text.
    for (const random_run::Mode& m : random_run::Modes())
      if (s.word == m.word) bar_y = std::to_string(4 + m.cell / 2);
    for (size_t i = 0; i < s.lines.size(); ++i) {
      const std::string& line = s.lines[i];
      if (line.rfind("# command: ", 0) == 0) ++commands[line.substr(11)];
      if (line.rfind("type ", 0) == 0) typed.insert(line.substr(5));
      // A click on the bar's row; keys from the bar: Left or Right after Esc.
      bar_clicks += line.rfind("click ", 0) == 0 && line.substr(line.rfind(' ') + 1) == bar_y;
      // The bound on i + 1 comes first, so an Esc on the last line does not read past the end.
      bar_keys += line == "Esc" && i + 1 < s.lines.size() &&
                  (s.lines[i + 1] == "Left" || s.lines[i + 1] == "Right");
    }
  }
  for (const random_run::CommandInfo& c : random_run::Commands()) {
    // Indexing adds a missing command with a count of 0, so one never given fails here with its
    // name.
    EXPECT_GE(commands[c.name], 10) << c.name;
  }
  for (const char* name : random_run::HostileNames()) EXPECT_TRUE(typed.count(name)) << name;
  EXPECT_GT(bar_clicks, 500);
  EXPECT_GT(bar_keys, 500);
}

// Refused are a text without the args line, an unknown edition and an extra option. In the
// accepted text the step after the first line does not disturb the result.
TEST(RandomScript, ArgsLineRefusesWhatItDoesNotWrite) {
  std::string edition, word;
  EXPECT_FALSE(random_run::ParseArgsLine("Enter\n", edition, word));
  EXPECT_FALSE(random_run::ParseArgsLine("# args: --edition de\n", edition, word));
  EXPECT_FALSE(random_run::ParseArgsLine("# args: --edition ru --dir x\n", edition, word));
  EXPECT_TRUE(random_run::ParseArgsLine("# args: --edition uk --words EGA\nF1\n", edition, word));
  EXPECT_EQ(edition, "uk");
  EXPECT_EQ(word, "EGA");
}

std::vector<std::string> Numbered(int n) {
  std::vector<std::string> lines;
  for (int i = 0; i < n; ++i) lines.push_back(std::to_string(i));
  return lines;
}

// Whole lines are compared, so "5" is not found in "57".
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines) {
    if (l == line) return true;
  }
  return false;
}

TEST(Minimise, KeepsExactlyTheLinesAFailureNeeds) {
  struct Case {
    int lines;
    std::vector<std::string> needed;
  };
  const Case cases[] = {
      {1, {"0"}},                // nothing to delete
      {100, {"57"}},             // one line among many
      {100, {"3", "96"}},        // two far apart
      {37, {"10", "11", "12"}},  // a run, odd length
      {64, {}},                  // fails whatever is left: nothing stays
  };
  for (const Case& c : cases) {
    int asked = 0;
    const auto fails = [&](const std::vector<std::string>& lines) {
      ++asked;
      for (const std::string& n : c.needed) {
        if (!Has(lines, n)) return false;
      }
      return true;
    };
    EXPECT_EQ(random_run::Minimise(Numbered(c.lines), fails, 1000), c.needed) << c.lines;
    // Staying below the budget shows that the search ended by itself and was not cut off with the
    // right lines by luck.
    EXPECT_LT(asked, 1000) << c.lines;
  }
}

TEST(Minimise, StopsAtItsBudget) {
  int asked = 0;
  const auto fails = [&](const std::vector<std::string>& lines) {
    ++asked;
    return Has(lines, "5") && Has(lines, "77");
  };
  const std::vector<std::string> got = random_run::Minimise(Numbered(100), fails, 3);
  EXPECT_EQ(asked, 3);
  // Three trials are too few to promise the shortest script, so only this is asked: what comes
  // back must still fail, with both needed lines in it.
  EXPECT_TRUE(Has(got, "5") && Has(got, "77"));
}

}  // namespace
