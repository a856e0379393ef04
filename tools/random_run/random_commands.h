// What the random-input run knows of the program's commands: for each one
// the replay lines a learner would give it (the menu opened by a click on the
// bar and the item, by keys, or by its shortcut; its dialogs, popups, editor,
// file chooser and graph cursor answered mostly sensibly, now and then with
// extremes, nonsense, hostile file names or Esc). Pure: nothing here runs a
// program.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "random_run/random_rng.h"

namespace random_run {

// A display mode as the program's command line chooses it, with its screen
// size and text line height.
struct Mode {
  const char* word;  // "" for the default (VGA)
  int width, height, cell;
};
std::span<const Mode> Modes();

// What the generator remembers between commands: where the bar's cursor and
// each pull-down's cursor stand after its own commands. Other keys of the
// script may move them; a command opened by keys then lands on a neighbour.
struct Model {
  int bar = 0;
  int rows[7] = {};
};

struct CommandInfo {
  const char* name;
  int menu, row;  // its pull-down and row; -1 for a command of no menu
  int weight;     // how often it is given, relative to the others
};
std::span<const CommandInfo> Commands();

// Appends command `index` of Commands(), its first line the comment
// "# command: NAME".
void AppendCommand(Rng& rng, const Mode& mode, Model& model, size_t index,
                   std::vector<std::string>& out);
// A command drawn by the weights.
size_t DrawCommand(Rng& rng);

// The clicks that open pull-down `menu` from the bar and choose its `row`.
std::vector<std::string> MenuClicks(const Mode& mode, int menu, int row);

// File names the scripts type into the file chooser: the files each run's
// directory holds (made by the random run, see MakeRunDirectory) and names
// that lead out of it, control characters, bytes that are not UTF-8 and
// names of 300 characters.
std::span<const char* const> HostileNames();

}  // namespace random_run
