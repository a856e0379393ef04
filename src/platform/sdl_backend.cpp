// The SDL2 window: shows the framebuffer through the palette as a 4:3 picture,
// scaled by whole factors and letterboxed, draws the mouse pointer over it,
// and turns SDL events into the input module's keys and mouse presses. The
// only file of the program that includes SDL.
#include <SDL.h>

#include <algorithm>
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

// Between two waits the picture is shown at most this often while the program draws.
constexpr uint32_t kMinPresentGapMs = 15;

struct SdlState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* picture = nullptr;
  SDL_Texture* pointer = nullptr;
  int tex_w = 0, tex_h = 0;
  bool video_started = false;
  // What the window shows now.
  bool dirty = true;
  uint64_t shown_generation = 0;
  uint32_t shown_palette[16] = {};
  int shown_x = -1, shown_y = -1;
  bool shown_pointer = false;
  uint32_t last_present = 0;
  std::string shown_title = "TALX1";
};

class SdlBackendImpl final : public Backend {
 public:
  void UpdateTitle();
  bool Open() override;
  void Close() override;
  void Pump(bool wait) override;
  void Delay(int ms) override;
  uint32_t TicksMs() override { return SDL_GetTicks(); }

 private:
  bool EnsureTexture(int w, int h);
  bool HandleEvent(const SDL_Event& e);  // true after a mouse button press
  void PresentIfNeeded(bool now);
  void Present();
  void WindowToScreen(int wx, int wy, int& x, int& y);
  SdlState s_;
};

bool SdlBackendImpl::Open() {
  const int fb_w = std::max(ScreenWidth(), 1), fb_h = std::max(ScreenHeight(), 1);
  if (!s_.video_started) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      SDL_Log("%s", SDL_GetError());
      return false;
    }
    s_.video_started = true;
  }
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
    SDL_SetWindowMinimumSize(s_.window, fb_w / 2, pic_h / 2);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    s_.renderer = SDL_CreateRenderer(s_.window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!s_.renderer) s_.renderer = SDL_CreateRenderer(s_.window, -1, 0);
    if (!s_.renderer) {
      SDL_Log("%s", SDL_GetError());
      Close();
      return false;
    }
    SDL_ShowCursor(SDL_DISABLE);  // the program draws its own pointer
    SDL_StopTextInput();
  }
  if (!s_.pointer) {
    s_.pointer = SDL_CreateTexture(s_.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                   kArrowW, kArrowH);
    if (s_.pointer) {
      uint32_t pixels[kArrowW * kArrowH];
      for (int y = 0; y < kArrowH; ++y)
        for (int x = 0; x < kArrowW; ++x) {
          const char c = kArrow[y][x];
          pixels[y * kArrowW + x] = c == 'X' ? 0xFF000000u : c == 'o' ? 0xFFFFFFFFu : 0u;
        }
      SDL_UpdateTexture(s_.pointer, nullptr, pixels, kArrowW * 4);
      SDL_SetTextureBlendMode(s_.pointer, SDL_BLENDMODE_BLEND);
    }
  }
  if (!EnsureTexture(fb_w, fb_h)) {
    Close();
    return false;
  }
  s_.dirty = true;
  return true;
}

void SdlBackendImpl::Close() {
  if (s_.pointer) SDL_DestroyTexture(s_.pointer);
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

bool SdlBackendImpl::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      PostQuit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) PostQuit();
      s_.dirty = true;
      break;
    case SDL_KEYDOWN: {
      PostShiftState(SdlShiftState(e.key.keysym.mod));
      uint16_t word = 0;
      // Auto-repeats count as further presses, as the BIOS typematic did.
      switch (TranslateSdlKey(e.key.keysym.scancode, e.key.keysym.sym, e.key.keysym.mod, word)) {
        case KeyResult::kKey:
          PostKey(word);
          break;
        case KeyResult::kPrintScreen:
          if (!e.key.repeat) PostPrintScreen();
          break;
        case KeyResult::kNone:
          break;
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

void SdlBackendImpl::Present() {
  const int w = ScreenWidth(), h = ScreenHeight();
  const uint8_t* fb = FrameBuffer();
  uint32_t palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = 0xFF000000u | (ColorRGB(i) & 0xFFFFFFu);
  const uint64_t generation = FrameGeneration();
  const bool picture_changed = s_.dirty || generation != s_.shown_generation ||
                               !std::equal(palette, palette + 16, s_.shown_palette);
  if (fb && w > 0 && h > 0 && EnsureTexture(w, h) && picture_changed) {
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
  int px = 0, py = 0;
  MouseButtons(px, py);
  const bool pointer = MouseVisible();
  if (pointer && s_.pointer && r.w > 0 && s_.tex_w > 0 && s_.tex_h > 0) {
    // The pointer has the size of its pixels on the old screen.
    const SDL_Rect dst{r.x + int((long long)px * r.w / s_.tex_w),
                       r.y + int((long long)py * r.h / s_.tex_h),
                       std::max(1, int((long long)kArrowW * r.w / s_.tex_w)),
                       std::max(1, int((long long)kArrowH * r.h / s_.tex_h))};
    SDL_RenderCopy(s_.renderer, s_.pointer, nullptr, &dst);
  }
  SDL_RenderPresent(s_.renderer);
  s_.dirty = false;
  s_.shown_generation = generation;
  std::copy(palette, palette + 16, s_.shown_palette);
  s_.shown_x = px;
  s_.shown_y = py;
  s_.shown_pointer = pointer;
  s_.last_present = SDL_GetTicks();
}

void SdlBackendImpl::PresentIfNeeded(bool now) {
  int px = 0, py = 0;
  MouseButtons(px, py);
  const bool pointer = MouseVisible();
  bool needed = s_.dirty || FrameGeneration() != s_.shown_generation ||
                pointer != s_.shown_pointer || (pointer && (px != s_.shown_x || py != s_.shown_y));
  if (!needed) {
    for (int i = 0; i < 16 && !needed; ++i)
      needed = (0xFF000000u | (ColorRGB(i) & 0xFFFFFFu)) != s_.shown_palette[i];
  }
  if (!needed) return;
  if (!now && SDL_GetTicks() - s_.last_present < kMinPresentGapMs) return;
  Present();
}

void SdlBackendImpl::UpdateTitle() {
  const std::string title = CurrentWindowTitle();
  if (title == s_.shown_title) return;
  SDL_SetWindowTitle(s_.window, title.c_str());
  s_.shown_title = title;
}

void SdlBackendImpl::Pump(bool wait) {
  if (!s_.window) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (HandleEvent(e)) break;
  }
  PresentIfNeeded(wait);
  UpdateTitle();
  if (!wait) return;
  while (!EventPending()) {
    // While a note is in the title, wake now and then to put the name back.
    if (WindowTitleNoteShown()) {
      if (!SDL_WaitEventTimeout(&e, 250)) {
        UpdateTitle();
        continue;
      }
    } else if (!SDL_WaitEvent(&e)) {
      return;
    }
    bool pressed = HandleEvent(e);
    while (!pressed && SDL_PollEvent(&e)) pressed = HandleEvent(e);
    PresentIfNeeded(true);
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

}  // namespace platform
