// Taking back changes to the slots. Every command runs inside a
// SlotChangeScope (the command table starts them all in one place): the
// slots' images before and after it are compared, and when an object was
// made, edited, replaced or deleted the journal (undo_journal.h) keeps the
// step. UndoCommand puts the slots of the last step back, each record byte
// for byte through its kind's loader, with the current slot of that moment.
//
// Samples, value tables and polylines own a scratch file named from their
// creation. An object put back takes the name it had when nobody took that
// name since (its file went with the object that was destroyed, as it goes
// with every destroyed object, and is written again by the next entry of
// data lines); otherwise it keeps the fresh name its loader gave it. Either
// way no two objects share a name, and the object put back deletes its file
// when it is destroyed.
#pragma once

#include <memory>
#include <string>

#include "objects/graph_object.h"
#include "objects/undo_journal.h"

namespace objects {

struct UndoState {
  UndoJournal journal;
  int depth = 0;          // of nested scopes
  bool watching = false;  // the outermost scope's image is still to be compared
  SlotsImage before;      // the slots when the outermost scope began
};

// An empty journal; registers the state-dump section "undo".
void InitUndo();
UndoState& Journal();

// The image of one object and of the live slots.
SlotImage ImageOf(const GraphObject* o);
SlotsImage ImageOfSlots();
// The object of an image as its kind's loader reads it back (nullptr for
// an empty image or a record the loader refuses). The scratch name is not
// taken back here.
std::unique_ptr<GraphObject> ObjectOf(const SlotImage& image);

// Around a command: the outermost scope records the change it made, if any.
class SlotChangeScope {
 public:
  SlotChangeScope();
  ~SlotChangeScope();
  SlotChangeScope(const SlotChangeScope&) = delete;
  SlotChangeScope& operator=(const SlotChangeScope&) = delete;
};

// Called by a running command whose changes to the objects are no step to
// take back: the undo itself, and the characteristics of a sample, which
// only fill in the means its record keeps for them.
void RecordNoChange();

// Puts the changed slots of the step back, all or nothing: false (and the
// slots as they were) when a record could not be read back. `redraw` is set
// when an object the step takes away or brings back is plotted.
bool RestoreStep(const UndoStep& step, bool& redraw);

// The hint panel's text for a step taken back.
std::string UndoHintText(const UndoStep& step);

// Alt-Backspace: takes back the last change (a change of its own is never
// recorded), redraws the status table, the object panel and, where a
// plotted object is concerned, the picture, and shows in the hint panel what
// was taken back, or that there was nothing to take back. Returns that text.
std::string UndoCommand();

}  // namespace objects
