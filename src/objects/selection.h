// The selection counters the commands and the menu predicates read: which
// slots hold objects, which are marked, and the counts UpdateSelection derives
// from them. When nothing is marked, the object of the current slot counts as
// the only marked one.
//
// Each slot is summarised by the few facts the counters and the menu
// predicates need (SlotSummary); RefreshSelection (slots.h) copies them from
// the objects of the slots and recomputes the counters.
#pragma once

#include <array>
#include <cstdint>

#include "objects/kinds.h"

namespace objects {

struct SlotSummary {
  bool occupied = false;
  int kind = kKindExplicit;
  bool marked = false;
  bool plotted = false;
  bool closed = false;  // a polyline whose closing byte holds 111
};

struct SelectionState {
  int CurrentSlot = 1;  // 1..5
  int CurrentKind = kKindExplicit;
  std::array<SlotSummary, 6> slots{};  // [1..5]; [0] unused

  // Derived by UpdateSelection.
  int MarkedCount = 0;
  std::array<int, 6> MarkedList{};  // [1..MarkedCount]: slot numbers, ascending
  int MarkedFunctionCount = 0;      // counted objects that are functions of x (kinds 0, 3, 4)
  int MarkedCurveCount = 0;         // counted objects of kinds 0, 1, 2, 4
  int MarkedSampleCount = 0;        // counted objects of kind 3
  int FreeSlotCount = 5;
};

// Empty slots, current slot 1, current kind 0, counters of an empty set. Also
// the start of the whole object layer: the objects of the slots are
// destroyed, the scale is reset and the state-dump section "objects" is
// registered.
void InitSelection();
SelectionState& Selection();

// Recomputes the derived counters from the slot summaries.
void UpdateSelection(SelectionState& s);
void UpdateSelection();

// Kinds whose objects are single-valued functions of x.
bool IsFunctionOfXKind(int kind);
// Kinds counted as curves.
bool IsCurveKind(int kind);

// The summary of the object in the current slot (unoccupied when empty).
const SlotSummary& CurrentObject(const SelectionState& s);

// Sets the kind of the next new object (0..6; anything else is ignored) and
// redraws the kind selector.
void SetCurrentKind(int kind);

}  // namespace objects
