// The backend of the headless driver: no window, events from a queue that the
// driver's thread fills, and a virtual clock. The program runs on its own
// thread; it is "idle" while it blocks in Pump(wait) with no event pending and
// nothing queued.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/backend.h"

namespace driver {

struct Event {
  enum Kind { kKey, kShift, kButton, kMove, kWheel, kPrintScreen, kQuit } kind = kKey;
  uint16_t word = 0;  // kKey
  uint8_t shift = 0;  // kKey, kShift: the shift state while the key is read
  int button = 0;     // kButton: 0 left, 1 right
  bool down = false;  // kButton
  int x = 0, y = 0;   // kButton, kMove, kWheel: the pointer's position
  int notches = 0;    // kWheel: positive turned away from the user
  // Reaches the program in the same pump as the event after it: a burst of
  // keys that arrive in the window's queue together (fast typing, a paste).
  bool with_next = false;
};

class HeadlessBackend final : public platform::Backend {
 public:
  // --- The program's side (platform::Backend) ---
  bool Open() override { return true; }
  void Close() override {}
  // Moves one queued event (or one burst) into the input module. With wait set, goes on
  // until an event is pending; when the queue is empty it marks the program
  // idle and blocks until the driver queues more.
  void Pump(bool wait) override;
  void Delay(int ms) override;  // advances the virtual clock, never sleeps
  // The virtual clock; every reading advances it by a millisecond, so a loop
  // that waits for time to pass always ends.
  uint32_t TicksMs() override;

  // --- The driver's side ---
  void Queue(const std::vector<Event>& events);
  // True once the program is idle with nothing queued, or has ended; false
  // after timeout_ms.
  bool WaitIdle(int timeout_ms);
  // True once the program has ended; false after timeout_ms.
  bool WaitFinished(int timeout_ms);
  void MarkFinished(int exit_code);  // called by the program's thread at its end
  bool Finished();
  int ExitCode();  // -1 while the program runs
  // Held by the driver while it reads the program's state.
  std::mutex& Mutex() { return mutex_; }

 private:
  void Deliver(const Event& event);
  void DeliverNext();  // the front event and the rest of its burst; queue_ not empty

  std::mutex mutex_;
  std::condition_variable program_cv_;  // the driver queued events
  std::condition_variable driver_cv_;   // the program became idle or ended
  std::deque<Event> queue_;
  bool idle_ = false;
  bool finished_ = false;
  int exit_code_ = -1;
  uint32_t clock_ms_ = 0;  // the program's thread only
};

}  // namespace driver
