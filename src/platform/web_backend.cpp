// The browser backend: shows the framebuffer on the page's canvas through the
// palette, turns the browser's key and mouse events (emscripten's HTML5
// interface) into the input module's keys and presses, and waits by handing
// control back to the browser: an asynchronous call unwinds the program's
// stack (Asyncify) and rewinds it when the browser resolves it, so the nested
// modal loops stay plain nested calls. A waiting program sleeps until an event
// callback wakes it (no timer runs while it waits, but for the few seconds a
// window-title note is shown). The only file of the program that includes
// emscripten's headers.
//
// The polls of long computations (Pump without waiting) yield too, at most
// every kYieldGapMs, or the page would freeze and Esc never arrive.
#include "platform/web_backend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/web_keys.h"
#include "platform/window_title.h"

namespace platform {
namespace {

constexpr const char* kCanvas = "#canvas";
// While the program computes, it gives the browser a turn this often (the
// page repaints and delivers Esc) and shows the picture no more often.
constexpr double kYieldGapMs = 30;
// While a window-title note is shown, a waiting program wakes this often to
// take it down in time.
constexpr int kTitleNoteWakeMs = 250;

struct WebState {
  bool open = false;
  bool callbacks = false;
  bool dirty = true;
  uint64_t shown_generation = 0;
  uint32_t shown_palette[16] = {};
  int cursor_shown = -1;
  double last_yield = 0;
  double woke = 0;        // when the last wait ended
  bool altgr = false;     // an AltGraph key is down
  double wheel_part = 0;  // the wheel's turn not yet a whole notch
  std::string title;      // the page's title as last set
};
WebState s;

// The bodies of EM_JS are JavaScript, laid out by hand.
// clang-format off
// Puts the framebuffer on the canvas: 16 palette entries as 0xRRGGBB.
EM_JS(void, talx1_show_picture, (const uint8_t* fb, int w, int h, const uint32_t* palette), {
  var canvas = Module['canvas'];
  if (!canvas) return;
  if (canvas.width != w || canvas.height != h) {
    canvas.width = w;
    canvas.height = h;
    if (Module['talx1Layout']) Module['talx1Layout']();
  }
  var ctx = Module['talx1Ctx'];
  if (!ctx || ctx.canvas !== canvas) ctx = Module['talx1Ctx'] = canvas.getContext('2d');
  var img = Module['talx1Image'];
  if (!img || img.width != w || img.height != h)
    img = Module['talx1Image'] = ctx.createImageData(w, h);
  var pal = new Uint32Array(16);
  for (var i = 0; i < 16; ++i) {
    var rgb = HEAPU32[(palette >> 2) + i];
    // ImageData is R, G, B, A in memory: little-endian words 0xAABBGGRR.
    pal[i] = 0xFF000000 | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
  }
  var out = new Uint32Array(img.data.buffer);
  var n = w * h;
  for (var p = 0; p < n; ++p) out[p] = pal[HEAPU8[fb + p] & 15];
  ctx.putImageData(img, 0, 0);
});

EM_JS(void, talx1_show_cursor, (int visible), {
  var canvas = Module['canvas'];
  if (canvas) canvas.style.cursor = visible ? 'default' : 'none';
});

// The page (and its tests) see when the program waits, and how long the work
// between its last two waits took.
EM_JS(void, talx1_note_wait, (int waiting, double busy_ms), {
  Module['talx1Waiting'] = waiting;
  if (waiting) {
    Module['talx1Waits'] = (Module['talx1Waits'] || 0) + 1;
    Module['talx1BusyMs'] = busy_ms;
  }
});

// Sleeps until an event callback calls talx1_wake, or ms milliseconds have
// passed (ms < 0: no time limit).
EM_ASYNC_JS(void, talx1_wait_for_event, (int ms), {
  await new Promise(function (resolve) {
    var timer = ms >= 0 ? setTimeout(resolve, ms) : 0;
    Module['talx1Wake'] = function () {
      clearTimeout(timer);
      resolve();
    };
  });
  Module['talx1Wake'] = null;
});

EM_JS(void, talx1_wake, (), {
  var wake = Module['talx1Wake'];
  if (wake) wake();
});

EM_JS(void, talx1_set_title, (const char* utf8), {
  document.title = UTF8ToString(utf8);
});

// The page offers the file at path as a download under name and removes it.
EM_JS(int, talx1_offer_download, (const char* path, const char* name), {
  return Module['talx1OfferDownload'] ? Module['talx1OfferDownload'](UTF8ToString(path),
                                                                     UTF8ToString(name)) : 0;
});

EM_JS(void, talx1_sync_storage, (), {
  if (Module['talx1Sync']) Module['talx1Sync']();
});

// A save command of the learner's completed (the page keeps a lesson opened
// from a link only from then on).
EM_JS(void, talx1_learner_saved, (), {
  if (Module['talx1LearnerSaved']) Module['talx1LearnerSaved']();
});

// Set by the page while it replaces the desktop file and reloads: the
// program takes no more input then.
EM_JS(int, talx1_frozen, (), { return Module['talx1Frozen'] ? 1 : 0; });
// clang-format on

void ShowTitle() {
  const std::string title = CurrentWindowTitle();
  if (title == s.title) return;
  s.title = title;
  talx1_set_title(title.c_str());
}

void CssSize(double& w, double& h) {
  w = h = 0;
  emscripten_get_element_css_size(kCanvas, &w, &h);
}

// Canvas pixels (the framebuffer's) under a point of the canvas element.
void ToScreen(long tx, long ty, int& x, int& y) {
  double css_w = 0, css_h = 0;
  CssSize(css_w, css_h);
  const PictureRect r{0, 0, int(css_w), int(css_h)};
  WindowToFrame(r, ScreenWidth(), ScreenHeight(), int(tx), int(ty), x, y);
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  if (talx1_frozen()) return EM_TRUE;
  const std::string_view key = e->key, code = e->code;
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  if (key == "AltGraph") s.altgr = down;
  WebKeyEvent k;
  k.code = code;
  k.key = key;
  k.shift = e->shiftKey;
  k.ctrl = e->ctrlKey;
  k.alt = e->altKey;
  k.altgr = s.altgr;
  const SdlKeyOfWeb sdl = SdlKeyOf(k);
  PostShiftState(SdlShiftState(sdl.mod));
  if (!down) return EM_TRUE;
  uint16_t word = 0;
  switch (TranslateWebKey(k, word)) {
    case KeyResult::kKey:
      PostKey(word);  // auto-repeats count as further presses, as the BIOS typematic did
      talx1_wake();
      return EM_TRUE;
    case KeyResult::kPrintScreen:
      if (!e->repeat) PostPrintScreen();
      talx1_wake();
      return EM_TRUE;
    case KeyResult::kNone:
      break;
  }
  // Modifiers and dead keys are the program's too; other keys (F11, F12,
  // the system's own) go on to the browser.
  return sdl.scancode != 0 || key == "Dead" || key == "Shift" || key == "Control" || key == "Alt" ||
         key == "AltGraph";
}

int ButtonOf(unsigned short b) {
  return b == 0 ? 0 : b == 2 ? 1 : -1;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
  if (talx1_frozen()) return EM_TRUE;
  int x = 0, y = 0;
  ToScreen(e->targetX, e->targetY, x, y);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    PostMouseMove(x, y);
    if (EventPending()) talx1_wake();  // a drag follows the pointer
    return EM_FALSE;
  }
  const int button = ButtonOf(e->button);
  if (button < 0) return EM_FALSE;
  PostMouseButton(button, type == EMSCRIPTEN_EVENT_MOUSEDOWN, x, y);
  talx1_wake();
  return EM_TRUE;
}

// A release outside the canvas still lets the button go.
EM_BOOL OnMouseUpAnywhere(int, const EmscriptenMouseEvent* e, void*) {
  const int button = ButtonOf(e->button);
  if (button < 0) return EM_FALSE;
  int x = 0, y = 0;
  MouseButtons(x, y);
  PostMouseButton(button, false, x, y);
  talx1_wake();
  return EM_FALSE;
}

// The wheel over the canvas zooms the picture and never scrolls the page.
// Browsers give its turn in pixels (about 100 a notch), lines (3 a notch) or
// pages, positive towards the user; the parts of a notch (a touchpad's) add up.
EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void*) {
  if (talx1_frozen()) return EM_TRUE;
  const double per_notch = e->deltaMode == DOM_DELTA_PIXEL  ? 100
                           : e->deltaMode == DOM_DELTA_LINE ? 3
                                                            : 1;
  s.wheel_part -= e->deltaY / per_notch;
  const int notches = int(s.wheel_part);
  s.wheel_part -= notches;
  int x = 0, y = 0;
  ToScreen(e->mouse.targetX, e->mouse.targetY, x, y);
  PostMouseMove(x, y);
  if (notches != 0) {
    PostMouseWheel(notches);
    talx1_wake();
  }
  return EM_TRUE;
}

