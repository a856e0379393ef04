// The input module: the type-ahead buffer, the shift state, the mouse driver's
// counters and the window's quit flag. Backends fill it through the Post...
// calls of backend.h; the program reads it through input.h. Everything runs on
// the program's thread.
#include <algorithm>
#include <cstring>
#include <deque>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/input.h"

namespace platform {
namespace {

// A generous bound: the buffer never grows without limit when nobody reads.
constexpr size_t kTypeAheadLimit = 256;

struct MouseState {
  bool present = true;
  int show_count = -1;
  int x = 0, y = 0;
  int held = 0;  // bit 0 left, bit 1 right
  int presses[2] = {0, 0};
  int press_x[2] = {0, 0};
  int press_y[2] = {0, 0};
  int wheel = 0;  // notches not yet taken
  int wheel_x = 0, wheel_y = 0;
  bool tracking = false;
  bool changed = false;  // a tracked move or release not yet taken
};

// A key of the type-ahead buffer, and whether it came in while the program
// was busy: let in by the poll of a computation rather than by a wait.
struct TypedKey {
  uint16_t word;
  bool while_busy;
};

struct InputState {
  std::deque<TypedKey> keys;
  // Set by PumpEvents (a computation polls), cleared by WaitForInput.
  bool busy = false;
  uint8_t shift = 0;
  MouseState mouse;
  int print_screens = 0;
  bool quit = false;
};
InputState g_input;

bool ValidButton(int button) {
  return button == 0 || button == 1;
}

int ClampCoord(int v, int extent) {
  if (extent <= 0) return std::max(v, 0);
  return std::clamp(v, 0, extent - 1);
}

// Scan codes of the letter keys A..Z (PC scan code set 1).
constexpr uint8_t kLetterScans[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                      49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Cyrillic capitals А..Я on the Russian standard layout: the Latin key each
// letter shares (А is on F, Б on the comma key, ...).
constexpr uint8_t kCyrillicScans[32] = {33, 51, 32, 22, 38, 20, 39, 25, 48, 16, 19,
                                        37, 47, 21, 36, 34, 35, 46, 49, 18, 30, 26,
                                        17, 45, 23, 24, 27, 31, 50, 40, 52, 44};

// Punctuation of the US layout: unshifted and shifted symbol per key.
struct SymbolKey {
  char plain, shifted;
  uint8_t scan;
};
constexpr SymbolKey kSymbolKeys[] = {
    {'1', '!', 2},   {'2', '@', 3},  {'3', '#', 4},   {'4', '$', 5},  {'5', '%', 6},
    {'6', '^', 7},   {'7', '&', 8},  {'8', '*', 9},   {'9', '(', 10}, {'0', ')', 11},
    {'-', '_', 12},  {'=', '+', 13}, {'[', '{', 26},  {']', '}', 27}, {';', ':', 39},
    {'\'', '"', 40}, {'`', '~', 41}, {'\\', '|', 43}, {',', '<', 51}, {'.', '>', 52},
    {'/', '?', 53},  {' ', ' ', 57},
};

}  // namespace

uint8_t ScanOfLetter(char upper_letter) {
  if (upper_letter >= 'a' && upper_letter <= 'z') upper_letter = char(upper_letter - 'a' + 'A');
  if (upper_letter < 'A' || upper_letter > 'Z') return 0;
  return kLetterScans[upper_letter - 'A'];
}

uint8_t ScanOfChar(uint8_t c) {
  switch (c) {
    case 8:
      return kScanBackspace;
    case 9:
      return kScanTab;
    case 10:  // Ctrl-Enter
    case 13:
      return kScanEnter;
    case 27:
      return kScanEsc;
    default:
      break;
  }
  if (c >= 1 && c <= 26) return kLetterScans[c - 1];  // Ctrl-letters
  if (c < 128) {
    if (uint8_t s = ScanOfLetter(char(c))) return s;
    for (const SymbolKey& k : kSymbolKeys) {
      if (k.plain == char(c) || k.shifted == char(c)) return k.scan;
    }
    return 0;
  }
  if (c <= 0x9F) return kCyrillicScans[c - 0x80];                    // А..Я
  if (c <= 0xAF) return kCyrillicScans[c - 0xA0];                    // а..п
  if (c >= 0xE0 && c <= 0xEF) return kCyrillicScans[c - 0xE0 + 16];  // р..я
  switch (c) {
    case 0xF0:
    case 0xF1:
      return 41;  // Ё ё on the key left of 1
    case 0xF4:
    case 0xF5:
      return 40;  // Є є where Э is
    case 0xF6:
    case 0xF7:
      return 31;  // І і where Ы is
    case 0xF8:
    case 0xF9:
      return 27;  // Ї ї where Ъ is
    default:
      return 0;
  }
}

// --- Keyboard -----------------------------------------------------------------
bool KeyAvailable() {
  return !g_input.keys.empty();
}

uint16_t ReadKey() {
  if (g_input.keys.empty()) return 0;
  const uint16_t word = g_input.keys.front().word;
  g_input.keys.pop_front();
  return word;
}

void FlushKeyboard() {
  g_input.keys.clear();
}

void DropKeysTypedWhileBusy() {
  std::erase_if(g_input.keys, [](const TypedKey& k) { return k.while_busy; });
}

uint8_t ShiftState() {
  return g_input.shift;
}

// --- Mouse --------------------------------------------------------------------
bool MouseReset() {
  MouseState& m = g_input.mouse;
  m.show_count = -1;
  m.held = 0;
  m.presses[0] = m.presses[1] = 0;
  m.wheel = 0;
  // The driver puts the pointer in the middle of the screen.
  m.x = std::max(ScreenWidth(), 0) / 2;
  m.y = std::max(ScreenHeight(), 0) / 2;
  return m.present;
}

bool MousePresent() {
  return g_input.mouse.present;
}

void MouseShow() {
  if (g_input.mouse.present && g_input.mouse.show_count < 0) ++g_input.mouse.show_count;
}

void MouseHide() {
  if (g_input.mouse.present) --g_input.mouse.show_count;
}

bool MouseVisible() {
  return g_input.mouse.present && g_input.mouse.show_count >= 0;
}

int MousePresses(int button, int& x, int& y) {
  MouseState& m = g_input.mouse;
  if (!ValidButton(button)) {
    x = m.x;
    y = m.y;
    return 0;
  }
  int count = m.presses[button];
  x = m.press_x[button];
  y = m.press_y[button];
  m.presses[button] = 0;
  return count;
}

void MouseClearPresses() {
  g_input.mouse.presses[0] = g_input.mouse.presses[1] = 0;
}

int MouseButtons(int& x, int& y) {
  x = g_input.mouse.x;
  y = g_input.mouse.y;
  return g_input.mouse.held;
}

int MouseWheel(int& x, int& y) {
  MouseState& m = g_input.mouse;
  const int n = m.wheel;
  x = m.wheel_x;
  y = m.wheel_y;
  m.wheel = 0;
  return n;
}

void TrackMouse(bool on) {
  g_input.mouse.tracking = on;
  g_input.mouse.changed = false;
}

bool TakeMouseChange() {
  const bool changed = g_input.mouse.changed;
  g_input.mouse.changed = false;
  return changed;
}

// --- Print-Screen and quit -------------------------------------------------------
bool TakePrintScreen() {
  if (g_input.print_screens == 0) return false;
  --g_input.print_screens;
  return true;
}

bool QuitRequested() {
  return g_input.quit;
}

void ClearQuitRequest() {
  g_input.quit = false;
}

// --- Waiting and time -------------------------------------------------------------
void WaitForInput() {
  g_input.busy = false;
  CurrentBackend().Pump(true);
}
void PumpEvents() {
  g_input.busy = true;
  CurrentBackend().Pump(false);
}
void Delay(int ms) {
  if (ms > 0) CurrentBackend().Delay(ms);
}
uint32_t TicksMs() {
  return CurrentBackend().TicksMs();
}

// --- Event sinks ------------------------------------------------------------------
void PostKey(uint16_t key_word) {
  if (g_input.keys.size() < kTypeAheadLimit) g_input.keys.push_back({key_word, g_input.busy});
}

void PostShiftState(uint8_t shift_state) {
  g_input.shift = shift_state;
}

void PostMouseMove(int x, int y) {
  MouseState& m = g_input.mouse;
  const int cx = ClampCoord(x, ScreenWidth()), cy = ClampCoord(y, ScreenHeight());
  if (m.tracking && (cx != m.x || cy != m.y)) m.changed = true;
  m.x = cx;
  m.y = cy;
}

void PostMouseButton(int button, bool down, int x, int y) {
  if (!ValidButton(button)) return;
  PostMouseMove(x, y);
  MouseState& m = g_input.mouse;
  const int bit = 1 << button;
  if (down) {
    m.held |= bit;
    ++m.presses[button];
    m.press_x[button] = m.x;
    m.press_y[button] = m.y;
  } else {
    if (m.tracking && (m.held & bit)) m.changed = true;
    m.held &= ~bit;
  }
}

void PostMouseWheel(int notches) {
  MouseState& m = g_input.mouse;
  // A bound like the type-ahead buffer's: nobody turns a wheel further.
  constexpr int kLimit = 1000;
  m.wheel = std::clamp(m.wheel + std::clamp(notches, -kLimit, kLimit), -kLimit, kLimit);
  m.wheel_x = m.x;
  m.wheel_y = m.y;
}

void PostPrintScreen() {
  ++g_input.print_screens;
}

void PostQuit() {
  g_input.quit = true;
}

bool EventPending() {
  const MouseState& m = g_input.mouse;
  return !g_input.keys.empty() || m.presses[0] > 0 || m.presses[1] > 0 || m.wheel != 0 ||
         (m.tracking && m.changed) || g_input.print_screens > 0 || g_input.quit;
}

void ResetInput() {
  g_input = InputState{};
}

}  // namespace platform
