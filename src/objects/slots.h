// The five object slots: each owns its object from creation until it is
// deleted, replaced or destroyed at shutdown. The current slot, the kind of
// new objects and the selection counters are in selection.h; this module
// keeps the objects and draws the status table (slot cells, kind selector)
// and the object panel.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "objects/graph_object.h"
#include "objects/selection.h"

namespace objects {

struct SlotsState {
  std::array<std::unique_ptr<GraphObject>, 6> objects;  // [1..5]; [0] unused
};

// Destroys the objects of the slots (in slot order) and leaves them empty.
void InitSlots();

// The object of slot n, nullptr when the slot is empty or n is not 1..5.
GraphObject* SlotObject(int n);
GraphObject* CurrentSlotObject();
// Puts an object into slot n (1..5), destroying the one that was there.
void PlaceObject(int n, std::unique_ptr<GraphObject> object);
// Destroys the object of slot n (1..5) and empties the slot.
void DestroyObject(int n);
// Shutdown: destroys the objects of slots 1..5 in this order.
void DestroySlots();

// The colour given to an object created in slot n (1..5).
uint8_t SlotColour(int n);

// Copies the facts of the slots' objects into the selection summaries and
// recomputes the counters (UpdateSelection over the real slots).
void RefreshSelection();

// Builds a new object of CurrentKind into slot n with the kind's default
// records and the colour of the current slot. False (and the slot left as it
// was) when the kind has no constructors registered.
bool CreateObject(int n);

// CurrentSlot := n (1..5) and the status slots and the object panel redrawn.
void SelectSlot(int n, bool frame_current);
// For n 1..5 with an object that can be marked: its mark inverted and redrawn.
void ToggleMark(int n, bool frame_current);

// The slot cells of the status table: letter and number of each object in
// its colour, its mark, and (when asked) the frame of the current slot.
void DrawStatusSlots(bool frame_current);
// The object panel: the counted objects' descriptions when several are
// marked, the one object's information when one is, else empty.
void ShowObjectPanel();
// The seven kind labels in the small stroked font, the current one inverted.
void DrawKindSelector();

// The section "objects" of the state dump.
std::string ObjectsJson();

}  // namespace objects
