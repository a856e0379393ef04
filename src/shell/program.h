// The program as a whole: start-up, the main loop and the orderly shutdown.
// main() and the headless driver both run the program through RunProgram.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace shell {

struct ProgramOptions {
  std::vector<std::string> words;  // command-line words ("VGA", "ega", "--help", ...)
};

// Runs the program to its end and returns the exit code: 0, or 1 when it did
// not start or ended without saving the desktop. --help and --version print
// their text and end it at once.
int RunProgram(const ProgramOptions& options);

// The driver and mode the command-line words choose over the detected pair:
// EGA, CGA, VGA and HERC in any case, a later word winning; others are ignored.
void ChooseGraphicsMode(const std::vector<std::string>& words, int16_t& driver, int16_t& mode);

// Start-up steps around the graphics mode: menu cursors and exit flag reset,
// mode chosen and started, help file opened, text line height and colours
// set. False when the mode cannot be started (the program then ends at once).
bool StartGraphics(const std::vector<std::string>& words);

// The title screen on first use, then the menu bar until the exit flag is set
// (by "Exit" or the window's close button) and the desktop is saved, or a
// second request ends the program after a failed save. The exit code: 0, or 1
// when the desktop was not saved.
int MainLoop();

}  // namespace shell
