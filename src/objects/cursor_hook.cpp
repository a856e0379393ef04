/*
 * Keeps one function pointer to the graph cursor and forwards each run to it.
 */
#include "objects/cursor_hook.h"

namespace objects {
namespace {

struct CursorHookState {
  CursorRunner runner = nullptr;
};
CursorHookState g_hook;

}  // namespace

void SetCursorRunner(CursorRunner runner) {
  g_hook.runner = runner;
}

bool RunCursor(int& column, int& row, const ui::ByteSet& stop_keys, int help_context,
               uint8_t& key) {
  if (!g_hook.runner) {
    key = ui::kCharEsc;
    return false;
  }
  g_hook.runner(column, row, stop_keys, help_context, key);
  // True means only that a cursor ran; callers must still test key for Esc.
  return true;
}

}  // namespace objects
