/*
 * Runs the program on a second thread and turns calls such as Click or Type into events for a
 * HeadlessBackend. Start takes the process-wide slot, sets the directories, installs the backend
 * and launches the thread. The input calls build their events and pass them to Send, which queues
 * them and blocks until the program is idle or has ended. Pixel, Shot and State read global
 * program state under the backend's mutex, which keeps an idle program from waking meanwhile. Stop
 * undoes Start and frees the slot for the next program.
 */
#include "driver/driver.h"

#include <mutex>

#include "driver/headless_backend.h"
#include "platform/backend.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/state_dump.h"
#include "shell/data_files.h"
#include "shell/program.h"
#include "ui/messages.h"

namespace driver {
namespace {

// One program per process: its modules' state is global.
struct DriverModule {
  std::mutex mutex;
  // Set once Start has passed its checks and cleared only after Stop has joined the thread. A
  // program that had to be detached leaves it set, so later Starts are refused.
  bool running = false;
};
DriverModule g_driver;

Event KeyEvent(uint16_t word, uint8_t shift) {
  Event e;
  e.kind = Event::kKey;
  e.word = word;
  e.shift = shift;
  return e;
}

// Gives one event for a plain key or Print Screen and two for a shifted key: Shift-Left becomes a
// key event with its shift state, then a kShift event whose shift is the default 0.
std::vector<Event> StrokeEvents(const KeyStroke& key) {
  std::vector<Event> events;
  if (key.print_screen) {
    Event e;
    e.kind = Event::kPrintScreen;
    events.push_back(e);
    return events;
  }
  events.push_back(KeyEvent(key.word, key.shift));
  if (key.shift) {  // Shift is let go once the key has been read
    Event release;
    release.kind = Event::kShift;
    events.push_back(release);
  }
  return events;
}

// The press comes first and the release second. Drag, Press and Release pick one half with front()
// or back(), so the order matters.
std::vector<Event> ClickEvents(int button, int x, int y) {
  Event press;
  press.kind = Event::kButton;
  press.button = button;
  press.down = true;
  press.x = x;
  press.y = y;
  Event release = press;
  release.down = false;
  return {press, release};
}

Event MoveEvent(int x, int y) {
  Event move;
  move.kind = Event::kMove;
  move.x = x;
  move.y = y;
  return move;
}

}  // namespace

Driver::Driver() = default;

// Destroying a std::thread that is still joinable would terminate the process; Stop either joins
// or detaches it.
Driver::~Driver() {
  Stop();
}

bool Driver::Start(const DriverOptions& options) {
  {
    // The lock covers the directory set-up as well as the flag, because both are global to the
    // process.
    std::lock_guard<std::mutex> lock(g_driver.mutex);
    if (g_driver.running || thread_.joinable()) return false;
    if (options.edition != ui::Edition()) return false;
    // The program's own start-up takes this directory again (InitFiles).
    platform::SetStartDirectory("");
    platform::SetRootDirectory("");
    platform::InitFiles();
    // The root is resolved before ChangeDir below, since a relative root would otherwise be looked
    // up from the new directory.
    const std::string root = options.root.empty() ? "" : platform::FullPath(options.root);
    // With only a root given the program starts in the root; with neither, dir stays empty and the
    // directory is not changed.
    const std::string dir = options.dir.empty() ? root : options.dir;
    if (!dir.empty() && platform::ChangeDir(dir) != 0) return false;
    // Once confined, the start directory must still be one the program may enter.
    if (!root.empty() && (!platform::SetRootDirectory(root, shell::DataDirectories()) ||
                          platform::ChangeDir(platform::CurrentDir()) != 0)) {
      platform::SetRootDirectory("");
      return false;
    }
    platform::SetStartDirectory(platform::CurrentDir());
    // Claimed under the same lock as the check above, so two Drivers cannot both get through. The
    // refusals above leave it clear.
    g_driver.running = true;
  }
  timeout_ms_ = options.timeout_ms > 0 ? options.timeout_ms : 60000;
  last_exit_code_ = -1;
  // Input state is global too, so it is reset before the thread exists and can read it.
  platform::ResetInput();
  backend_ = std::make_shared<HeadlessBackend>();
  platform::SetBackend(backend_.get());
  // The thread gets its own shared_ptr, so the backend outlives a Stop that detaches and drops
  // backend_. The program and words are copied as well, because the caller's options may be gone
  // while the thread still runs. MarkFinished comes last, as it publishes the exit code and wakes
  // the waiting driver.
  thread_ = std::thread([backend = backend_, program = options.program, words = options.words] {
    shell::ProgramOptions program_options;
    program_options.words = words;
    const int code = program ? program() : shell::RunProgram(program_options);
    backend->MarkFinished(code);
  });
  // False here means a timeout: the program still runs and holds the slot, so Stop is still
  // needed.
  return backend_->WaitIdle(timeout_ms_);
}

// False without a backend, that is before Start and after Stop. Waiting right after queueing
// cannot succeed too early, because WaitIdle also wants the queue to be empty.
bool Driver::Send(const std::vector<Event>& events) {
  if (!backend_) return false;
  backend_->Queue(events);
  return backend_->WaitIdle(timeout_ms_);
}

bool Driver::Key(std::string_view name) {
  KeyStroke key;
  if (!KeyByName(name, key)) return false;
  return Send(StrokeEvents(key));
}

bool Driver::Key(uint16_t word, uint8_t shift) {
  KeyStroke key;
  key.word = word;
  key.shift = shift;
  return Send(StrokeEvents(key));
}

// All names are looked up before anything is sent, so one unknown name means that no key is
// queued.
bool Driver::Keys(const std::vector<std::string>& names) {
  std::vector<Event> events;
  for (const std::string& name : names) {
    KeyStroke key;
    if (!KeyByName(name, key)) return false;
    for (const Event& e : StrokeEvents(key)) events.push_back(e);
  }
  return Send(events);
}

bool Driver::Type(std::string_view utf8) {
  // One character at a time, each once the program waits again.
  for (unsigned char c : platform::ToCp1125(utf8)) {
    if (!Send({KeyEvent(platform::KeyWord(c, platform::ScanOfChar(c)), 0)})) return false;
  }
  return true;
}

bool Driver::TypeBurst(std::string_view utf8) {
  return TypeBursts({std::string(utf8)});
}

bool Driver::TypeBursts(const std::vector<std::string>& utf8_texts) {
  std::vector<Event> events;
  for (const std::string& text : utf8_texts) {
    for (unsigned char c : platform::ToCp1125(text)) {
      events.push_back(KeyEvent(platform::KeyWord(c, platform::ScanOfChar(c)), 0));
      // Each character is first chained to the next one, and the last of each text is unchained
      // below. For "AB" and "C" the flags are true, false, false, which gives two bursts.
      events.back().with_next = true;
    }
    // The check matters when the first text is empty. A later empty text just clears the previous
    // text's last flag again.
    if (!events.empty()) events.back().with_next = false;
  }
  if (events.empty()) return WaitIdle();
  return Send(events);
}

bool Driver::Click(int x, int y) {
  return Send(ClickEvents(0, x, y));
}

bool Driver::RightClick(int x, int y) {
  return Send(ClickEvents(1, x, y));
}

bool Driver::Wheel(int x, int y, int notches) {
  Event e;
  e.kind = Event::kWheel;
  e.x = x;
  e.y = y;
  e.notches = notches;
  return Send({e});
}

bool Driver::Drag(int x1, int y1, int x2, int y2) {
  std::vector<Event> events = {ClickEvents(0, x1, y1).front()};
  for (int i = 1; i <= kDragMoves; ++i) {
    // Multiplying before dividing keeps the steps even in whole numbers and makes the last one
    // exact: from 10 to 20 the pointer goes to 12, 15, 17 and 20.
    events.push_back(MoveEvent(x1 + (x2 - x1) * i / kDragMoves, y1 + (y2 - y1) * i / kDragMoves));
  }
  events.push_back(ClickEvents(0, x2, y2).back());
  return Send(events);
}

bool Driver::Press(int x, int y) {
  return Send({ClickEvents(0, x, y).front()});
}

bool Driver::MoveTo(int x, int y) {
  return Send({MoveEvent(x, y)});
}

bool Driver::Release(int x, int y) {
  return Send({ClickEvents(0, x, y).back()});
}

bool Driver::WaitIdle() {
  return WaitIdle(timeout_ms_);
}

bool Driver::WaitIdle(int timeout_ms) {
  return backend_ && backend_->WaitIdle(timeout_ms);
}

int Driver::Pixel(int x, int y) {
  if (!backend_) return -1;
  std::lock_guard<std::mutex> lock(backend_->Mutex());
  const uint8_t* fb = platform::FrameBuffer();
  const int w = platform::ScreenWidth(), h = platform::ScreenHeight();
  if (!fb || x < 0 || y < 0 || x >= w || y >= h) return -1;
  // One byte a pixel, row after row: on a screen 640 wide, pixel 10, 2 is at 2 * 640 + 10 = 1290.
  return fb[size_t(y) * size_t(w) + size_t(x)];
}

bool Driver::Shot(const std::string& png_path) {
  if (!backend_) return false;
  std::lock_guard<std::mutex> lock(backend_->Mutex());
  return platform::SavePng(png_path);
}

size_t Driver::Mark() {
  // Without a backend there is no mutex to take; the transcript is read directly, so it can still
  // be asked for after Stop.
  if (!backend_) return platform::TranscriptMark();
  std::lock_guard<std::mutex> lock(backend_->Mutex());
  return platform::TranscriptMark();
}

std::vector<platform::DrawnText> Driver::TextsSince(size_t mark) {
  std::vector<platform::DrawnText> texts;
  if (backend_) {
    std::lock_guard<std::mutex> lock(backend_->Mutex());
    texts = platform::TranscriptSince(mark);
  } else {
    texts = platform::TranscriptSince(mark);
  }
  // Converts the copy once the lock is released, so the program is not held up by it.
  for (platform::DrawnText& t : texts) t.text = platform::ToUtf8(t.text);
  return texts;
}

std::string Driver::State() {
  if (!backend_) return platform::DumpState();
  std::lock_guard<std::mutex> lock(backend_->Mutex());
  return platform::DumpState();
}

bool Driver::Finished() {
  // Without a backend this is true whenever no thread is held, so also before the first Start.
  return backend_ ? backend_->Finished() : !thread_.joinable();
}

int Driver::ExitCode() {
  return backend_ ? backend_->ExitCode() : last_exit_code_;
}

bool Driver::Close() {
  if (!backend_) return false;
  // A finished program no longer pumps, so a quit event would stay in the queue.
  if (backend_->Finished()) return true;
  Event quit;
  quit.kind = Event::kQuit;
  return Send({quit});
}

bool Driver::Stop() {
  if (!thread_.joinable()) return true;
  if (!backend_->Finished()) {
    // A program whose end could not save its desktop stays and waits; the
    // second request ends it.
    const bool ended =
        Close() && (backend_->Finished() || (Close() && backend_->WaitFinished(timeout_ms_)));
    if (!ended) {
      // It does not leave: let it be. Its backend stays installed (the thread
      // holds it), and the process runs no other program.
      thread_.detach();
      backend_.reset();
      return false;
    }
  }
  thread_.join();
  // Saved before backend_ is dropped, so that ExitCode still answers after Stop.
  last_exit_code_ = backend_->ExitCode();
  // The platform was given a bare pointer, so it must let go of it before backend_ is reset, and
  // only after the join, when the program's thread can no longer use it.
  platform::SetBackend(nullptr);
  platform::ResetInput();
  platform::SetStartDirectory("");
  platform::SetRootDirectory("");
  backend_.reset();
  std::lock_guard<std::mutex> lock(g_driver.mutex);
  // Cleared last, so that another Start cannot begin while the globals above are still being put
  // back.
  g_driver.running = false;
  return true;
}

}  // namespace driver
