/*
 * Shows prepared text lines in a paged, framed window and lets a result box's wait open it on
 * request. WaitResultKey builds the lines anew for each request, passes them to ShowMethodWindow
 * and waits again after it returns. Every showing is recorded in one shared state, read by the
 * state dump and MethodRequestLog; InitMethodWindow clears it and registers the dump section.
 */
#include "ui/method_window.h"

#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/state_dump.h"
#include "ui/framed_window.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace ui {
namespace {

struct MethodState {
  MethodRequests log;
};
MethodState state;

std::string DumpMethod() {
  const MethodRequests& r = state.log;
  platform::JsonWriter j;
  j.BeginObject().Key("calls").Int(r.calls).Key("open").Bool(r.open);
  j.Key("lines").Int(r.lines).Key("page").Int(r.page).Key("pages").Int(r.pages);
  j.Key("help_context").Int(r.help_context).EndObject();
  return j.Text();
}

bool IsMethodKey(uint16_t word) {
  return platform::KeyChar(word) == kCharMethodKey ||
         (platform::KeyChar(word) == 0 && platform::KeyScan(word) == platform::kScanTab);
}

}  // namespace

void InitMethodWindow() {
  state = MethodState{};
  platform::RegisterStateSection("method", DumpMethod);
}

const MethodRequests& MethodRequestLog() {
  return state.log;
}

std::string_view MethodKeyLine() {
  return Msg(MsgId::kMethodKeyLine);
}

void ShowMethodWindow(const MethodText& text, int help_context) {
  ++state.log.calls;
  const platform::ScopedDrawState before;
  // Puts the caller's zone mode and help context back on return, so the settings below last only
  // while this window is up.
  const ScopedInputSettings outer;
  const FramedWindow f = OpenFramedWindow(Msg(MsgId::kMethodTitle));
  SetMouseZoneMode(kZoneModeViewer);
  SetFramedWindowZones(f, Rect{0, 0, -1, -1}, Rect{0, 0, -1, -1});
  SetHelpContext(help_context);
  state.log.open = true;
  state.log.lines = static_cast<int>(text.lines.size());
  state.log.help_context = help_context;
  // Integer division picks the page: first_line 23 gives page 2, counted from 0.
  PageFramedLines(f, text.lines, text.first_line / 10, [](int page, int pages) {
    state.log.page = page;
    state.log.pages = pages;
  });
  state.log.open = false;
  CloseWindow();
}

void WaitResultKey(const Method* method) {
  for (;;) {
    const uint16_t word = WaitEnterOrEsc();
    // A null method or empty build is ruled out before either is used; then the first key ends the
    // wait.
    if (!method || !method->build || !IsMethodKey(word) || platform::QuitRequested()) return;
    ShowMethodWindow(method->build(), method->help_context);
  }
}

}  // namespace ui