void RegisterCallbacks() {
  if (s.callbacks) return;
  s.callbacks = true;
  const char* doc = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
  emscripten_set_keydown_callback(doc, nullptr, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(doc, nullptr, EM_TRUE, OnKey);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
  emscripten_set_wheel_callback(kCanvas, nullptr, EM_TRUE, OnWheel);
  emscripten_set_mouseup_callback(doc, nullptr, EM_TRUE, OnMouseUpAnywhere);
}

class WebBackendImpl final : public Backend {
 public:
  bool Open() override {
    RegisterCallbacks();
    s.open = true;
    s.dirty = true;
    Present();
    return true;
  }
  void Close() override {
    if (s.open) Present();  // the last picture stays on the page
    s.open = false;
  }
  void Pump(bool wait) override {
    if (!s.open) return;
    const double now = emscripten_get_now();
    if (!wait) {
      if (now - s.last_yield < kYieldGapMs) return;
      if (PresentNeeded()) Present();
      Yield(0);
      return;
    }
    if (EventPending()) return;
    talx1_note_wait(1, now - s.woke);
    for (;;) {
      if (PresentNeeded()) Present();
      ShowTitle();
      if (EventPending()) break;
      talx1_wait_for_event(WindowTitleNoteShown() ? kTitleNoteWakeMs : -1);
    }
    talx1_note_wait(0, 0);
    s.woke = emscripten_get_now();
    s.last_yield = s.woke;
  }
  void Delay(int ms) override {
    if (PresentNeeded()) Present();
    Yield(ms);
  }
  uint32_t TicksMs() override { return uint32_t(emscripten_get_now()); }

 private:
  static void Yield(int ms) {
    ShowTitle();
    emscripten_sleep(unsigned(std::max(ms, 0)));
    s.last_yield = emscripten_get_now();
  }
  static bool PresentNeeded() {
    if (s.dirty || FrameGeneration() != s.shown_generation) return true;
    if ((MouseVisible() ? 1 : 0) != s.cursor_shown) return true;
    for (int i = 0; i < 16; ++i)
      if ((ColorRGB(i) & 0xFFFFFFu) != s.shown_palette[i]) return true;
    return false;
  }
  static void Present() {
    const int w = ScreenWidth(), h = ScreenHeight();
    const uint8_t* fb = FrameBuffer();
    for (int i = 0; i < 16; ++i) s.shown_palette[i] = ColorRGB(i) & 0xFFFFFFu;
    if (fb && w > 0 && h > 0) talx1_show_picture(fb, w, h, s.shown_palette);
    s.shown_generation = FrameGeneration();
    s.dirty = false;
    const int visible = MouseVisible() ? 1 : 0;
    if (visible != s.cursor_shown) talx1_show_cursor(visible);
    s.cursor_shown = visible;
  }
};

}  // namespace

Backend& WebBackend() {
  static WebBackendImpl backend;
  return backend;
}

void SyncBrowserStorage() {
  talx1_sync_storage();
}

bool OfferDownload(const std::string& path, const std::string& name) {
  return talx1_offer_download(path.c_str(), name.c_str()) != 0;
}

void NoteLearnerSaved() {
  talx1_learner_saved();
}

}  // namespace platform
