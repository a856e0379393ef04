// The window's title: "TALX1", or for a while a note of the program's (where
// a Print-Screen dump went). The SDL backend shows it; the headless one keeps
// it for the state dump.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Shows utf8 as the title for ms milliseconds of the backend's clock.
void ShowWindowTitle(const std::string& utf8, uint32_t ms);
// The title to show now.
std::string CurrentWindowTitle();
// Whether a note is shown (it goes back to "TALX1" by itself).
bool WindowTitleNoteShown();
void ResetWindowTitle();

}  // namespace platform
