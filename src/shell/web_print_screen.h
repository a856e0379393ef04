// Print-Screen in the browser page (web_print_screen.cpp, built only for the
// page): there is no printer and the page's storage is out of the learner's
// reach, so the dump is no byte stream at all: the pictures of the screen (the
// PNG of the whole screen, the SVG of the graph window) are offered as
// downloads, and the window title names them for a while.
#pragma once

#include <string>

#include "shell/print_screen.h"

namespace shell {

// The dump of the live screen named base (the desktop dump's base name):
// writes no file that stays. png_file and svg_file hold the names of the
// offered pictures ("" when one could not be offered).
PrintScreenResult OfferPrintScreenDownloads(const std::string& base);

}  // namespace shell
