// The browser build keeps the desktop in the browser's storage: a reload of
// the page runs no shutdown, so whenever the main loop goes idle the desktop
// file is written if the slots changed, and the storage is brought up to date
// when the files of the program's directory changed since the last time, or
// when one of the learner's save commands completed since then (the page may
// have held back from storing a lesson opened from a link until that save).
#pragma once

namespace shell {

// Called by the main loop before it waits for the next command.
void KeepDesktopInBrowser();

}  // namespace shell
