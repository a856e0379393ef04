// The SDL2 window: shows the framebuffer through the palette as a 4:3 picture,
// scaled by whole factors and letterboxed, with the program's arrow as the
// system's mouse cursor, and turns SDL events into the input module's keys
// and mouse presses. The only file of the program that includes SDL.
//
// Cost: SDL's software renderer (no OpenGL stack, no threads of its own);
// the picture is presented only when it changed, at most once per display
// refresh; moving the mouse moves the system cursor and presents nothing.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/sdl_keys.h"
#include "platform/window_title.h"

namespace platform {
namespace {

// The translation in sdl_keys.cpp works on these numbers without SDL.
constexpr int kSamePairs[][2] = {
    {kSdlScanA, SDL_SCANCODE_A},
    {kSdlScan1, SDL_SCANCODE_1},
    {kSdlScan0, SDL_SCANCODE_0},
    {kSdlScanReturn, SDL_SCANCODE_RETURN},
    {kSdlScanEscape, SDL_SCANCODE_ESCAPE},
    {kSdlScanBackspace, SDL_SCANCODE_BACKSPACE},
    {kSdlScanTab, SDL_SCANCODE_TAB},
    {kSdlScanSpace, SDL_SCANCODE_SPACE},
    {kSdlScanMinus, SDL_SCANCODE_MINUS},
    {kSdlScanEquals, SDL_SCANCODE_EQUALS},
    {kSdlScanLeftBracket, SDL_SCANCODE_LEFTBRACKET},
    {kSdlScanRightBracket, SDL_SCANCODE_RIGHTBRACKET},
    {kSdlScanBackslash, SDL_SCANCODE_BACKSLASH},
    {kSdlScanNonUsHash, SDL_SCANCODE_NONUSHASH},
    {kSdlScanSemicolon, SDL_SCANCODE_SEMICOLON},
    {kSdlScanApostrophe, SDL_SCANCODE_APOSTROPHE},
    {kSdlScanGrave, SDL_SCANCODE_GRAVE},
    {kSdlScanComma, SDL_SCANCODE_COMMA},
    {kSdlScanPeriod, SDL_SCANCODE_PERIOD},
    {kSdlScanSlash, SDL_SCANCODE_SLASH},
    {kSdlScanF1, SDL_SCANCODE_F1},
    {kSdlScanF1 + 9, SDL_SCANCODE_F10},
    {kSdlScanF12, SDL_SCANCODE_F12},
    {kSdlScanPrintScreen, SDL_SCANCODE_PRINTSCREEN},
    {kSdlScanInsert, SDL_SCANCODE_INSERT},
    {kSdlScanHome, SDL_SCANCODE_HOME},
    {kSdlScanPageUp, SDL_SCANCODE_PAGEUP},
    {kSdlScanDelete, SDL_SCANCODE_DELETE},
    {kSdlScanEnd, SDL_SCANCODE_END},
    {kSdlScanPageDown, SDL_SCANCODE_PAGEDOWN},
    {kSdlScanRight, SDL_SCANCODE_RIGHT},
    {kSdlScanLeft, SDL_SCANCODE_LEFT},
    {kSdlScanDown, SDL_SCANCODE_DOWN},
    {kSdlScanUp, SDL_SCANCODE_UP},
    {kSdlScanKpDivide, SDL_SCANCODE_KP_DIVIDE},
    {kSdlScanKpMultiply, SDL_SCANCODE_KP_MULTIPLY},
    {kSdlScanKpMinus, SDL_SCANCODE_KP_MINUS},
    {kSdlScanKpPlus, SDL_SCANCODE_KP_PLUS},
    {kSdlScanKpEnter, SDL_SCANCODE_KP_ENTER},
    {kSdlScanKp1, SDL_SCANCODE_KP_1},
    {kSdlScanKp1 + 8, SDL_SCANCODE_KP_9},
    {kSdlScanKp0, SDL_SCANCODE_KP_0},
    {kSdlScanKpPeriod, SDL_SCANCODE_KP_PERIOD},
    {kSdlScanNonUsBackslash, SDL_SCANCODE_NONUSBACKSLASH},
    {kSdlScanSysReq, SDL_SCANCODE_SYSREQ},
    {kSdlModLShift, KMOD_LSHIFT},
    {kSdlModRShift, KMOD_RSHIFT},
    {kSdlModLCtrl, KMOD_LCTRL},
    {kSdlModRCtrl, KMOD_RCTRL},
    {kSdlModLAlt, KMOD_LALT},
    {kSdlModRAlt, KMOD_RALT},
    {kSdlModNum, KMOD_NUM},
    {kSdlModCaps, KMOD_CAPS},
    {kSdlModMode, KMOD_MODE},
};
constexpr bool AllSame() {
  for (const auto& pair : kSamePairs)
    if (pair[0] != pair[1]) return false;
  return true;
}
static_assert(AllSame(), "the scancodes and modifiers of sdl_keys.h are SDL's");

// The classic arrow: X outline (black), o inside (white), blank transparent.
constexpr int kArrowW = 12, kArrowH = 19;
constexpr const char* kArrow[kArrowH] = {
    "X           ", "XX          ", "XoX         ", "XooX        ", "XoooX       ",
    "XooooX      ", "XoooooX     ", "XooooooX    ", "XoooooooX   ", "XooooooooX  ",
    "XoooooXXXXX ", "XooXooX     ", "XoX XooX    ", "XX  XooX    ", "X    XooX   ",
    "     XooX   ", "      XooX  ", "      XooX  ", "       XX   ",
};

// While the program draws between two waits, the picture is shown at most
// this often; the display's refresh interval when it is known and longer.
constexpr uint32_t kMinPresentGapMs = 15;

// A key press that waits for the text it types (the text event follows it).
struct PendingKey {
  bool active = false;
  int scancode = 0;
  int32_t keycode = 0;
  uint16_t mod = 0;
};

struct SdlState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* picture = nullptr;
  SDL_Cursor* cursor = nullptr;
  int cursor_factor = 0;  // the pixel size the cursor was made for
  int tex_w = 0, tex_h = 0;
  bool video_started = false;
  uint32_t present_gap_ms = kMinPresentGapMs;
  // What the window shows now.
  bool dirty = true;
  uint64_t shown_generation = 0;
  uint32_t shown_palette[16] = {};
  int cursor_shown = -1;  // -1 unknown, else SDL_ENABLE or SDL_DISABLE
  uint32_t last_present = 0;
  // Keyboard: a press waiting for its text, and whether the event just
  // handled was a press translated at once (its text, if any, is not typed).
  PendingKey pending;
  bool drop_next_text = false;
  // The wheel's turn not yet a whole notch (a touchpad scrolls in parts).
  float wheel_part = 0;
  std::string shown_title = "TALX1";
};

class SdlBackendImpl final : public Backend {
 public:
  void UpdateTitle();
  SDL_Window* Window() const { return s_.window; }
  bool Open() override;
  void Close() override;
  void Pump(bool wait) override;
  void Delay(int ms) override;
  uint32_t TicksMs() override { return SDL_GetTicks(); }

