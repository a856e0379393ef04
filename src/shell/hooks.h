// Calls the shell makes at fixed points of start-up, the main loop and
// shutdown into work that is not built yet. Each does nothing (or only counts
// that it was called) until its own code replaces it.
#pragma once

#include <string>

namespace shell {

// The help file of the edition, by its full path (a missing file is no error).
void OpenHelpFile(const std::string& path);
void CloseHelpFile();

// Fills the slots from "TALX1.DSK" in the current directory, if there is one.
void LoadStartupDesktop();
// Writes the five slots to "TALX1.DSK" at shutdown; false when it failed.
bool SaveDesktop();
// Destroys the objects of slots 1..5, in this order.
void DestroySlots();

// The status table (slot cells with the current frame, object panel, kind
// selector), the scale mode and file name in the hint panel, and the cleared
// picture, drawn once the main screen frames stand.
void DrawStatusArea();
void ShowScaleAndFileName();
void ClearPicture();

// The title screen on first use, and the about box of the tenth toolbar button.
void ShowTitleScreen();
void ShowAboutBox();

}  // namespace shell
