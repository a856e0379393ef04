// The program as a whole: start-up, the main loop and the orderly shutdown.
// main() and the headless driver both run the program through RunProgram.
#pragma once

#include <string>
#include <vector>

namespace shell {

struct ProgramOptions {
  std::vector<std::string> words;  // command-line words ("VGA", "ega", ...)
};

// Runs the program to its end and returns the exit code (always 0).
int RunProgram(const ProgramOptions& options);

}  // namespace shell
