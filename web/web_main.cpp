// The program in a web page: the browser backend, the command-line words from
// the page (its query string), and the stored directory the file chooser
// keeps to. The page's own texts come from the catalogue at build time.
#include <emscripten.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/files.h"
#include "platform/web_backend.h"
#include "shell/data_files.h"
#include "shell/program.h"
#include "ui/file_chooser.h"

extern "C" {

// The program's current directory, for the page's tests.
EMSCRIPTEN_KEEPALIVE const char* talx1_current_dir() {
  static std::string dir;
  dir = platform::CurrentDir();
  return dir.c_str();
}
}

int main(int argc, char** argv) {
  platform::SetBackend(&platform::WebBackend());
  // The page starts the program in the directory it keeps in the browser's
  // storage: a save outside it would be lost with the page, so the file layer
  // is confined to it (a typed "../X.DSK" is refused as a save nowhere would
  // be), and the chooser lists no way up from it.
  char stored[PATH_MAX];
  if (getcwd(stored, sizeof stored)) {
    platform::SetRootDirectory(stored, shell::DataDirectories());
    ui::SetChooserTopDirectory(stored);
  }
  shell::ProgramOptions options;
  for (int i = 1; i < argc; ++i) options.words.emplace_back(argv[i]);
  const int code = shell::RunProgram(options);
  // The desktop written at shutdown goes to the storage too.
  platform::SyncBrowserStorage();
  EM_ASM(
      {
        if (Module['talx1Ended']) Module['talx1Ended']($0);
      },
      code);
  return code;
}
