// The file chooser: reading and ordering a directory, its pages, and the
// selection loop over them.
//
// Registers the state-dump section "file_chooser" on first use: whether it
// is open, the directory, the page shown and its texts, and the error of the
// last directory that could not be entered.
#include "ui/file_chooser.h"

#include <algorithm>

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/state_dump.h"
#include "ui/framed_window.h"
#include "ui/help_context.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace ui {
namespace {

// Lists a directory as sorted cells, shows them a page at a time and loops over keys and clicks
// until a name is chosen or the learner gives up. ReadDirectory builds the whole listing; ShowPage
// draws one page of it, and the loop turns the cursor's cell back into an index of the same
// vector, so drawing and picking must count cells in the same order. The shared state mirrors the
// screen for the dump and holds the top directory, which affects only listings read after it is
// set.
constexpr int kCellWidth = 104;
constexpr int kColumns = 3, kRows = 10;

// Lives as long as the program. Closing the chooser resets only active and shown; the directory,
// the counts and the error keep their last values for the dump.
struct ChooserState {
  bool registered = false;
  bool active = false;
  std::string dir;
  int page = 0, pages = 0, entries = 0;
  std::vector<std::string> shown;  // texts of the page shown
  int error = 0;                   // of the last directory that could not be entered
  std::string top;                 // listed without the parent entry ("" none)
};
ChooserState state;

// A plain string comparison, so the argument has to be a full path spelt as FullPath or CurrentDir
// gives it. An empty top matches nothing.
bool IsTop(const std::string& full_path) {
  return !state.top.empty() && full_path == state.top;
}

// The small Cyrillic letters lie in two separate blocks, hence two offsets: 0x80 becomes 0xA0, but
// 0x90 becomes 0xE0. From 0xF0 to 0xF9 capitals and small letters alternate, the capital on the
// even code, so 0xF0 becomes 0xF1.
uint8_t LowerCp1125(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c + 32);
  if (c >= 0x80 && c <= 0x8F) return static_cast<uint8_t>(c + 0x20);
  if (c >= 0x90 && c <= 0x9F) return static_cast<uint8_t>(c + 0x50);
  if (c >= 0xF0 && c <= 0xF9 && c % 2 == 0) return static_cast<uint8_t>(c + 1);
  return c;
}

// The inverse of LowerCp1125 over the same ranges: 0xE0 goes back to 0x90 and 0xF1 to 0xF0.
uint8_t UpperCp1125(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 32);
  if (c >= 0xA0 && c <= 0xAF) return static_cast<uint8_t>(c - 0x20);
  if (c >= 0xE0 && c <= 0xEF) return static_cast<uint8_t>(c - 0x50);
  if (c >= 0xF0 && c <= 0xF9 && c % 2 == 1) return static_cast<uint8_t>(c - 1);
  return c;
}

std::string DumpChooser() {
  // The directory is converted to code page 1125 here; the shown texts need no conversion because
  // EntryText and the title are in that code page already.
  std::string s = std::string("{\"active\":") + (state.active ? "true" : "false") +
                  ",\"dir\":" + platform::JsonString(platform::ToCp1125(state.dir)) +
                  ",\"page\":" + std::to_string(state.page) +
                  ",\"pages\":" + std::to_string(state.pages) +
                  ",\"entries\":" + std::to_string(state.entries) +
                  ",\"error\":" + std::to_string(state.error) + ",\"shown\":[";
  for (size_t i = 0; i < state.shown.size(); ++i) {
    if (i) s += ",";
    s += platform::JsonString(state.shown[i]);
  }
  return s + "]}";
}

// The name stays empty, so the selection loop must test title before it uses the name.
ChooserEntry TitleEntry(std::string_view title) {
  ChooserEntry e;
  e.text = std::string(title.substr(0, kEntryTextMax));
  e.title = true;
  return e;
}

// Used when the program's own directory cannot be read: a name can still be
// typed, and the parent entry leads out.
std::vector<ChooserEntry> FallbackEntries(std::string_view title) {
  std::vector<ChooserEntry> entries{TitleEntry(title)};
  if (!platform::IsTopDirectory(platform::CurrentDir()) && !IsTop(platform::CurrentDir())) {
    ChooserEntry up;
    up.name = "..";
    up.text = EntryText(up.name, true);
    up.directory = true;
    entries.push_back(std::move(up));
  }
  return entries;
}

