// The method window ("Ход решения"): the steps that gave a result, listed in
// the help viewer's frame ten lines a page (PgUp/PgDn or the buttons; Esc or
// the close button ends it); F1 there shows the help topic of its context.
// A result box that can explain its result offers the window on the Tab key
// and shows that key on a line of its own; its lines are built only when the
// window is asked for.
// Registers the state-dump section "method".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

inline constexpr uint8_t kCharMethodKey = 9;  // Tab

struct MethodText {
  std::vector<std::string> lines;  // code page 1125, at most 42 characters each
  int first_line = 0;              // the window opens on the page that holds it
};
// What a result box offers: how to build the window's lines, and the help
// context of the window.
struct Method {
  std::function<MethodText()> build;
  int help_context = 0;
};

// Shows the lines until Esc or the close button.
void ShowMethodWindow(const MethodText& text, int help_context);
// The wait of a result box (WaitEnterOrEsc); with a method, Tab opens its
// window, and the box waits again once the window is closed.
void WaitResultKey(const Method* method);
// The line a box shows for the key: "Tab - ход решения".
std::string_view MethodKeyLine();

// What the state dump shows of the window.
struct MethodRequests {
  int calls = 0;  // windows opened
  bool open = false;
  int lines = 0, page = 0, pages = 0;
  int help_context = 0;
};
void InitMethodWindow();
const MethodRequests& MethodRequestLog();

}  // namespace ui
