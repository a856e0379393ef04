// Start-up, main loop and shutdown, each in a fixed order: module
// initialisations (each module's state before any module uses another's),
// graphics, default formulas, main screen (which reads the start-up desktop),
// main loop; then the desktop written (while the window is still open, so that
// a failure can be told), help file closed, graphics left, keyboard emptied,
// slots destroyed.
#include "shell/program.h"

#include <cctype>
#include <cstdio>
#include <optional>

#include "analysis/arithmetic.h"
#include "analysis/inequality.h"
#include "formula/evaluator.h"
#include "objects/default_formulas.h"
#include "objects/graph_cursor.h"
#include "objects/selection.h"
#include "objects/slots.h"
#include "objects/undo.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "shell/command_line.h"
#include "shell/commands.h"
#include "shell/data_files.h"
#include "shell/desktop.h"
#include "shell/main_screen.h"
#include "shell/menus.h"
#include "shell/print_screen.h"
#include "shell/shell_state.h"
#include "shell/title_screen.h"
#include "stats/sample.h"
#include "stats/value_table.h"
#include "ui/formula_window.h"
#include "ui/help.h"
#include "ui/help_context.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/method_window.h"
#include "ui/screen_layout.h"
#include "ui/windows.h"
#ifdef TALX1_WEB_PAGE
#include "shell/web_persist.h"
#endif