// Cells fill row by row. With 45 entries, page 1 covers indexes 30 to 44; entry 37 has local
// number 7, so it stands in column 1, row 2, at x = 104 + 2 = 106. Page must be below PageCount,
// or nothing is drawn.
void ShowPage(const Rect& area, const std::vector<ChooserEntry>& entries, int page) {
  const int h = CellHeight();
  SetViewPortTo(area);
  platform::SetWriteMode(platform::kCopyPut);
  platform::SetFillStyle(platform::kSolidFill, Colours().Panel);
  platform::Bar(0, 0, area.x2 - area.x1, area.y2 - area.y1);
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::SetColor(Colours().PanelText);
  state.shown.clear();
  const int first = page * kEntriesPerPage;
  const int end = std::min(static_cast<int>(entries.size()), first + kEntriesPerPage);
  for (int i = first; i < end; ++i) {
    const int local = i - first;
    const std::string& text = entries[static_cast<size_t>(i)].text;
    platform::OutTextXY(kCellWidth * (local % kColumns) + 2, h * (local / kColumns) + 2, text);
    state.shown.push_back(text);
  }
  state.page = page;
  state.pages = PageCount(static_cast<int>(entries.size()));
  state.entries = static_cast<int>(entries.size());
}

const ByteSet& ExitCharacters() {
  static const ByteSet set = MakeByteSet({kCharEnter, kCharEsc, kZoneChooser1, kZoneChooser2,
                                          kZoneChooser3, kZoneChooser4, kZoneChooser5});
  return set;
}

const ByteSet& ExitScans() {
  static const ByteSet set = MakeByteSet({platform::kScanPgUp, platform::kScanPgDn});
  return set;
}

}  // namespace

// Control codes are replaced before the case change. A file "Data.TXT" gives "data.txt", a
// directory "Data" gives "\DATA" and the parent entry "\..".
std::string EntryTextUncut(const std::string& stored, bool directory) {
  std::string text = platform::ToCp1125(stored);
  for (char& ch : text) {
    // Char may be signed; without the cast the codes from 0x80 up could be negative and miss every
    // range test.
    uint8_t c = static_cast<uint8_t>(ch);
    if (c < 32 || c == 127) c = '?';
    ch = static_cast<char>(directory ? UpperCp1125(c) : LowerCp1125(c));
  }
  return directory ? "\\" + text : text;
}

std::string EntryText(const std::string& stored, bool directory) {
  return EntryTextUncut(stored, directory).substr(0, kEntryTextMax);
}

bool ReadDirectory(const std::string& dir, std::string_view title,
                   std::vector<ChooserEntry>& entries) {
  std::vector<platform::FoundFile> found;
  const std::string mask = dir.empty() ? "*.*" : (dir == "/" ? "/*.*" : dir + "/*.*");
  const uint8_t attr = platform::kAttrDirectory | platform::kAttrReadOnly | platform::kAttrArchive;
  // Leaving before entries is touched is what lets callers keep the old listing after a failure.
  if (platform::FindFiles(mask, attr, found) != 0) return false;
  if (IsTop(dir.empty() ? platform::CurrentDir() : platform::FullPath(dir))) {
    std::erase_if(found, [](const platform::FoundFile& f) { return f.name == ".."; });
  }
  // The sort key is the full text, while the entry keeps only 12 characters of it, so names that
  // look alike when cut are still ordered by their remainder.
  struct Keyed {
    std::string key;
    ChooserEntry entry;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(found.size());
  for (platform::FoundFile& f : found) {
    Keyed k;
    k.entry.directory = (f.attr & platform::kAttrDirectory) != 0;
    k.key = EntryTextUncut(f.name, k.entry.directory);
    k.entry.text = k.key.substr(0, kEntryTextMax);
    // The name is moved out last, since the key above is made from it.
    k.entry.name = std::move(f.name);
    keyed.push_back(std::move(k));
  }
  // Bytes are compared, and the backslash (0x5C) lies after the digits and before the small
  // letters: "1.txt" comes before "\DOCS", and "\DOCS" before "a.txt".
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    return a.key != b.key ? a.key < b.key : a.entry.name < b.entry.name;
  });
  entries.clear();
  entries.push_back(TitleEntry(title));
  for (Keyed& k : keyed) entries.push_back(std::move(k.entry));
  return true;
}

void SetChooserTopDirectory(const std::string& dir) {
  // Made a full path so that IsTop can compare it as a string, even if the caller gave a relative
  // one.
  state.top = dir.empty() ? dir : platform::FullPath(dir);
}

