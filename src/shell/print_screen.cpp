#include "shell/print_screen.h"

#include <cstdio>
#include <ctime>

#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/svg_picture.h"
#include "platform/window_title.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/messages.h"
#ifdef TALX1_WEB_PAGE
#include "shell/web_print_screen.h"
#endif

namespace shell {
namespace {

constexpr int kSlotColours[5] = {11, 5, 10, 4, 13};
constexpr uint32_t kTitleShownMs = 5000;

PrinterSink g_sink;

void Add(std::vector<uint8_t>& out, std::initializer_list<uint8_t> bytes) {
  out.insert(out.end(), bytes);
}

// The system's spooler, when it names a default printer.
bool SystemSpooler(const std::vector<uint8_t>& bytes) {
  FILE* query = popen("lpstat -d 2>/dev/null", "r");
  if (!query) return false;
  char line[256] = {};
  const bool answered = fgets(line, sizeof line, query) != nullptr;
  pclose(query);
  // "system default destination: NAME"; without a default it says "no system default".
  if (!answered || std::string(line).find("destination:") == std::string::npos) return false;
  FILE* lp = popen("lp -s -o raw 2>/dev/null", "w");
  if (!lp) return false;
  const bool written = fwrite(bytes.data(), 1, bytes.size(), lp) == bytes.size();
  // pclose stands first so that the pipe is closed and the command waited for even after a short
  // write.
  return pclose(lp) == 0 && written;
}

}  // namespace

// Colours 1, 3, 6, 7 and 15 leave the paper blank. Colour 2 prints in one pass of three, which
// makes it a lighter shade.
bool PrintsAsInk(int v, int pass) {
  if (v == 0 || (v >= 8 && v <= 14)) return true;
  for (int c : kSlotColours)
    if (v == c) return true;
  return v == 2 && pass == 0;
}

std::vector<uint8_t> PrintScreenBytes(int width, int max_y, int background,
                                      const std::function<int(int, int)>& pixel) {
  std::vector<uint8_t> out;
  // The column count travels as two bytes, low one first: 640 becomes 128, 2.
  const uint8_t lo = static_cast<uint8_t>(width % 256), hi = static_cast<uint8_t>(width / 256);
  Add(out, {0x1B, 0x40, 0x1B, 0x50, 0x1B, 0x33, 0x02, 0x0D, 0x0A});
  for (int t = 0; t <= max_y; t += 9) {
    Add(out, {0x1B, 0x33, 0x02});
    for (int p = 0; p < 3; ++p) {
      Add(out, {0x1B, 0x4C, lo, hi});
      for (int x = 0; x < width; ++x) {
        uint8_t b = 0;
        for (int k = 0; k < 3; ++k) {
          // Pass p takes every third row of the band: pass 0 rows 0, 3 and 6, pass 1 rows 1, 4 and
          // 7, pass 2 rows 2, 5 and 8. With max_y 349 the last band starts at 342, so its row 350
          // is filled with the background.
          const int y = t + 3 * k + p;
          const int v = y <= max_y ? pixel(x, y) : background;
          if (PrintsAsInk(v, p)) b |= static_cast<uint8_t>(0x80 >> (2 * k));
        }
        out.push_back(b);
      }
      if (p < 2)
        Add(out, {0x0D, 0x0A});
      else
        Add(out, {0x1B, 0x33, 0x0C, 0x0D, 0x0A});
    }
  }
  Add(out, {0x0D, 0x0A, 0x1B, 0x40, 0x0D, 0x0A});
  return out;
}

std::string PrintScreenBaseName(int year, int month, int day, int hour, int minute, int second,
                                int counter) {
  char name[64];
  std::snprintf(name, sizeof name, "TALX1-%04d%02d%02d-%02d%02d%02d-%d", year, month, day, hour,
                minute, second, counter);
  return name;
}

std::string FreePrintScreenBaseName(const std::tm& t,
                                    const std::function<bool(const std::string&)>& taken) {
  // Far more dumps than one second can take; past them the last name is reused.
  constexpr int kMaxCounter = 9999;
  std::string base;
  for (int counter = 1; counter <= kMaxCounter; ++counter) {
    base = PrintScreenBaseName(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                               t.tm_sec, counter);
    if (!taken(base + ".prn") && !taken(base + ".png") && !taken(base + ".svg")) break;
  }
  return base;
}

std::string PrintScreenTitle(const PrintScreenResult& r) {
  using ui::MsgId;
  std::string title;
  if (r.printed)
    title = ui::MsgUtf8(MsgId::kPrintSentToPrinter);
  else if (!r.stream_file.empty())
    title = std::string(ui::MsgUtf8(MsgId::kPrintWrittenToFile)) + r.stream_file;
  else
    title = ui::MsgUtf8(MsgId::kPrintFailed);
  if (r.png_file.empty() && r.svg_file.empty())
    return title + std::string(ui::MsgUtf8(MsgId::kPrintPictureNotSaved));
  // Beside the file named before it a picture's own name says enough (a
  // window manager cuts a long title at its end).
  auto shown = [](std::string name, const std::string& before) {
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos && before.compare(0, slash + 1, name, 0, slash + 1) == 0 &&
        before.find('/', slash + 1) == std::string::npos)
      name.erase(0, slash + 1);
    return name;
  };
  title += ui::MsgUtf8(MsgId::kPrintPictureSaved);
  if (!r.png_file.empty()) title += shown(r.png_file, r.stream_file);
  if (!r.png_file.empty() && !r.svg_file.empty()) title += ", ";
  if (!r.svg_file.empty())
    title += shown(r.svg_file, r.png_file.empty() ? r.stream_file : r.png_file);
  return title;
}

