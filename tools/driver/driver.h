// The headless driver: runs the real program (or a given function) on a thread
// of its own without a window, feeds it keys and clicks, waits until it waits
// for input again, and reads the screen, the texts drawn and the state dump.
//
// The program's modules keep global state, so one program runs at a time per
// process: Start refuses while another runs. The readers (Pixel, Shot,
// TextsSince, State) are meant for a program that is idle or has ended.
//
//   driver::Driver d;
//   d.Start({});                 // the program waits at its first input
//   d.Key("F4");                 // returns once it waits again
//   d.Type("SIN(X)");
//   d.Key("Enter");
//   EXPECT_EQ(d.Pixel(10, 10), 15);
//   d.Stop();                    // window closed: the program leaves
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "driver/script.h"
#include "platform/graphics.h"

namespace driver {

class HeadlessBackend;
struct Event;

// Set the fields one by one: g++ 12 warns about designated initializers that
// leave fields out, and CI turns warnings into errors.
struct DriverOptions {
  std::string edition = "ru";      // must be the edition of the catalogue linked in
  std::vector<std::string> words;  // the command line of the program
  std::string dir;                 // its current directory ("": root, else the process's)
  // The directory the program's files are confined to (platform::SetRootDirectory;
  // its own data files stay readable); "" for none. dir must lie inside it.
  std::string root;
  std::function<int()> program;  // empty: shell::RunProgram
  int timeout_ms = 60000;        // the longest wait for the program to wait again
};

class Driver {
 public:
  Driver();
  ~Driver();  // stops the program
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // Starts the program and waits until it first waits for input (or ends).
  // False when a program runs already, the edition is not the one linked in,
  // dir cannot be entered, root is no directory or does not hold dir, or the
  // program did not get to wait in time.
  bool Start(const DriverOptions& options);

  // Each of these sends its events and returns once the program waits again
  // (or has ended); false on an unknown key name or a timeout.
  bool Key(std::string_view name);             // a replay key name ("F1", "Shift-Left", ...)
  bool Key(uint16_t word, uint8_t shift = 0);  // a key word, read with that shift state
  bool Type(std::string_view utf8);            // each character with its key's scan code
  // Types the text as one burst: all its characters reach the program's
  // type-ahead buffer in the same look at its input, as a paste or very fast
  // typing reaches the window's event queue.
  bool TypeBurst(std::string_view utf8);
  // Queues each text as one burst, the bursts one after another without
  // waiting between them: the program takes one burst per look at its input.
  bool TypeBursts(const std::vector<std::string>& utf8_texts);
  bool Click(int x, int y);  // left press and release at screen pixel x, y
  bool RightClick(int x, int y);
  // The wheel turned by `notches` (positive away from the user) with the
  // pointer at screen pixel x, y.
  bool Wheel(int x, int y, int notches);
  // The left button pressed at x1, y1, the pointer moved to x2, y2 in
  // kDragMoves even steps, and let go there.
  bool Drag(int x1, int y1, int x2, int y2);
  static constexpr int kDragMoves = 4;
  // The parts of a drag one by one: the left button pressed, the pointer
  // moved with it held, the button let go (each where the pointer is then).
  bool Press(int x, int y);
  bool MoveTo(int x, int y);
  bool Release(int x, int y);
  // Queues keys without waiting between them: the program takes them one per
  // look at its input, so Keys({"Enter", "Esc"}) stops what Enter started.
  bool Keys(const std::vector<std::string>& names);
  bool WaitIdle();
  bool WaitIdle(int timeout_ms);

  int Pixel(int x, int y);  // colour index at a screen pixel; -1 outside the screen
  bool Shot(const std::string& png_path);
  size_t Mark();  // the transcript's length now
  // Texts drawn since the mark, with text in UTF-8.
  std::vector<platform::DrawnText> TextsSince(size_t mark);
  std::string State();  // the state dump (JSON)

  bool Running() const { return thread_.joinable(); }
  bool Finished();
  int ExitCode();  // -1 while it runs or before Start
  // Closes the window once: returns once the program has ended or waits for
  // input again (a failed save of its desktop keeps it open); false on a
  // timeout. The program is not stopped: Stop does that.
  bool Close();
  // Asks the program to leave (the window is closed; once more when the
  // first request left it waiting), waits for its end and restores the null
  // backend. False when it did not end in time: it is then left running and
  // no other program can start in this process.
  bool Stop();

 private:
  bool Send(const std::vector<Event>& events);
  std::shared_ptr<HeadlessBackend> backend_;
  std::thread thread_;
  int timeout_ms_ = 60000;
  int last_exit_code_ = -1;
};

}  // namespace driver