int PageCount(int n) {
  // Rounds up: 30 entries give 59 / 30 = 1 page, 31 give 60 / 30 = 2. For 0 the division gives 0,
  // which is raised to 1.
  return std::max(1, (n + kEntriesPerPage - 1) / kEntriesPerPage);
}

void ChooseFile(std::string& name, std::string_view title) {
  if (!state.registered) {
    platform::RegisterStateSection("file_chooser", DumpChooser);
    state.registered = true;
  }
  const platform::ScopedDrawState before;
  const ScopedInputSettings outer;
  SetHelpContext(kHelpFileChooser);
  // Cleared before anything is shown, so leaving the loop without assigning a name reports that
  // the learner gave up.
  name.clear();
  ShowHint(Msg(MsgId::kChooserHint));
  const FramedWindow frame = OpenFramedWindow(Msg(MsgId::kChooserTitle));
  const int h = CellHeight();
  // Corners are inclusive, hence the -1: three columns of 104 make 312 pixels, from left + 12 to
  // left + 323.
  const int left = frame.inside.x1, top = frame.inside.y1;
  const Rect list{left + 12, top + h, left + 12 + kColumns * kCellWidth - 1,
                  top + h + kRows * h - 1};
  SetMouseZoneMode(kZoneModeViewer);
  SetPageSteps(0, 0);  // PgUp and PgDn turn pages; they do not move the cursor
  SetFramedWindowZones(frame, Rect{0, 0, -1, -1}, list);
  state.active = true;
  state.error = 0;

  std::vector<ChooserEntry> entries;
  if (!ReadDirectory("", title, entries)) {
    MessageBox(Msg(MsgId::kFileError), "");
    entries = FallbackEntries(title);
  }
  int page = 0;
  GridCursor cursor{0, 0};
  for (;;) {
    // Each pass reads the directory again and redraws, so a branch that changes the listing or the
    // page needs only to continue.
    state.dir = platform::CurrentDir();
    ShowPage(list, entries, page);
    SetViewPortTo(list);
    int x = 0, y = 0;
    uint8_t character = 0, scan = 0;
    SelectInGrid(kCellWidth, kColumns - 1, kRows - 1, ExitCharacters(), ExitScans(), cursor, x, y,
                 character, scan, true);
    if (character == kCharEsc || character == kZoneChooser3) break;
    const int pages = PageCount(static_cast<int>(entries.size()));
    if (scan == platform::kScanPgDn || character == kZoneChooser1) {
      // The cursor keeps its cell when the page turns, so on a short last page it may stand on an
      // empty one; the index test below covers that.
      if (page + 1 < pages) page += 1;
      continue;
    }
    if (scan == platform::kScanPgUp || character == kZoneChooser2) {
      if (page > 0) page -= 1;
      continue;
    }
    if (character != kCharEnter && character != kZoneChooser5) continue;

    // The reverse of the layout in ShowPage; both must change together.
    const size_t index =
        static_cast<size_t>(page * kEntriesPerPage + cursor.row * kColumns + cursor.column);
    if (index >= entries.size()) continue;  // a cell beyond the last entry
    const ChooserEntry entry = entries[index];
    if (entry.title) {
      std::string typed;
      uint8_t key = kCharEsc;
      GraphTextInput(left + 1, top + 1, 98, h, typed, key);
      // The typed name is not looked up, so a file that does not exist yet can be named. An empty
      // name, or any key but Enter, returns to the listing.
      if (key == kCharEnter && !typed.empty()) {
        name = platform::FullPath(typed);
        break;
      }
      // Back to the listing, read afresh.
      std::vector<ChooserEntry> again;
      // If the directory can no longer be read, the old listing stays in use.
      if (ReadDirectory("", title, again)) entries = std::move(again);
      page = 0;
      cursor = {0, 0};
      continue;
    }
    if (entry.directory) {
      // The directory is read before it is entered: one that cannot be read
      // leaves the listing, the page and the current directory as they were.
      const std::string target = platform::FullPath(entry.name);
      std::vector<ChooserEntry> next;
      if (!ReadDirectory(target, title, next)) {
        state.error = 5;
        continue;
      }
      const int error = platform::ChangeDir(target);
      if (error != 0) {
        state.error = error;
        continue;
      }
      // Replaced only after ChangeDir has succeeded: entry names are relative to the current
      // directory, and the listing must always belong to it.
      entries = std::move(next);
      page = 0;
      cursor = {0, 0};
      continue;
    }
    // Resolved against the current directory, which is the one listed.
    name = platform::FullPath(entry.name);
    break;
  }

  state.active = false;
  state.shown.clear();
  CloseWindow();
}

}  // namespace ui