void SetPrinterSink(PrinterSink sink) {
  g_sink = std::move(sink);
}

PrintScreenResult PrintScreenNow() {
  PrintScreenResult r;
  if (!platform::GraphActive()) return r;
  // The whole screen, read without touching the drawing state.
  const int w = platform::ScreenWidth(), max_y = platform::ScreenHeight() - 1;
  const uint8_t* fb = platform::FrameBuffer();
  const std::vector<uint8_t> bytes = PrintScreenBytes(w, max_y, ui::Colours().ScreenBack,
                                                      [&](int x, int y) { return fb[y * w + x]; });

  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  const std::string base =
      FreePrintScreenBaseName(t, [](const std::string& name) { return platform::NameTaken(name); });
#ifdef TALX1_WEB_PAGE
  return OfferPrintScreenDownloads(base);  // the page: downloads, no printer file
#endif
  // A program confined to a directory sends nothing out of it: the stream
  // then goes to the file.
  r.printed = g_sink                              ? g_sink(bytes)
              : platform::RootDirectory().empty() ? SystemSpooler(bytes)
                                                  : false;
  if (!r.printed &&
      platform::WriteFileReplacing(base + ".prn", std::string(bytes.begin(), bytes.end())) == 0)
    r.stream_file = platform::FullPath(base + ".prn");
  const std::string png = platform::FullPath(base + ".png");
  // Only over a regular file or a new name: opened to write, a FIFO of that
  // name would wait for ever for a reader, and a device would take the bytes.
  const bool writable = !platform::NameTaken(png) || platform::FileExists(png);
  if (writable && platform::SavePng(png)) r.png_file = png;
  // The graph window as vector graphics; the file layer refuses special files.
  const std::string svg = platform::RecordedSvg();
  if (!svg.empty() && platform::WriteFileReplacing(base + ".svg", svg) == 0)
    r.svg_file = platform::FullPath(base + ".svg");
  const std::string title = PrintScreenTitle(r);
  platform::ShowWindowTitle(title, kTitleShownMs);
  return r;
}

void InstallPrintScreen() {
  ui::SetPrintScreenHandler([] { PrintScreenNow(); });
}

}  // namespace shell
