/*
 * Compares the slots before and after a command and keeps what changed as a bounded stack of
 * steps. Record stores in a step only the slots where ContentDiffers finds a difference; Pop hands
 * the newest step back, and Summarize sorts its slots into created, deleted and changed. Slot
 * images are moved in and out rather than copied.
 */
#include "objects/undo_journal.h"

#include "objects/graph_object.h"

namespace objects {
namespace {

// A record byte that counts for the content: all but the two flags.
bool ContentByte(size_t i) {
  return i != kMarkedOffset && i != kPlottedOffset;
}

}  // namespace

bool ContentDiffers(const SlotImage& a, const SlotImage& b) {
  if (a.occupied != b.occupied) return true;
  if (!a.occupied) return false;
  if (a.kind != b.kind || a.scratch != b.scratch || a.record.size() != b.record.size()) return true;
  // The sizes are equal by now, so one index serves both records.
  for (size_t i = 0; i < a.record.size(); ++i)
    if (a.record[i] != b.record[i] && ContentByte(i)) return true;
  return false;
}

UndoSummary Summarize(const UndoStep& step) {
  UndoSummary s;
  for (int n = 1; n <= 5; ++n) {
    const size_t i = static_cast<size_t>(n);
    if (!step.changed[i]) continue;
    const SlotImage& before = step.before[i];
    if (!before.occupied)
      s.created.push_back({n, step.letter_after[i]});
    else if (!step.occupied_after[i])
      s.deleted.push_back({n, before.letter});
    else
      s.changed.push_back({n, before.letter});
  }
  return s;
}

bool UndoJournal::Record(SlotsImage&& before, const SlotsImage& after) {
  UndoStep step;
  bool any = false;
  for (size_t i = 1; i <= 5; ++i) {
    if (!ContentDiffers(before.slots[i], after.slots[i])) continue;
    any = true;
    step.changed[i] = true;
    step.before[i] = std::move(before.slots[i]);
    step.occupied_after[i] = after.slots[i].occupied;
    step.letter_after[i] = after.slots[i].letter;
  }
  if (!any) return false;
  // Moving the images out above leaves this number intact.
  step.current_slot = before.current_slot;
  // Drops the oldest first, so the count never passes kUndoDepth.
  if (steps_.size() >= kUndoDepth) steps_.pop_front();
  steps_.push_back(std::move(step));
  return true;
}

bool UndoJournal::Pop(UndoStep& step) {
  if (steps_.empty()) return false;
  step = std::move(steps_.back());
  steps_.pop_back();
  return true;
}

}  // namespace objects