 private:
  bool StartVideo();
  bool EnsureTexture(int w, int h);
  void KeepMinimumSize();
  bool HandleEvent(const SDL_Event& e);  // true after a mouse button press
  bool Drain();                          // handles queued events; true after a press
  void PostTranslated(int scancode, int32_t keycode, uint16_t mod, const char* text, bool repeat);
  void ResolvePendingKey();  // the press got no text
  bool PresentNeeded();
  uint32_t PresentDueInMs();  // 0: a present may happen now
  void Present();
  void UpdateCursor(int factor);
  void WindowToScreen(int wx, int wy, int& x, int& y);
  SdlState s_;
};

size_t CharacterCount(const char* utf8) {
  size_t n = 0;
  for (const char* p = utf8; *p; ++p) n += (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
  return n;
}

// Without a display SDL would pick a driver that shows nothing (offscreen,
// dummy) and the program would run unseen; those only when asked for by name.
bool ExplicitlyAsked(const char* driver) {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (!asked || !driver) return false;
  const std::string list = asked;
  size_t at = 0;
  while (at <= list.size()) {
    size_t comma = list.find(',', at);
    if (comma == std::string::npos) comma = list.size();
    if (SDL_strcasecmp(list.substr(at, comma - at).c_str(), driver) == 0) return true;
    at = comma + 1;
  }
  return false;
}

bool SdlBackendImpl::StartVideo() {
  if (s_.video_started) return true;
  // The software renderer and the system's own window framebuffer: a 640-pixel
  // picture needs no OpenGL stack (and its threads and memory). The
  // environment still overrides these.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // A start without a display fails: the program says so and ends.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver &&
      (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0) &&
      !ExplicitlyAsked(driver)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  s_.video_started = true;
  return true;
}

bool SdlBackendImpl::Open() {
  const int fb_w = std::max(ScreenWidth(), 1), fb_h = std::max(ScreenHeight(), 1);
  if (!StartVideo()) return false;
  if (!s_.window) {
    // The largest whole factor of the 4:3 picture that leaves room on the desktop.
    const int pic_h = fb_w * 3 / 4;
    int factor = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      factor = std::max(1, std::min(usable.w * 9 / 10 / fb_w, usable.h * 9 / 10 / pic_h));
    }
    s_.window =
        SDL_CreateWindow("TALX1", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, fb_w * factor,
                         pic_h * factor, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s_.window) {
      SDL_Log("%s", SDL_GetError());
      Close();
      return false;
    }
    s_.renderer = SDL_CreateRenderer(s_.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s_.renderer) s_.renderer = SDL_CreateRenderer(s_.window, -1, 0);
    if (!s_.renderer) {
      SDL_Log("%s", SDL_GetError());
      Close();
      return false;
    }
    SDL_DisplayMode mode;
    const int display = std::max(SDL_GetWindowDisplayIndex(s_.window), 0);
    if (SDL_GetDesktopDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
      s_.present_gap_ms = std::max<uint32_t>(kMinPresentGapMs, uint32_t(1000 / mode.refresh_rate));
    }
    // Characters come from the text events, as the keyboard's layout types them.
    SDL_StartTextInput();
  }
  if (!EnsureTexture(fb_w, fb_h)) {
    Close();
    return false;
  }
  KeepMinimumSize();  // a new mode may be wider (720 pixels) or narrower
  s_.dirty = true;
  return true;
}

void SdlBackendImpl::KeepMinimumSize() {
  // The picture at 1x: any smaller and it could only be shown by dropping
  // rows and columns, which turns "-5" into " 5" and 8 into B. SDL grows a
  // window smaller than the minimum it is given (one whose window manager
  // shrank it regardless) back to that size.
  const int fb_w = std::max(s_.tex_w, 1);
  SDL_SetWindowMinimumSize(s_.window, fb_w, fb_w * 3 / 4);
}

void SdlBackendImpl::Close() {
  if (s_.cursor) SDL_FreeCursor(s_.cursor);
  if (s_.picture) SDL_DestroyTexture(s_.picture);
  if (s_.renderer) SDL_DestroyRenderer(s_.renderer);
  if (s_.window) SDL_DestroyWindow(s_.window);
  if (s_.video_started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  s_ = SdlState{};
}

bool SdlBackendImpl::EnsureTexture(int w, int h) {
  if (s_.picture && s_.tex_w == w && s_.tex_h == h) return true;
  if (s_.picture) SDL_DestroyTexture(s_.picture);
  s_.picture =
      SDL_CreateTexture(s_.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!s_.picture) {
    SDL_Log("%s", SDL_GetError());
    s_.tex_w = s_.tex_h = 0;
    return false;
  }
  s_.tex_w = w;
  s_.tex_h = h;
  s_.dirty = true;
  return true;
}

void SdlBackendImpl::WindowToScreen(int wx, int wy, int& x, int& y) {
  int win_w = 0, win_h = 0, out_w = 0, out_h = 0;
  SDL_GetWindowSize(s_.window, &win_w, &win_h);
  SDL_GetRendererOutputSize(s_.renderer, &out_w, &out_h);
  if (win_w > 0 && win_h > 0) {  // window points to output pixels (high-DPI displays)
    wx = int((long long)wx * out_w / win_w);
    wy = int((long long)wy * out_h / win_h);
  }
  const PictureRect r = PictureLayout(s_.tex_w, s_.tex_h, out_w, out_h);
  WindowToFrame(r, s_.tex_w, s_.tex_h, wx, wy, x, y);
}

void SdlBackendImpl::PostTranslated(int scancode, int32_t keycode, uint16_t mod, const char* text,
                                    bool repeat) {
  uint16_t word = 0;
  switch (TranslateSdlKey(scancode, keycode, mod, text, word)) {
    case KeyResult::kKey:
      PostKey(word);  // auto-repeats count as further presses, as the BIOS typematic did
      break;
    case KeyResult::kPrintScreen:
      if (!repeat) PostPrintScreen();
      break;
    case KeyResult::kNone:
      break;
  }
}

void SdlBackendImpl::ResolvePendingKey() {
  if (!s_.pending.active) return;
  const PendingKey k = s_.pending;
  s_.pending = PendingKey{};
  PostTranslated(k.scancode, k.keycode, k.mod, "", false);
}

bool SdlBackendImpl::HandleEvent(const SDL_Event& e) {
  const bool after_press = s_.drop_next_text;
  s_.drop_next_text = false;
  switch (e.type) {
    case SDL_QUIT:
      PostQuit();
      break;
    case SDL_WINDOWEVENT:
      // The close button, and Alt-F4 where the window manager takes it.
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          PostQuit();
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          KeepMinimumSize();
          s_.dirty = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
          s_.dirty = true;  // the picture is drawn anew (focus and pointer changes need nothing)
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN: {
      ResolvePendingKey();  // a dead key: the previous press typed nothing
      const SDL_Keysym& k = e.key.keysym;
      PostShiftState(SdlShiftState(k.mod));
      if (SdlKeyWaitsForText(k.scancode, k.mod)) {
        s_.pending = PendingKey{true, k.scancode, k.sym, k.mod};
        break;
      }
      PostTranslated(k.scancode, k.sym, k.mod, "", e.key.repeat);
      s_.drop_next_text = true;  // Alt-X, a keypad digit: their text is not typed again
      break;
    }
    case SDL_TEXTINPUT: {
      const PendingKey k = s_.pending;
      s_.pending = PendingKey{};
      const char* text = e.text.text;
      if (k.active && CharacterCount(text) == 1) {
        PostTranslated(k.scancode, k.keycode, k.mod, text, false);
      } else if (k.active || !after_press) {
        for (uint16_t w : TranslateSdlText(text)) PostKey(w);
      }
      break;
    }
    case SDL_KEYUP:
      PostShiftState(SdlShiftState(uint16_t(SDL_GetModState())));
      break;
    case SDL_MOUSEMOTION: {
      int x = 0, y = 0;
      WindowToScreen(e.motion.x, e.motion.y, x, y);
      PostMouseMove(x, y);
      break;
    }
    case SDL_MOUSEWHEEL: {
      // Whole notches, positive turned away from the user, as the window
      // system means them (a "natural" direction is flipped back).
#if SDL_VERSION_ATLEAST(2, 0, 18)
      s_.wheel_part += e.wheel.preciseY;
#else
      s_.wheel_part += float(e.wheel.y);
#endif
      int notches = int(s_.wheel_part);
      s_.wheel_part -= float(notches);
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches != 0) PostMouseWheel(notches);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                         : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                               : -1;
      if (button < 0) break;
      int x = 0, y = 0;
      WindowToScreen(e.button.x, e.button.y, x, y);
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      PostMouseButton(button, down, x, y);
      // The program sees the button held before the release comes in.
      return down;
    }
    default:
      break;
  }
  return false;
}

bool SdlBackendImpl::Drain() {
  SDL_Event e;
  bool pressed = false;
  while (!pressed && SDL_PollEvent(&e)) pressed = HandleEvent(e);
  // A press's text event comes right behind it in the same batch: a press
  // still waiting now typed nothing.
  ResolvePendingKey();
  return pressed;
}

void SdlBackendImpl::UpdateCursor(int factor) {
  factor = std::clamp(factor, 1, 8);
  if (s_.cursor_factor != factor) {
    s_.cursor_factor = factor;  // tried once per size (a video driver may have no cursors)
    // The arrow at the size of the picture's pixels: it keeps its size
    // against the picture however large the window is.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kArrowW * factor, kArrowH * factor, 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (surface) {
      for (int y = 0; y < surface->h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                    size_t(y) * size_t(surface->pitch));
        for (int x = 0; x < surface->w; ++x) {
          const char c = kArrow[y / factor][x / factor];
          row[x] = c == 'X' ? 0xFF000000u : c == 'o' ? 0xFFFFFFFFu : 0u;
        }
      }
      if (SDL_Cursor* cursor = SDL_CreateColorCursor(surface, 0, 0)) {
        SDL_SetCursor(cursor);
        if (s_.cursor) SDL_FreeCursor(s_.cursor);
        s_.cursor = cursor;
      }
      SDL_FreeSurface(surface);
    }
  }
  // Shown and hidden with the program's show count.
  const int wanted = MouseVisible() ? SDL_ENABLE : SDL_DISABLE;
  if (wanted != s_.cursor_shown) {
    SDL_ShowCursor(wanted);
    s_.cursor_shown = wanted;
  }
}

