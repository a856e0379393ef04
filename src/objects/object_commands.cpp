/*
 * Carries out the user's commands on the object slots, from creating and editing to marking. The
 * commands keep no state of their own: they start from the shared Selection(), look the object up
 * in its slot and let the object's own edit methods ask the user. An accepted edit is followed by
 * Recompute before the panel or picture is redrawn, so both show the new definition.
 */
#include "objects/object_commands.h"

#include "objects/pointing.h"
#include "objects/scale.h"
#include "objects/slots.h"
#include "platform/input.h"
#include "ui/help_context.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen_layout.h"
#include "ui/windows.h"

namespace objects {
namespace {

void RedrawStatus() {
  DrawStatusSlots(true);
  ShowObjectPanel();
}

}  // namespace

void NewObjectCommand() {
  const ui::ScopedInputSettings outer;
  ui::SetHelpContext(ui::kHelpNewObject);
  SelectionState& s = Selection();
  if (!KindRegistered(s.CurrentKind)) return;
  const int remembered = s.CurrentSlot;
  if (CurrentSlotObject()) {
    // Slots count from 1, so 0 means that all are taken. With slot 2 current and occupied and slot
    // 4 the first free one, CurrentSlot becomes 4 while `remembered` keeps 2 for a cancelled
    // definition.
    const int empty = FirstFreeSlot();
    if (empty == 0) return;
    s.CurrentSlot = empty;
  }
  RedrawStatus();
  if (!CreateObject(s.CurrentSlot)) return;
  GraphObject* o = CurrentSlotObject();
  if (!o->EditDefinition()) {
    DestroyObject(s.CurrentSlot);
    s.CurrentSlot = remembered;
    RedrawStatus();
    return;
  }
  o->EditParameters();  // cancelling keeps the default interval
  o->Recompute();
  if (o->CanBeMarked()) o->Marked = true;
  RedrawStatus();
}

void EditObjectCommand() {
  const ui::ScopedInputSettings outer;
  ui::SetHelpContext(ui::kHelpEditObject);
  GraphObject* o = CurrentSlotObject();
  if (!o) return;
  const bool accepted = o->EditDefinition();
  if (accepted) o->Recompute();
  ShowObjectPanel();
  if (accepted && o->Plotted) RedrawAll();
}

void EditParametersCommand() {
  GraphObject* o = CurrentSlotObject();
  if (!o) return;
  const bool accepted = o->EditParameters();
  if (accepted) o->Recompute();
  RedrawStatus();
  if (accepted && o->Plotted) RedrawAll();
}

void DeleteObjectCommand() {
  const int n = Selection().CurrentSlot;
  const GraphObject* o = SlotObject(n);
  if (!o) return;
  // Read before DestroyObject, after which `o` must not be used.
  const bool plotted = o->Plotted;
  DestroyObject(n);
  RedrawStatus();
  if (plotted) RedrawAll();
}

void ChooseObjectsCommand() {
  const ui::ScopedInputSettings outer;
  ui::SetHelpContext(ui::kHelpSlotChoice);
  DrawStatusSlots(false);
  ui::ShowHint(ui::Msg(ui::MsgId::kChooseHint));
  ui::SetMouseZoneMode(ui::kZoneModeNormal);
  static const ui::ByteSet kExitCharacters = ui::MakeByteSet(
      {ui::kCharEnter, ui::kCharEsc, ui::kCharSpace, ui::kZoneMarkRow, ui::kZoneSlotRow});
  // The arrows end the selection step too, so that the panel follows the cursor.
  static const ui::ByteSet kExitScans =
      ui::MakeByteSet({platform::kScanLeft, platform::kScanRight});
  // The grid counts columns from 0: slot 3 starts at column 2, and SelectSlot below gets 2 + 1.
  ui::GridCursor cursor{Selection().CurrentSlot - 1, 0};
  uint8_t character = 0;
  do {
    uint8_t scan = 0;
    int x = 0, y = 0;
    character = 0;
    ui::SetSlotAreaViewPort();
    ui::SelectInGrid(ui::ScreenLayout::SlotWidth, 4, 0, kExitCharacters, kExitScans, cursor, x, y,
                     character, scan, false);
    // Runs after Enter and Esc too, so Esc keeps the slot reached. It comes before ToggleMark,
    // which is given CurrentSlot.
    SelectSlot(cursor.column + 1, false);
    if (character == ui::kCharSpace || character == ui::kZoneMarkRow)
      ToggleMark(Selection().CurrentSlot, false);
  } while (character != ui::kCharEnter && character != ui::kCharEsc);
  DrawStatusSlots(true);
}

int SlotUnderMouse(int x) {
  return ui::Layout().SlotAt(x);
}

void SelectSlotCommand(int n) {
  SelectSlot(n, true);
}

void ToggleMarkCommand(int n) {
  ToggleMark(n, true);
}

}  // namespace objects
