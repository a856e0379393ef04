// The help viewer: the file read at start-up, the topic window and the contents.
#include <algorithm>
#include <vector>

#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/state_dump.h"
#include "ui/framed_window.h"
#include "ui/help.h"
#include "ui/help_context.h"
#include "ui/help_file.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace ui {
namespace {

// The whole file stays in bytes, and a topic's lines are cut out of it each time the topic is
// shown. The index is to be used only while available is true.
struct HelpState {
  bool available = false;
  bool idle = true;  // false while a help window shows: no second one inside it
  std::vector<uint8_t> bytes;
  HelpIndex index;
  HelpRequests log;
};
HelpState state;

std::string DumpHelp() {
  const HelpRequests& r = state.log;
  platform::JsonWriter j;
  j.BeginObject().Key("available").Bool(state.available).Key("count").Int(LastHelpTopic());
  j.Key("last_topic").Int(r.last_topic).Key("topic_calls").Int(r.topic_calls);
  j.Key("contents_calls").Int(r.contents_calls).Key("shown_topic").Int(r.shown_topic);
  j.Key("page").Int(r.page).Key("pages").Int(r.pages);
  j.Key("contents_open").Bool(r.contents_open).EndObject();
  return j.Text();
}

// Marks a help window as showing for as long as it lives.
class Busy {
 public:
  // The flag is no counter, so two of these must not overlap: the inner one would set idle again
  // too early. Both show functions test idle before they make one.
  Busy() { state.idle = false; }
  ~Busy() { state.idle = true; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;
};

}  // namespace

// Replaces the whole state, the loaded file included, so it has to run before OpenHelpFile.
void InitHelp() {
  state = HelpState{};
  platform::RegisterStateSection("help", DumpHelp);
}

// The old file is given up first, so any failure below leaves help unavailable instead of showing
// the previous file.
bool OpenHelpFile(const std::string& path) {
  state.available = false;
  state.bytes.clear();
  platform::FileHandle h = -1;
  if (platform::FileOpen(path, platform::kOpenRead, h) != 0) return false;
  const int64_t size = platform::FileSize(h);
  // The largest file the format can address: 65535 records behind the index.
  bool ok = size >= static_cast<int64_t>(kHelpIndexSize) &&
            size <= static_cast<int64_t>((65535 + kHelpTopicLines) * kHelpRecordSize);
  if (ok) {
    state.bytes.resize(static_cast<size_t>(size));
    size_t got = 0;
    // A short read counts as a failure, since index records could then point at bytes that were
    // never filled.
    ok = platform::FileRead(h, state.bytes.data(), state.bytes.size(), got) == 0 &&
         got == state.bytes.size();
  }
  platform::FileClose(h);
  if (!ok || !ReadHelpIndex(state.bytes, state.index)) {
    state.bytes.clear();
    return false;
  }
  state.available = true;
  return true;
}

void CloseHelpFile() {
  state.available = false;
  state.bytes.clear();
  state.index = HelpIndex{};
}

bool HelpAvailable() {
  return state.available;
}

int LastHelpTopic() {
  return state.available ? state.index.count : 0;
}

const HelpRequests& HelpRequestLog() {
  return state.log;
}

// A request for a positive topic is logged even when nothing can be shown; 0, which HelpTopicOf
// gives for no topic, is not logged.
void ShowHelpTopic(int n) {
  if (n <= 0) return;
  state.log.last_topic = n;
  ++state.log.topic_calls;
  if (!state.available || !state.idle || n > kHelpIndexTopics) return;
  std::vector<std::string> lines;
  // The lines are read before anything is opened, so a topic that cannot be read leaves the screen
  // and the settings untouched.
  if (!ReadHelpTopic(state.bytes, state.index, n, lines)) return;

  const Busy busy;
  const platform::ScopedDrawState before;
  const ScopedInputSettings outer;
  const FramedWindow f = OpenFramedWindow(Msg(MsgId::kHelpTitle));
  SetMouseZoneMode(kZoneModeViewer);
  // In these rectangles x2 is less than x1, so PointInRect matches no point and the caller's two
  // zones stay unused.
  SetFramedWindowZones(f, Rect{0, 0, -1, -1}, Rect{0, 0, -1, -1});
  SetHelpContext(kHelpNone);

  state.log.shown_topic = n;
  PageFramedLines(f, lines, 0, [](int page, int pages) {
    state.log.page = page;
    state.log.pages = pages;
  });
  state.log.shown_topic = 0;
  state.log.page = state.log.pages = 0;
  CloseWindow();
}

void ShowHelpContents() {
  ++state.log.contents_calls;
  if (!state.available || !state.idle) return;
  const int count = state.index.count;
  const int titles = HelpContentsTitles(count);
  const int rows = std::max(1, HelpContentsRows(count));
  const int h = CellHeight();
  const int ws = platform::GetMaxX(), hs = platform::GetMaxY();
  const int x1 = (ws - 512) / 2;
  const int y1 = std::max(0, (hs - (rows + 4) * h) / 2);
  const int y2 = std::min(hs - 2, y1 + (rows + 3) * h);

  // Declared outside the block because the topic is shown after it: while Busy lives, idle is
  // false and ShowHelpTopic would return without a window.
  int topic = 0;
  {
    const Busy busy;
    const platform::ScopedDrawState before;
    const ScopedInputSettings outer;
    OpenWindow(x1, y1, x1 + 512, y2, Colours().ScreenBack, Msg(MsgId::kHelpContentsTitle));
    // The list area: 480 pixels wide, centred, one line of margin above.
    const platform::ViewPort inside = platform::GetViewPort();
    // In screen coordinates with inclusive edges. The window is 512 wide: 480 for the list and 16
    // on each side.
    const Rect list{inside.left + 16, inside.top + h, inside.left + 16 + 479,
                    inside.top + h + rows * h - 1};
    // From here the list's corner is the origin, which SelectInGrid needs for its cells and
    // MouseZoneOf for telling a click in the list from one outside it.
    SetViewPortTo(list);
    platform::SetFillStyle(platform::kSolidFill, Colours().HelpBack);
    platform::Bar(0, 0, 479, rows * h - 1);
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
    platform::SetTextJustify(platform::kLeftText, platform::kTopText);
    platform::SetColor(Colours().WindowText);
    // 20 characters of 8 pixels make 160 pixels, the cell width given to SelectInGrid below; the
    // two must agree or the highlight misses the titles.
    const int column_chars = (480 / 8) / 3;
    for (int i = 0; i < titles; ++i)
      WriteTextAt((i % 3) * column_chars + 1, i / 3,
                  state.index.topics[static_cast<size_t>(i + 1)].title);
    state.log.contents_open = true;
    SetMouseZoneMode(kZoneModeMenu);
    SetHelpContext(kHelpNone);
    GridCursor cursor{0, 0};
    int x = 0, y = 0;
    uint8_t character = 0, scan = 0;
    SelectInGrid(160, 2, rows - 1, MakeByteSet({kCharEnter, kCharEsc, kZoneMenu}), {}, cursor, x, y,
                 character, scan, true);
    state.log.contents_open = false;
    CloseWindow();
    // Reverses the layout of the titles: row 2, column 1 is topic 2 * 3 + 1 + 1 = 8. A click has
    // already moved the cursor to its cell.
    if (character == kCharEnter || character == kZoneMenu)
      topic = cursor.row * 3 + cursor.column + 1;
  }
  // The last row may have empty cells: with 7 topics its third cell gives 9, and nothing opens.
  if (topic >= 1 && topic <= std::min(count, titles)) ShowHelpTopic(topic);
}

}  // namespace ui
