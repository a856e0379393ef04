// Index: state; images of the slots; the scope around commands; putting a
// step back; the hint; the command.
#include "objects/undo.h"

#include <array>

#include "formula/records.h"
#include "objects/scale.h"
#include "objects/slots.h"
#include "platform/state_dump.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace objects {
namespace {

using M = ui::MsgId;

UndoState g_undo;

std::string StateSection() {
  platform::JsonWriter j;
  j.BeginObject().Key("steps").Int(static_cast<long long>(g_undo.journal.Size())).EndObject();
  return j.Text();
}

// One line of the hint: the word and the slots' names ("X1 P3").
void AddLine(std::string& text, M word, const std::vector<UndoSummary::Item>& items) {
  if (items.empty()) return;
  text += '\r';
  text += ui::Msg(word);
  for (const UndoSummary::Item& item : items) {
    text += ' ';
    text += static_cast<char>(item.letter);
    text += std::to_string(item.slot);
  }
}

}  // namespace

// --- State -------------------------------------------------------------------------------
void InitUndo() {
  g_undo = UndoState{};
  platform::RegisterStateSection("undo", StateSection);
}

UndoState& Journal() {
  return g_undo;
}

// --- Images --------------------------------------------------------------------------------
SlotImage ImageOf(const GraphObject* o) {
  SlotImage image;
  if (!o) return image;
  image.occupied = true;
  image.kind = o->KindCode();
  image.letter = o->ArgLetter;
  formula::RecordWriter out;
  o->Save(out);
  image.record = out.Take();
  image.scratch = o->ScratchName();
  return image;
}

SlotsImage ImageOfSlots() {
  SlotsImage image;
  for (int n = 1; n <= 5; ++n) image.slots[static_cast<size_t>(n)] = ImageOf(SlotObject(n));
  image.current_slot = Selection().CurrentSlot;
  return image;
}

std::unique_ptr<GraphObject> ObjectOf(const SlotImage& image) {
  if (!image.occupied) return nullptr;
  formula::RecordReader in(image.record);
  return LoadKind(image.kind, in);
}

// --- The scope around commands -------------------------------------------------------------
SlotChangeScope::SlotChangeScope() {
  if (g_undo.depth++ > 0) return;
  g_undo.before = ImageOfSlots();
  g_undo.watching = true;
}

SlotChangeScope::~SlotChangeScope() {
  if (--g_undo.depth > 0 || !g_undo.watching) return;
  g_undo.watching = false;
  g_undo.journal.Record(std::move(g_undo.before), ImageOfSlots());
  g_undo.before = SlotsImage{};
}

void RecordNoChange() {
  g_undo.watching = false;
}

// --- Putting a step back ------------------------------------------------------------------
bool RestoreStep(const UndoStep& step, bool& redraw) {
  redraw = false;
  // Every record is read back before a single slot changes.
  std::array<std::unique_ptr<GraphObject>, 6> restored;
  for (size_t i = 1; i <= 5; ++i) {
    if (!step.changed[i] || !step.before[i].occupied) continue;
    restored[i] = ObjectOf(step.before[i]);
    if (!restored[i]) return false;
  }
  for (int n = 1; n <= 5; ++n) {
    const size_t i = static_cast<size_t>(n);
    if (!step.changed[i]) continue;
    if (const GraphObject* now = SlotObject(n); now && now->Plotted) redraw = true;
    if (restored[i] && restored[i]->Plotted) redraw = true;
    // The object there now goes first, and with it its scratch file and name.
    if (SlotObject(n)) DestroyObject(n);
    if (restored[i]) PlaceObject(n, std::move(restored[i]));
  }
  for (int n = 1; n <= 5; ++n) {
    const SlotImage& image = step.before[static_cast<size_t>(n)];
    if (!step.changed[static_cast<size_t>(n)] || image.scratch.empty()) continue;
    if (GraphObject* o = SlotObject(n)) o->TakeScratchName(image.scratch);
  }
  if (step.current_slot >= 1 && step.current_slot <= 5) Selection().CurrentSlot = step.current_slot;
  RefreshSelection();
  return true;
}

// --- The hint ---------------------------------------------------------------------------------
std::string UndoHintText(const UndoStep& step) {
  const UndoSummary s = Summarize(step);
  std::string text(ui::Msg(M::kUndoTitle));
  AddLine(text, M::kUndoCreated, s.created);
  AddLine(text, M::kUndoDeleted, s.deleted);
  AddLine(text, M::kUndoChanged, s.changed);
  return text;
}

// --- The command ------------------------------------------------------------------------------
std::string UndoCommand() {
  RecordNoChange();  // taking back is no change to take back
  std::string text;
  UndoStep step;
  bool redraw = false;
  if (!g_undo.journal.Pop(step)) {
    text = ui::Msg(M::kUndoNothing);
  } else if (!RestoreStep(step, redraw)) {
    text = ui::Msg(M::kUndoFailed);  // the step goes: it would fail again
  } else {
    text = UndoHintText(step);
    DrawStatusSlots(true);
    ShowObjectPanel();
    if (redraw) RedrawAll();
  }
  ui::ShowHint(text);
  return text;
}

}  // namespace objects
