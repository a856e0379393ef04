/*
 * Passes events from the driver's thread to the program's thread through a queue guarded by one
 * mutex. Pump, called by the program, posts them to the platform's input and marks the program
 * idle when it must wait with nothing left. The driver sleeps in WaitIdle or WaitFinished until
 * that mark or the end of the program wakes it.
 */
#include "driver/headless_backend.h"

#include <chrono>

#include "platform/backend.h"
#include "platform/input.h"

namespace driver {

void HeadlessBackend::Deliver(const Event& e) {
  switch (e.kind) {
    case Event::kKey:
      // The shift state goes in before the key, so that it is already in force when the key is
      // read.
      platform::PostShiftState(e.shift);
      platform::PostKey(e.word);
      break;
    case Event::kShift:
      platform::PostShiftState(e.shift);
      break;
    case Event::kButton:
      platform::PostMouseButton(e.button, e.down, e.x, e.y);
      break;
    case Event::kMove:
      platform::PostMouseMove(e.x, e.y);
      break;
    case Event::kWheel:
      // The pointer is moved first, so that the notches count at this position.
      platform::PostMouseMove(e.x, e.y);
      platform::PostMouseWheel(e.notches);
      break;
    case Event::kPrintScreen:
      platform::PostPrintScreen();
      break;
    case Event::kQuit:
      platform::PostQuit();
      break;
  }
}

void HeadlessBackend::DeliverNext() {
  bool more = true;
  // The queue is checked as well, so a last event with with_next set ends the burst instead of
  // reading past the end.
  while (more && !queue_.empty()) {
    more = queue_.front().with_next;
    Deliver(queue_.front());
    queue_.pop_front();
  }
}

void HeadlessBackend::Pump(bool wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  // One event (or burst) per call, so that a loop polling between two reads
  // sees the queued events one by one, in order.
  if (!queue_.empty()) DeliverNext();
  if (!wait) return;
  while (!platform::EventPending()) {
    if (!queue_.empty()) {
      DeliverNext();
      continue;
    }
    idle_ = true;
    driver_cv_.notify_all();
    // Waiting releases the mutex, which lets the driver queue events and read the screen; the
    // condition guards against spurious wake-ups.
    program_cv_.wait(lock, [this] { return !queue_.empty(); });
    idle_ = false;
  }
}

void HeadlessBackend::Delay(int ms) {
  if (ms > 0) clock_ms_ += uint32_t(ms);
}

uint32_t HeadlessBackend::TicksMs() {
  return clock_ms_++;
}

void HeadlessBackend::Queue(const std::vector<Event>& events) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.insert(queue_.end(), events.begin(), events.end());
  }
  program_cv_.notify_all();
}

bool HeadlessBackend::WaitIdle(int timeout_ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  return driver_cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                             [this] { return finished_ || (idle_ && queue_.empty()); });
}

bool HeadlessBackend::WaitFinished(int timeout_ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  return driver_cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                             [this] { return finished_; });
}

void HeadlessBackend::MarkFinished(int exit_code) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
    idle_ = false;
    exit_code_ = exit_code;
  }
  driver_cv_.notify_all();
}

bool HeadlessBackend::Finished() {
  std::lock_guard<std::mutex> lock(mutex_);
  return finished_;
}

int HeadlessBackend::ExitCode() {
  std::lock_guard<std::mutex> lock(mutex_);
  return exit_code_;
}

}  // namespace driver
