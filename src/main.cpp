/*
 * Installs the SDL backend first, then hands the command-line words to the shell.
 */
#include "platform/backend.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  platform::SetBackend(&platform::SdlBackend());
  shell::ProgramOptions options;
  for (int i = 1; i < argc; ++i) options.words.emplace_back(argv[i]);
  return shell::RunProgram(options);
}