bool SdlBackendImpl::PresentNeeded() {
  if (s_.dirty || FrameGeneration() != s_.shown_generation) return true;
  for (int i = 0; i < 16; ++i)
    if ((0xFF000000u | (ColorRGB(i) & 0xFFFFFFu)) != s_.shown_palette[i]) return true;
  return false;
}

uint32_t SdlBackendImpl::PresentDueInMs() {
  const uint32_t since = SDL_GetTicks() - s_.last_present;
  return since >= s_.present_gap_ms ? 0 : s_.present_gap_ms - since;
}

void SdlBackendImpl::Present() {
  const int w = ScreenWidth(), h = ScreenHeight();
  const uint8_t* fb = FrameBuffer();
  uint32_t palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = 0xFF000000u | (ColorRGB(i) & 0xFFFFFFu);
  const uint64_t generation = FrameGeneration();
  if (fb && w > 0 && h > 0 && EnsureTexture(w, h)) {
    void* dst = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(s_.picture, nullptr, &dst, &pitch) == 0) {
      for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst) + y * pitch);
        const uint8_t* src = fb + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) row[x] = palette[src[x] & 15];
      }
      SDL_UnlockTexture(s_.picture);
    }
  }
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(s_.renderer, &out_w, &out_h);
  SDL_SetRenderDrawColor(s_.renderer, 0, 0, 0, 255);
  SDL_RenderClear(s_.renderer);
  const PictureRect r = PictureLayout(s_.tex_w, s_.tex_h, out_w, out_h);
  if (s_.picture && fb && r.w > 0) {
    const SDL_Rect dst{r.x, r.y, r.w, r.h};
    SDL_RenderCopy(s_.renderer, s_.picture, nullptr, &dst);
  }
  SDL_RenderPresent(s_.renderer);
  s_.dirty = false;
  s_.shown_generation = generation;
  std::copy(palette, palette + 16, s_.shown_palette);
  s_.last_present = SDL_GetTicks();
  // The cursor's pixels follow the picture's (window points to output pixels).
  int win_w = 0;
  SDL_GetWindowSize(s_.window, &win_w, nullptr);
  if (s_.tex_w > 0 && out_w > 0 && win_w > 0) {
    UpdateCursor(int((long long)r.w * win_w / out_w / s_.tex_w));
  }
}

