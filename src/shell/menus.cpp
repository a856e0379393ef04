// The menu bar and the seven pull-downs: the bar's texts, the pull-downs'
// widths with their items taken from the command table, the dynamic texts of
// the first menu, the bar's exit sets and the pull-down selection loop.
#include "shell/menus.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "platform/graphics.h"
#include "platform/input.h"
#include "shell/commands.h"
#include "shell/main_screen.h"
#include "ui/help_context.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/screen_layout.h"
#include "ui/windows.h"

namespace shell {
namespace {

using M = ui::MsgId;
using objects::SelectionState;

// One entry of a fixed menu. The text is kept as a message id and looked up only when MakeMenu
// builds the menu.
struct ItemSpec {
  M text;
  bool (*available)();
};

// Entry k stands at x = 80 * k, above pull-down k, so this order has to match the widths below and
// the menu numbers of the command table.
constexpr ItemSpec kBar[] = {
    {M::kMenuBarObject, ui::AlwaysAvailable},     {M::kMenuBarGraph, ui::AlwaysAvailable},
    {M::kMenuBarOperations, ui::AlwaysAvailable}, {M::kMenuBarIntegrals, ui::AlwaysAvailable},
    {M::kMenuBarSettings, ui::AlwaysAvailable},   {M::kMenuBarStat, ui::AlwaysAvailable},
    {M::kMenuBarOther, ui::AlwaysAvailable},
};
// Widths of the seven pull-downs in pixels; their items are the rows of the
// command table.
constexpr int kPullDownWidths[kMenuCount] = {152, 120, 184, 200, 144, 136, 152};

// N comes from the array itself, so a list too long for a Menu fails to compile. last is an index,
// not a count: the seven bar entries give 6.
template <size_t N>
Menu MakeMenu(const ItemSpec (&specs)[N], int width) {
  static_assert(N <= kMenuCapacity);
  Menu m;
  for (size_t i = 0; i < N; ++i) {
    m.items[i].text = std::string(ui::Msg(specs[i].text));
    m.items[i].available = specs[i].available;
  }
  m.width = width;
  m.last = static_cast<int>(N) - 1;
  return m;
}

// Shows the pull-down's row inverted (or normal again: the operation is its own inverse).
void InvertRow(int row, int cell_width) {
  const int h = ui::CellHeight();
  platform::Image cell;
  platform::GetImage(0, row * h, cell_width - 1, row * h + h - 1, cell);
  platform::PutImage(0, row * h, cell, platform::kNotImage);
}

}  // namespace

// The first table row with this code that belongs to a pull-down decides; rows with a negative
// menu number are passed over.
bool ItemAvailable(int code, const SelectionState& s) {
  for (const CommandRow& c : CommandTable())
    if (c.code == code && c.menu >= 0) return c.available(s);
  return true;
}

void BuildMenus(ShellState& s) {
  s.bar = MakeMenu(kBar, 80);
  const std::span<const CommandRow> table = CommandTable();
  for (int k = 0; k < kMenuCount; ++k) {
    Menu& m = s.pulldowns[static_cast<size_t>(k)];
    m = Menu{};
    m.width = kPullDownWidths[k];
    m.last = -1;
    for (size_t i = 0; i < table.size(); ++i) {
      const CommandRow& c = table[i];
      if (c.menu != k || c.row < 0 || c.row >= kMenuCapacity) continue;
      ui::MenuItem& item = m.items[static_cast<size_t>(c.row)];
      item.text = std::string(ui::Msg(RowText(c, objects::Selection())));
      item.available = RowAvailability(i);
      m.last = std::max(m.last, static_cast<int>(c.row));
    }
  }
}

void UpdateMenuTexts(int k, Menu& menu, const SelectionState& s) {
  for (const CommandRow& c : CommandTable())
    if (c.menu == k && c.text_now && c.row >= 0 && c.row < kMenuCapacity)
      menu.items[static_cast<size_t>(c.row)].text = std::string(ui::Msg(c.text_now(s)));
}

void UpdateMenuTexts() {
  ShellState& shell = Shell();
  for (int k = 0; k < kMenuCount; ++k)
    UpdateMenuTexts(k, shell.pulldowns[static_cast<size_t>(k)], objects::Selection());
}

// The menu bar's loop ends on Enter, a click on the bar or the toolbar, and
// every key, zone and character of a command.
const ui::ByteSet& BarExitCharacters() {
  static const ui::ByteSet set = [] {
    ui::ByteSet s = ui::MakeByteSet({ui::kCharEnter, ui::kZoneMenuBar, ui::kZoneToolbar});
    for (const CommandRow& c : CommandTable()) {
      if (c.zone) s.set(c.zone);
      if (c.character) s.set(c.character);
    }
    return s;
  }();
  return set;
}

// RunPullDown exits on a copy of this set with the left and right arrows added, then tests this
// set to tell a shortcut from other scan codes.
const ui::ByteSet& BarExitScans() {
  static const ui::ByteSet set = [] {
    ui::ByteSet s;
    for (const CommandRow& c : CommandTable())
      if (c.key) s.set(c.key);
    return s;
  }();
  return set;
}

// A pull-down that would pass the right edge is aligned with the right side of its bar cell
// instead. With max_x 639, menu 6 of width 152 would start at 492 and reach 644, so it starts at
// 560 - 152 = 408; menu 5 of width 136 reaches 548 and stays at 412.
int PullDownX(int k, int width, int max_x) {
  const int x = 80 * k + 12;
  return x + width > max_x ? 80 * k + 80 - width : x;
}

void RunPullDown(int k, uint8_t& character, uint8_t& scan, int& x, int& y) {
  assert(k >= 0 && k < kMenuCount && "RunPullDown takes a menu of the bar");
  ShellState& s = Shell();
  const Menu& menu = s.pulldowns[k];
  ui::GridCursor& cursor = s.cursors[k + 1];
  const int h = ui::CellHeight();
  const int cell_width = menu.width + 7;

  // The bar's settings come back when the pull-down closes.
  const ui::ScopedInputSettings outer;
  ui::SetHelpContext(ui::kHelpPullDown);
  ui::SetMouseZoneMode(ui::kZoneModeMenu);
  ui::SetCurrentMenu(k + 1);
  s.open_menu = k + 1;
  character = scan = 0;
  ui::ShowHint(ui::Msg(M::kMenuHintPullDown));
  ui::OpenMenuWindow(PullDownX(k, menu.width, platform::GetMaxX()), h + 6, menu.width, menu.last,
                     menu.items.data());

  static const ui::ByteSet exit_characters =
      ui::MakeByteSet({ui::kCharEnter, ui::kCharEsc, ui::kZoneMenu, ui::kZoneMenuBar});
  static const ui::ByteSet exit_scans = [] {
    ui::ByteSet set = BarExitScans();
    set.set(platform::kScanLeft);
    set.set(platform::kScanRight);
    return set;
  }();

  for (;;) {
    ui::SelectInGrid(cell_width, 0, menu.last, exit_characters, exit_scans, cursor, x, y, character,
                     scan, false);
    if (character == ui::kZoneMenu) character = ui::kCharEnter;
    if (character != ui::kCharEnter) break;
    const ui::MenuItem& item =
        menu.items[static_cast<size_t>(std::clamp(cursor.row, 0, menu.last))];
    if (item.available()) break;
    // An unavailable item: the selection goes on, its row shown normally again.
    InvertRow(cursor.row, cell_width);
    character = 0;
  }

  // The chosen row stays inverted while its command runs.
  if (character == ui::kCharEnter || (character == 0 && BarExitScans().test(scan))) {
    DispatchCommand(KeyToCode(k, cursor.row, character, scan), x, y);
    character = 0;
  }
  if (character == ui::kZoneMenuBar) {
    character = ui::kCharEsc;
    s.cursors[0].column = (x - 7) / 80;
  }
  if (scan == platform::kScanRight || scan == platform::kScanLeft) {
    s.cursors[0].column += scan == platform::kScanRight ? 1 : -1;
    character = ui::kCharEnter;
  }
  ui::CloseWindow();
  scan = 0;
  s.open_menu = 0;
  RestoreBarCell();
}

void KindSettingCommand() {
  const ui::ScopedInputSettings outer;
  // The position in this list is the kind number, since the chosen index goes straight to
  // SetCurrentKind. Reordering the entries would set the wrong kind.
  static constexpr M kItems[] = {M::kMenuKindExplicit, M::kMenuKindPolar, M::kMenuKindParametric,
                                 M::kMenuKindSample,   M::kMenuKindTable, M::kMenuKindRelation,
                                 M::kMenuKindPolyline};
  std::array<ui::MenuItem, 7> items;
  for (size_t i = 0; i < items.size(); ++i) items[i].text = std::string(ui::Msg(kItems[i]));
  ui::SetHelpContext(ui::kHelpKindSetting);
  int choice = objects::Selection().CurrentKind;
  const uint8_t key = ui::PopupMenu(400, 3 * ui::CellHeight() - 3, 184, 6, items.data(), choice);
  // After another key, such as Esc, the current kind stays, even if the selection in the pop-up
  // had moved.
  if (key == ui::kCharEnter || key == ui::kZoneMenu) objects::SetCurrentKind(choice);
}

}  // namespace shell