namespace shell {
namespace {

// The module initialisations in the order of start-up: files, the window
// module (colour roles and bevel pairs, an empty window stack), the
// user-interface toolkit, the evaluator, the object layer, the shell itself.
// False when the files module has no current directory to work in.
bool InitModules() {
  const bool files = platform::InitFiles();
  ui::InitLook();
  ui::InitWindows();
  ui::InitInput();
  ui::InitFormulaWindow();
  ui::InitHelp();
  ui::InitMethodWindow();
  formula::InitEvaluator();
  objects::InitSelection();
  objects::InitGraphCursor();
  objects::InitUndo();
  analysis::InitArithmetic();
  analysis::InitInequality();
  stats::InitStats();
  stats::RegisterTableKinds();
  InitShell();
  InitDesktop();
  InstallPrintScreen();
  return files;
}

std::string Upper(const std::string& word) {
  std::string u = word;
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// Once the end is settled (the desktop saved, or given up).
void Shutdown() {
  ui::CloseHelpFile();
  platform::CloseGraph();
  platform::FlushKeyboard();
  objects::DestroySlots();
}

// The menu bar until the exit flag is set or the window is closed.
void RunMenuBar();

// Asked when the menu bar ends: true when the program may end. The desktop is
// saved first; when that fails the learner is told with the name, and the
// program stays on the menu bar with the objects, which "Save as" can still
// write elsewhere. The next request to end then ends without saving, says so
// in one line on standard error and gives exit code 1.
bool EndSettled(int& exit_code) {
  ShellState& s = Shell();
  if (s.end_save_failed) {
    const std::string line = platform::ToUtf8(ui::Msg(ui::MsgId::kEndNotSaved)) +
                             platform::FullPath(kStartupDesktop) + "\n";
    std::fputs(line.c_str(), stderr);
    exit_code = 1;
    return true;
  }
  if (SaveDesktopAtShutdown()) return true;
  s.end_save_failed = true;
  s.exit = false;
  platform::ClearQuitRequest();
  ui::MessageBox(ui::Msg(ui::MsgId::kFileError), kStartupDesktop);
  return false;
}

}  // namespace

void ChooseGraphicsMode(const std::vector<std::string>& words, int16_t& driver, int16_t& mode) {
  for (const std::string& word : words) {
    const std::string w = Upper(word);
    if (w == "EGA") driver = platform::kDriverEGA, mode = 1;
    if (w == "CGA") driver = platform::kDriverCGA, mode = 4;
    if (w == "VGA") driver = platform::kDriverVGA, mode = 2;
    if (w == "HERC") driver = platform::kDriverHerc, mode = 0;
  }
}

bool StartGraphics(const std::vector<std::string>& words) {
  ShellState& s = Shell();
  s.cursors = {};
  s.exit = false;

  int16_t driver = platform::kDetect, mode = 0;
  platform::DetectGraph(driver, mode);
  ChooseGraphicsMode(words, driver, mode);

  s.help_file = FindDataFile(std::string(ui::Msg(ui::MsgId::kHelpFileName)), false);
  if (!s.help_file.empty()) ui::OpenHelpFile(s.help_file);

  if (!platform::InitGraph(driver, mode)) return false;
  s.driver = driver;
  s.mode = mode;
  ui::SetupLookForScreen();
  return true;
}

int MainLoop() {
  if (!platform::FileExists(kStartupDesktop)) TitleScreen();  // first use here
  int exit_code = 0;
  do {
    RunMenuBar();
  } while (!EndSettled(exit_code));
  return exit_code;
}

namespace {

void RunMenuBar() {
  ShellState& s = Shell();
  // Esc also leaves the bar's loop (it then dispatches nothing), so that once
  // the window is closed, when every read gives Esc, the loop sees the request.
  ui::ByteSet exit_characters = BarExitCharacters();
  exit_characters.set(ui::kCharEsc);

  uint8_t character = 0, scan = 0;
  int x = 0, y = 0;
  while (!s.exit) {
    if (platform::QuitRequested()) {
      s.exit = true;
      break;
    }
#ifdef TALX1_WEB_PAGE
    KeepDesktopInBrowser();  // in a page, a reload runs no shutdown
#endif
    UpdateMenuTexts();
    ui::ShowHint(s.hint_once.empty() ? ui::Msg(ui::MsgId::kMenuHintBar) : s.hint_once);
    s.hint_once.clear();
    ui::SetMenuBarViewPort();
    ui::SetMouseZoneMode(ui::kZoneModeNormal);
    ui::SetHelpContext(ui::kHelpMenuBar);
    ui::SetCurrentMenu(0);
    s.open_menu = 0;

    ui::GridCursor& bar = s.cursors[0];
    ui::SetWheelEvents(true);  // the menu bar zooms with the wheel; its commands do not
    ui::SelectInGrid(80, kMenuCount - 1, 0, exit_characters, BarExitScans(), bar, x, y, character,
                     scan, false);
    ui::SetWheelEvents(false);
    SetHighlightedBarCell(bar.column);
    if (platform::QuitRequested()) {
      RestoreBarCell();
      s.exit = true;
      break;
    }

    if (character == ui::kZoneMenuBar) character = ui::kCharEnter;
    if (character == ui::kCharEnter) {
      RunPullDown(bar.column, character, scan, x, y);
    } else {
      RestoreBarCell();
      int code = KeyToCode(bar.column, s.cursors[static_cast<size_t>(bar.column) + 1].row,
                           character, scan);
      if (character == ui::kZoneToolbar) {
        const int k = ui::Layout().ToolbarButtonAt(y);
        const CommandRow* button = ToolbarCommand(k);
        code = 0;
        if (button) {
          FlashToolbarButton(k);
          code = button->code;
        }
      }
      DispatchCommand(code, x, y);
      character = scan = 0;
    }
    ui::WrapCursor(bar, kMenuCount - 1, 0);
    ui::SetMenuBarViewPort();
  }
}

}  // namespace

static int SayStartFailed(ui::MsgId text) {
  const std::string line = platform::ToUtf8(ui::Msg(text)) + "\n";
  std::fputs(line.c_str(), stderr);
  return 1;
}

int RunProgram(const ProgramOptions& options) {
  // A start that fails says why in one line on standard error and ends with
  // a non-zero code: the desktop and the help file are never looked for
  // elsewhere than in the real current directory, and without a display the
  // program does not run on unseen. --help and --version answer before
  // anything starts.
  if (const std::optional<int> answered = AnswerInformationWords(options.words)) return *answered;
  if (!InitModules()) return SayStartFailed(ui::MsgId::kStartNoDirectory);
  if (!StartGraphics(options.words)) return SayStartFailed(ui::MsgId::kStartNoDisplay);
  objects::InitDefaultFormulas();
  // What a save killed half-way left behind in the program's directory.
  platform::RemoveLeftoverTemporaries();
  BuildMainScreen();
  const int exit_code = MainLoop();
  Shutdown();
  return exit_code;
}

}  // namespace shell
