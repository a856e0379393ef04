/*
 * Holds the one selection state that commands and menus read, and derives its counters from the
 * slot summaries. The counters are as fresh as the last UpdateSelection: a change to a summary or
 * to the current slot shows in them only after another call.
 */
#include "objects/selection.h"

#include <cassert>

#include "objects/scale.h"
#include "objects/slots.h"

namespace objects {
namespace {

SelectionState g_selection;

}  // namespace

void InitSelection() {
  InitSlots();
  g_selection = SelectionState{};
  InitScale();
}

SelectionState& Selection() {
  return g_selection;
}

bool IsFunctionOfXKind(int kind) {
  return kind == kKindExplicit || kind == kKindSample || kind == kKindTable;
}

bool IsCurveKind(int kind) {
  // Relies on kinds 0, 1 and 2 being consecutive; samples are left out.
  return (kind >= kKindExplicit && kind <= kKindParametric) || kind == kKindTable;
}

void UpdateSelection(SelectionState& s) {
  s.MarkedCount = s.MarkedFunctionCount = s.MarkedSampleCount = s.MarkedCurveCount = 0;
  s.MarkedList = {};
  s.FreeSlotCount = 5;
  auto count = [&s](int slot) {
    const SlotSummary& o = s.slots[slot];
    // Index 0 stays unused: marked slots 2 and 4 give MarkedList[1] = 2, MarkedList[2] = 4 and a
    // count of 2.
    s.MarkedList[++s.MarkedCount] = slot;
    if (IsFunctionOfXKind(o.kind)) ++s.MarkedFunctionCount;
    if (o.kind == kKindSample) ++s.MarkedSampleCount;
    if (IsCurveKind(o.kind)) ++s.MarkedCurveCount;
  };
  for (int i = 1; i <= 5; ++i) {
    if (!s.slots[i].occupied) continue;
    --s.FreeSlotCount;
    if (s.slots[i].marked) count(i);
  }
  if (s.MarkedCount == 0 && s.CurrentSlot >= 1 && s.CurrentSlot <= 5 &&
      s.slots[s.CurrentSlot].occupied)
    count(s.CurrentSlot);
}

void UpdateSelection() {
  UpdateSelection(g_selection);
}

const SlotSummary& CurrentObject(const SelectionState& s) {
  // Static, because a reference to it outlives the call.
  static constexpr SlotSummary kNone{};
  if (s.CurrentSlot < 1 || s.CurrentSlot > 5) return kNone;
  return s.slots[s.CurrentSlot];
}

void SetCurrentKind(int kind) {
  assert(ValidKind(kind) && "SetCurrentKind takes one of the kinds 0..6");
  g_selection.CurrentKind = kind;
  DrawKindSelector();
}

}  // namespace objects
