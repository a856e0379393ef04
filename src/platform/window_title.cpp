/*
 * Keeps one timed note that replaces the fixed title; it expires when a reader asks, so no timer
 * is needed.
 */
#include "platform/window_title.h"

#include "platform/backend.h"

namespace platform {
namespace {

struct TitleState {
  std::string note;
  uint32_t until = 0;
};
TitleState g_title;

}  // namespace

void ShowWindowTitle(const std::string& utf8, uint32_t ms) {
  g_title.note = utf8;
  g_title.until = CurrentBackend().TicksMs() + ms;
}

bool WindowTitleNoteShown() {
  if (g_title.note.empty()) return false;
  // The signed difference survives a wrap of the 32-bit clock: until 5 and now 0xFFFFFFFE give -7,
  // so the note stays.
  if (static_cast<int32_t>(CurrentBackend().TicksMs() - g_title.until) >= 0) g_title.note.clear();
  return !g_title.note.empty();
}

std::string CurrentWindowTitle() {
  return WindowTitleNoteShown() ? g_title.note : std::string("TALX1");
}

void ResetWindowTitle() {
  g_title = TitleState{};
}

}  // namespace platform