// How often a wait wakes while a note stands in the window's title.
constexpr int kTitleNoteWakeMs = 250;

void SdlBackendImpl::UpdateTitle() {
  const std::string title = CurrentWindowTitle();
  if (title == s_.shown_title) return;
  SDL_SetWindowTitle(s_.window, title.c_str());
  s_.shown_title = title;
}

void SdlBackendImpl::Pump(bool wait) {
  if (!s_.window) return;
  Drain();
  UpdateCursor(s_.cursor_factor);
  if (PresentNeeded() && PresentDueInMs() == 0) Present();
  UpdateTitle();
  if (!wait) return;
  // Waiting: a picture still owed is shown once its refresh comes round.
  SDL_Event e;
  while (!EventPending()) {
    const bool owed = PresentNeeded();
    const uint32_t due = owed ? PresentDueInMs() : 0;
    if (owed && due == 0) {
      Present();
      continue;
    }
    // While a note is in the title, wake now and then to put the name back.
    const bool note = WindowTitleNoteShown();
    int got = 0;
    if (owed || note) {
      int timeout = owed ? int(due) : kTitleNoteWakeMs;
      if (note) timeout = std::min(timeout, kTitleNoteWakeMs);
      got = SDL_WaitEventTimeout(&e, timeout);
    } else {
      got = SDL_WaitEvent(&e);
    }
    if (!got && !owed && !note) return;  // the event queue failed
    if (got && !HandleEvent(e)) Drain();
    ResolvePendingKey();
    UpdateCursor(s_.cursor_factor);
    UpdateTitle();
  }
}

