// The Print-Screen dump: the screen as the ESC/P bit-image byte stream of a
// 9-pin printer (bands of 9 rows in three passes, the pins 80h, 20h and 08h),
// sent to the system's spooler when a default printer exists, else written to
// a file in the current directory; and in both cases the screen as a PNG
// beside it, and the graph window's picture as an SVG that prints sharply at
// any size. The screen is not touched; the window title tells for a few
// seconds where the dump went.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace shell {

// Whether colour v prints a dot in pass p (0..2): 0, 8..14, the five slot
// colours, and 2 in the first pass only.
bool PrintsAsInk(int v, int pass);

// The byte stream of a screen `width` columns wide whose last row is max_y;
// pixel(x, y) gives the colour of a screen pixel, rows below max_y count as
// `background`.
std::vector<uint8_t> PrintScreenBytes(int width, int max_y, int background,
                                      const std::function<int(int, int)>& pixel);

// The names of one dump taken at that time: TALX1-YYYYMMDD-HHMMSS-N with
// .prn, .png and .svg, N counting the dumps of that second from 1.
std::string PrintScreenBaseName(int year, int month, int day, int hour, int minute, int second,
                                int counter);
// The name of a dump taken at local time t: the first counter whose .prn,
// .png and .svg are all free (taken(name) says whether a file of that name exists),
// so that every press gets names of its own. A build that writes no files
// (the browser page) can call it with a taken() that is always false.
std::string FreePrintScreenBaseName(const std::tm& t,
                                    const std::function<bool(const std::string&)>& taken);

// Where the dump went, and what the window title says for a while.
struct PrintScreenResult {
  bool printed = false;     // handed to the spooler
  std::string stream_file;  // the byte stream's file when not printed ("" none)
  std::string png_file;     // "" when it could not be written
  std::string svg_file;     // the graph window's picture; "" when none was written
};
// The window title's note (UTF-8): where the stream went, then the pictures
// (the first by its bare name when it lies beside the stream's file, the SVG
// by its bare name beside the PNG).
std::string PrintScreenTitle(const PrintScreenResult& r);

// The spooler: a command that takes the raw stream on its standard input.
// The default asks "lpstat -d" for a default printer and sends with
// "lp -o raw"; tests put their own in. True when the stream was accepted.
using PrinterSink = std::function<bool(const std::vector<uint8_t>& bytes)>;
void SetPrinterSink(PrinterSink sink);  // empty: the system's spooler

// Takes the dump of the live screen now.
PrintScreenResult PrintScreenNow();
// Installs the dump as the Print-Screen key's handler.
void InstallPrintScreen();

}  // namespace shell
