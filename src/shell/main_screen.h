// The main screen: menu bar with the logo, toolbar, graph window, selection
// window, object panel and hint panel, at the rectangles of ui/screen_layout.h.
#pragma once

namespace shell {

// Draws the whole screen once at start-up, lets the other layers fill their
// areas, resets the mouse, and saves the images of the menu-bar cells.
void BuildMainScreen();

// Puts back the saved image of the menu-bar cell highlighted last (the
// viewport is left on the menu bar).
void RestoreBarCell();
// Remembers which bar cell the selection loop highlights.
void SetHighlightedBarCell(int column);

// Draws toolbar button k (0..9): its icon and its rectangle, in the toolbar's viewport.
void DrawToolbarButton(int k);
// Fills button k black for 300 ms, then draws it again.
void FlashToolbarButton(int k);

// The 24 x 16 picture of button k: 16 rows of 24 characters, '#' a set pixel.
const char* const* ToolbarIcon(int k);

// The status table (slot cells with the current frame, object panel, kind
// selector), drawn once the main screen frames stand and after a load.
void DrawStatusArea();
// The scale mode and the desktop's name line in the hint panel.
void ShowScaleAndFileName();

}  // namespace shell
