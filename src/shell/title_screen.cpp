/*
 * Shows two modal windows, each opened, filled, held until the wait returns, and closed again. The
 * start-up window prefers a picture read from disk and falls back to a drawn logo with four text
 * lines; the about window has just the logo and text. Two display drivers get their own window
 * sizes and are not offered the picture. Both entry points count the call in the shell's state
 * before they check that graphics is running.
 */
#include "shell/title_screen.h"

#include <vector>

#include "platform/files.h"
#include "platform/graphics.h"
#include "shell/data_files.h"
#include "shell/pcx.h"
#include "shell/shell_state.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace shell {
namespace {

constexpr int kPictureWidth = 320, kPictureHeight = 132;
// One colour per logo letter, so the drawing loop must stop at five.
constexpr int kLogoColours[5] = {11, 5, 10, 4, 13};

bool SmallScreen() {
  const int d = platform::CurrentDriver();
  return d == platform::kDriverCGA || d == platform::kDriverHerc;
}

// "TalxI" in the bitmap font at size 2, each letter with its shadow.
void DrawLargeLogo() {
  const platform::ScopedDrawState keep;
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 2);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  const std::string_view logo = ui::Msg(ui::MsgId::kMainLogo);
  // The second condition stops early when the catalogue's logo text is shorter than five
  // characters, which would otherwise be read past its end.
  for (int i = 1; i <= 5 && i <= static_cast<int>(logo.size()); ++i) {
    // Letters stand 35 pixels apart: the first at x = 80, the fifth at x = 220.
    const int x = 45 + 35 * i, y = 10;
    const std::string letter(1, logo[static_cast<size_t>(i - 1)]);
    // The shadow goes first, one pixel right and down, so that the coloured letter lands on top of
    // it.
    platform::SetColor(ui::Colours().WindowText);
    platform::OutTextXY(x + 1, y + 1, letter);
    platform::SetColor(kLogoColours[i - 1]);
    platform::OutTextXY(x, y, letter);
  }
}

void WriteLines(const int (&rows)[4], const ui::MsgId (&lines)[4]) {
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::SetColor(ui::Colours().WindowText);
  for (int i = 0; i < 4; ++i) ui::WriteTextAt(1, rows[i], ui::Msg(lines[i]));
}

void ShowDescription() {
  DrawLargeLogo();
  WriteLines({3, 4, 5, 7}, {ui::MsgId::kTitleDescription1, ui::MsgId::kTitleDescription2,
                            ui::MsgId::kTitleDescription3, ui::MsgId::kTitleDescription4});
}

}  // namespace

bool DrawTitlePicture(const std::string& path, int x, int y) {
  if (path.empty()) return false;
  platform::FileHandle h = -1;
  if (platform::FileOpen(path, platform::kOpenRead, h) != 0) return false;
  const int64_t size = platform::FileSize(h);
  std::vector<uint8_t> bytes;
  // Far more than a picture of 320 x 132 can take, even badly packed.
  if (size > 0 && size <= (1 << 20)) {
    // Reached for sizes from 1 to 1048576 bytes; otherwise the buffer stays empty and the decoder
    // is handed no data.
    bytes.resize(static_cast<size_t>(size));
    size_t got = 0;
    platform::FileRead(h, bytes.data(), bytes.size(), got);
    bytes.resize(got);  // what could be read is drawn; the rest is not there
  }
  platform::FileClose(h);
  // Checked before anything is drawn, so that a refused file leaves no trace.
  if (!DecodePcx(bytes, 0, 0, [](int, int, int) {})) return false;
  const platform::ScopedDrawState saved;
  // With the viewport at the screen's origin, x and y count as screen coordinates and not as
  // positions inside the open window.
  platform::SetViewPort(0, 0, platform::GetMaxX(), platform::GetMaxY(), true);
  DecodePcx(bytes, kPictureWidth, kPictureHeight,
            [x, y](int px, int py, int colour) { platform::PutPixel(x + px, y + py, colour); });
  return true;
}

void TitleScreen() {
  ++Shell().title_screen_calls;
  if (!platform::GraphActive()) return;  // nothing to show it on
  const platform::ScopedDrawState before;
  const int h = ui::CellHeight();
  const int colour = ui::Colours().FormulaWindow;
  if (SmallScreen()) {
    ui::OpenWindow(90, 9 * h, 440, 18 * h + 4, colour, "");
    ShowDescription();
  } else {
    ui::OpenWindow(80, 9 * h, 400, 12 * h + kPictureHeight, colour, "");
    if (DrawTitlePicture(FindDataFile("G.PCX", true), 80, 9 * h)) {
      platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
      platform::SetTextJustify(platform::kLeftText, platform::kTopText);
      platform::SetColor(ui::Colours().WindowText);
      // The first text row under the picture, by integer division: with cells 14 pixels high, 132
      // / 14 + 1 = 10, and the rule goes on row 11.
      const int row = kPictureHeight / h + 1;
      ui::WriteTextAt(1, row, ui::Msg(ui::MsgId::kTitleProgramLine));
      ui::WriteTextAt(1, row + 1, std::string(38, '\xC4'));
    } else {
      // A refused picture has drawn nothing, so the text starts on an untouched window.
      ShowDescription();
    }
  }
  ui::WaitEnterOrEsc();
  ui::CloseWindow();
}

void AboutBox() {
  ++Shell().about_box_calls;
  if (!platform::GraphActive()) return;
  const platform::ScopedDrawState before;
  const int h = ui::CellHeight();
  const int colour = ui::Colours().FormulaWindow;
  if (SmallScreen())
    ui::OpenWindow(80, 9 * h, 450, 18 * h + 4, colour, "");
  else
    ui::OpenWindow(80, 9 * h, 420, 12 * h + kPictureHeight, colour, "");
  DrawLargeLogo();
  WriteLines({3, 4, 6, 7}, {ui::MsgId::kAboutCredit1, ui::MsgId::kAboutCredit2,
                            ui::MsgId::kAboutCredit3, ui::MsgId::kAboutCredit4});
  ui::WaitEnterOrEsc();
  ui::CloseWindow();
}

}  // namespace shell