void SdlBackendImpl::Delay(int ms) {
  if (!s_.window) {
    SDL_Delay(uint32_t(ms));
    return;
  }
  const uint32_t start = SDL_GetTicks();
  for (;;) {
    Pump(false);
    const uint32_t elapsed = SDL_GetTicks() - start;
    if (elapsed >= uint32_t(ms)) break;
    SDL_Delay(std::min<uint32_t>(uint32_t(ms) - elapsed, 10));
  }
}

}  // namespace

Backend& SdlBackend() {
  static SdlBackendImpl backend;
  return backend;
}

bool SdlPushKeyEvent(int scancode, int32_t keycode, uint16_t mod, const char* text) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
  e.key.keysym.sym = keycode;
  e.key.keysym.mod = mod;
  if (SDL_PushEvent(&e) != 1) return false;
  return text == nullptr || SdlPushTextEvent(text);
}

bool SdlPushTextEvent(const char* text) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, text, sizeof e.text.text - 1);
  return SDL_PushEvent(&e) == 1;
}

bool SdlPushWheelEvent(int notches, bool flipped) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = notches;
#if SDL_VERSION_ATLEAST(2, 0, 18)
  e.wheel.preciseY = float(notches);
#endif
  e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  return SDL_PushEvent(&e) == 1;
}

bool SdlPushCloseEvent() {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  return SDL_PushEvent(&e) == 1;
}

bool SdlWindowSize(int& w, int& h, int& min_w, int& min_h) {
  SDL_Window* window = static_cast<SdlBackendImpl&>(SdlBackend()).Window();
  if (!window) return false;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GetWindowMinimumSize(window, &min_w, &min_h);
  return true;
}

bool SdlShrinkWindow(int w, int h) {
  SDL_Window* window = static_cast<SdlBackendImpl&>(SdlBackend()).Window();
  if (!window) return false;
  // The hint lost, as with a window manager that takes no notice of it; SDL
  // queues the size change as the window system would report it.
  SDL_SetWindowMinimumSize(window, 1, 1);
  SDL_SetWindowSize(window, w, h);
  int got_w = 0, got_h = 0;
  SDL_GetWindowSize(window, &got_w, &got_h);
  return got_w == w && got_h == h;
}

}  // namespace platform
