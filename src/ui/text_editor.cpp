// The text editor's window, its keys and the saving of the list.
#include "ui/text_editor.h"

#include <algorithm>
#include <string_view>

#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "ui/help_context.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/screen_layout.h"
#include "ui/windows.h"

namespace ui {
namespace {

constexpr uint8_t kCharCtrlY = 25;

// The window and the three indicators on its bottom edge (screen coordinates).
struct EditorPlace {
  Rect window, inside, position, save, insert;
};

EditorPlace Place() {
  const int h = CellHeight();
  EditorPlace p;
  // Nine rows fit below the title bar and above the indicators: on the
  // 200-line screen the window is a few pixels taller than 20 lines so that
  // the last row is not cut.
  p.window = {180, 10 * h, 390, std::max(20 * h, 18 * h + 24)};
  p.inside = {p.window.x1, p.window.y1 + 13, p.window.x2, p.window.y2};
  const int y1 = p.window.y2 - 2, y2 = p.window.y2 + 6;  // boxes 9 pixels high
  p.position = {p.window.x1 + 6, y1, p.window.x1 + 6 + 8 * 7 + 3, y2};
  p.insert = {p.window.x2 - 34, y1, p.window.x2 - 6, y2};
  p.save = {p.window.x2 - 78, y1, p.window.x2 - 42, y2};
  return p;
}

const ByteSet& ExitCharacters() {
  static const ByteSet set = [] {
    ByteSet s = MakeByteSet({kCharLeftClick, kCharBackspace, kCharEnter, kCharEsc, kCharCtrlY});
    AddRange(s, kFirstTyped, kLastTyped);
    return s;
  }();
  return set;
}

const ByteSet& ExitScans() {
  static const ByteSet set =
      MakeByteSet({platform::kScanF2, platform::kScanHome, platform::kScanEnd, platform::kScanIns,
                   platform::kScanDel, platform::kScanUp, platform::kScanDown, platform::kScanLeft,
                   platform::kScanRight, platform::kScanPgUp, platform::kScanPgDn,
                   platform::kScanCtrlPgUp, platform::kScanCtrlPgDn});
  return set;
}

void TextStyle() {
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::SetSolidPen(Colours().PanelText, platform::kCopyPut);
}

// Window row r from column `from` to its end (DrawEditorLine); a row past the
// end of the list is blank.
void DrawEditorLine(int r, int from, std::string_view line) {
  const int h = CellHeight();
  platform::SetFillStyle(platform::kSolidFill, Colours().Panel);
  platform::Bar(8 * from, r * h, 8 * kLineWidth + 1, r * h + h - 1);
  if (static_cast<size_t>(from) < line.size()) {
    platform::SetColor(Colours().PanelText);
    platform::OutTextXY(8 * from + 1, r * h + 1, line.substr(static_cast<size_t>(from)));
  }
}

void DrawEditorRows(TextLines& text) {
  for (int r = 0; r < kVisibleRows; ++r) {
    const int from = text.DirtyFrom(r);
    if (from >= kLineWidth) continue;
    const int i = text.top + r;
    DrawEditorLine(r, from,
                   i < text.Count() ? std::string_view(text.Lines()[static_cast<size_t>(i)])
                                    : std::string_view());
  }
  text.ClearDamage();
}

// A box on the bottom edge with its text (full-screen viewport).
void DrawBox(const Rect& box, std::string_view s) {
  platform::SetFillStyle(platform::kSolidFill, Colours().Panel);
  platform::Bar(box.x1, box.y1, box.x2, box.y2);
  platform::SetColor(Colours().PanelText);
  platform::Rectangle(box.x1, box.y1, box.x2, box.y2);
  platform::OutTextXY(box.x1 + 2, box.y1 + 1, s);
}

void DrawIndicators(const EditorPlace& p, const TextLines& text) {
  const platform::ScopedDrawState inside;
  platform::SetViewPort(0, 0, platform::GetMaxX(), platform::GetMaxY(), true);
  DrawBox(p.position, std::to_string(text.LineNumber()) + ":" + std::to_string(text.col + 1));
  DrawBox(p.insert, text.insert ? Msg(MsgId::kEditorInsert) : std::string_view("   "));
  DrawBox(p.save, Msg(MsgId::kEditorSave));
}

}  // namespace

std::string LinesFileText(const LineList& list) {
  std::string out;
  out.reserve(list.size() * (kLineWidth + 2));
  for (const std::string& line : list) {
    out += PadLine(line);
    out += "\r\n";
  }
  return out;
}

LineList ReadLines(platform::TextFile& file) {
  LineList lines;
  std::string line;
  char c = 0;
  bool pending = false;
  while (file.ReadChar(c) && static_cast<int>(lines.size()) < kMaxLines) {
    if (c == '\n') {
      lines.push_back(PadLine(line));
      line.clear();
      pending = false;
    } else if (c != '\r') {
      if (line.size() < static_cast<size_t>(kLineWidth)) line += c;
      pending = true;
    }
  }
  if (pending && static_cast<int>(lines.size()) < kMaxLines) lines.push_back(PadLine(line));
  return lines;
}

LineList LinesOfFile(const std::string& name) {
  platform::TextFile file;
  if (file.Open(name) != 0) return {};
  return ReadLines(file);
}

void EditLines(LineList& list, uint8_t& key) {
  const platform::ScopedDrawState before;
  const ScopedInputSettings outer;
  const EditorPlace p = Place();
  SetHelpContext(kHelpTextEditor);
  ShowHint(Msg(MsgId::kEditorHint));
  SetMouseZoneMode(kZoneModeNormal);
  SetPageSteps(8, 8);
  SetExitOnKeysOnly(true);
  SetSaveButton(p.save);

  OpenWindow(p.window.x1, p.window.y1, p.window.x2, p.window.y2, Colours().Panel,
             Msg(MsgId::kEditorTitle));
  TextStyle();
  TextLines text(list);
  key = kCharEsc;
  bool refused = false;  // the hint panel says the list is full
  // A key that would add a 1001st line: refused with a line in the hint
  // panel, and the keys typed after it (the rest of a burst or a paste) are
  // dropped, so that none of them lands on a line where it was not typed.
  auto refuse = [&] {
    if (!refused)
      ShowHint(std::string(Msg(MsgId::kEditorHint)) + "\r\r" +
               std::string(Msg(MsgId::kEditorFull)));
    refused = true;
    platform::FlushKeyboard();
  };
  auto accepted = [&] {
    if (refused) ShowHint(Msg(MsgId::kEditorHint));
    refused = false;
  };
  for (;;) {
    DrawEditorRows(text);
    DrawIndicators(p, text);
    GridCursor cursor{text.col, text.row};
    int x = 0, y = 0;
    uint8_t character = 0, scan = 0;
    SelectInGrid(8, kLineWidth - 1, kVisibleRows - 1, ExitCharacters(), ExitScans(), cursor, x, y,
                 character, scan, true);
    if (character == kCharEsc) break;
    if (character == 0 && scan == platform::kScanF2) {
      key = 0;
      break;
    }
    if (character == kCharLeftClick) {
      // A click in the grid puts the cursor on the cell; elsewhere it does nothing.
      if (cursor.column >= 0 && cursor.column < kLineWidth && cursor.row >= 0 &&
          cursor.row < kVisibleRows && InViewport(x, y))
        text.MoveTo(cursor.column, cursor.row);
      continue;
    }
    if (character == 0 && (scan == platform::kScanCtrlPgUp || scan == platform::kScanCtrlPgDn)) {
      // The selection loop moved the row by a page; the key puts it itself.
      text.col = cursor.column;
      if (scan == platform::kScanCtrlPgUp)
        text.GoFirst();
      else
        text.GoLast();
      continue;
    }
    // The cursor as the selection loop left it: moved by the arrows and page
    // keys that end it, and by Ctrl- and Shift-Left/Right inside it.
    text.MoveTo(cursor.column, cursor.row);
    switch (character) {
      case 0:
        break;
      case kCharEnter:
        if (text.Enter())
          accepted();
        else
          refuse();
        continue;
      case kCharBackspace:
        text.Backspace();
        accepted();
        continue;
      case kCharCtrlY:
        text.DeleteCurrentLine();
        accepted();
        continue;
      default:
        if (text.Type(character))
          accepted();
        else
          refuse();
        continue;
    }
    switch (scan) {
      case platform::kScanHome:
        text.Home();
        break;
      case platform::kScanEnd:
        text.End();
        break;
      case platform::kScanIns:
        text.ToggleInsert();
        break;
      case platform::kScanDel:
        text.Delete();
        break;
      default:  // arrows and page keys: already done
        break;
    }
  }
  CloseWindow();
}

void EditAndSave(bool& saved, const std::string& file_name, LineList& list) {
  saved = false;
  for (;;) {
    uint8_t key = 0;
    EditLines(list, key);
    if (key == kCharEsc) return;
    if (platform::WriteFileReplacing(file_name, LinesFileText(list)) == 0) {
      saved = true;
      return;
    }
    MessageBox(Msg(MsgId::kFileError), "");
  }
}

}  // namespace ui
