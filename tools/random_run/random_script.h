// Seeded random replay scripts and the minimiser of a failing one, for the
// random-input run (random_run_main.cpp). Pure: nothing here runs a program.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace random_run {

// The program's command line and edition a script is run with, and its steps,
// one replay line each (every line parses as a script step).
struct RandomScript {
  std::string edition;  // "ru" or "uk"
  std::string word;     // "CGA", "EGA", "VGA", "HERC" or "" (the program's default)
  std::vector<std::string> lines;
};

// The script of a seed: the same on every machine and compiler. Its steps mix
// every key name the replay tool knows, typed formula fragments, digits,
// Cyrillic letters of both editions, control characters, texts of 300 and more
// characters, and clicks inside, on the edge of and outside the screen.
RandomScript Generate(uint64_t seed);

// The script as a file: a first line "# args: --edition E [--words W]", then
// the steps, one a line.
std::string ScriptText(const RandomScript& script);
// Reads the edition and words back from ScriptText's first line; false when
// it has none.
bool ParseArgsLine(const std::string& text, std::string& edition, std::string& word);

// Deletes lines while `fails` still holds for what is left: chunks of halving
// size first, then single lines, until no one line can go. `fails` is asked
// at most `budget` times; what was reached by then is returned.
std::vector<std::string> Minimise(const std::vector<std::string>& lines,
                                  const std::function<bool(const std::vector<std::string>&)>& fails,
                                  int budget);

}  // namespace random_run
