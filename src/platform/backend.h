// Display and event backends behind input.h: the SDL window and the headless
// queue. A backend shows the framebuffer and turns its events into the input
// module's key words and mouse presses through the Post... calls below.
#pragma once

#include <cstdint>

namespace platform {

struct Backend {
  virtual ~Backend() = default;
  virtual bool Open() = 0;   // called by InitGraph once the mode is known
  virtual void Close() = 0;  // called by CloseGraph
  // Shows the framebuffer (if it changed) and moves pending events into the
  // input module. With wait set, blocks until at least one event is pending.
  virtual void Pump(bool wait) = 0;
  virtual void Delay(int ms) = 0;
  virtual uint32_t TicksMs() = 0;
};

// The backend in use. Until SetBackend is called it is the null backend: no
// window, no events, Pump never waits (graphics tests draw without a window).
// main() selects the SDL backend; the headless driver its own queue.
Backend& CurrentBackend();
void SetBackend(Backend* backend);  // nullptr restores the null backend
Backend& SdlBackend();              // defined in sdl_backend.cpp, the only file that includes SDL
// Events put into SDL's own queue as the window system would deliver them, for
// the tests of the window: a key press (SDL scancode, keycode and modifier
// bits; the text it types, if any, follows as a text event), a text event of
// its own (an input method), and the window's close button. False when SDL
// refused the event.
bool SdlPushKeyEvent(int scancode, int32_t keycode, uint16_t mod, const char* text);
bool SdlPushTextEvent(const char* text);
bool SdlPushCloseEvent();
// A wheel event of whole notches (positive away from the user; flipped: the
// window system's "natural" direction, reported the other way round).
bool SdlPushWheelEvent(int notches, bool flipped);
// The SDL window's size and its minimum size in window points (false without
// a window); and the window shrunk to w x h past its minimum, as a window
// manager that takes no notice of the minimum would (false when it did not).
bool SdlWindowSize(int& w, int& h, int& min_w, int& min_h);
bool SdlShrinkWindow(int w, int h);

// --- Event sinks for backends -----------------------------------------------
void PostKey(uint16_t key_word);
void PostShiftState(uint8_t shift_state);
void PostMouseMove(int x, int y);                           // screen pixels
void PostMouseButton(int button, bool down, int x, int y);  // button 0 left, 1 right
// Wheel notches at the pointer's position, positive turned away from the user.
void PostMouseWheel(int notches);
void PostPrintScreen();
void PostQuit();
// A key, press, wheel notch, Print-Screen or quit (or, while the mouse is
// tracked, a move or a release) waits to be taken.
bool EventPending();
// Clears all input state (tests and program start).
void ResetInput();

}  // namespace platform
