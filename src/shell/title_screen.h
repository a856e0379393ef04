// The title screen, shown once at start-up where no desktop file exists yet,
// and the about box of the toolbar's tenth button. Both close on any key or
// mouse button.
#pragma once

#include <string>

namespace shell {

// The title picture "G.PCX" (in the current directory, else in the data
// directories) drawn with its top-left corner at screen point (x, y), at most
// 320 x 132 pixels; false when there is none or it is not a 16-colour PCX.
bool DrawTitlePicture(const std::string& path, int x, int y);

// Each counts its calls in the shell's state (for the state dump).
void TitleScreen();
void AboutBox();

}  // namespace shell
