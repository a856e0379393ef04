// The journal of changes to the slots, from which Alt-Backspace takes them
// back one at a time. A step holds, for every slot a command changed, the
// slot as it was before the command (its object's stored record, or that it
// was empty), and the current slot of that moment. The journal keeps the
// last kUndoDepth steps; there is no redo.
//
// This part is pure: it works on images of the slots (the bytes each
// object's Save writes, the record descriptions the desktop file uses) and
// never touches the live slots. undo.h takes the images from the slots and
// puts a step back into them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace objects {

inline constexpr size_t kUndoDepth = 20;

// One slot as its stored record describes it.
struct SlotImage {
  bool occupied = false;
  int kind = 0;
  uint8_t letter = 0;           // the object's ArgLetter
  std::vector<uint8_t> record;  // what the object's Save writes
  std::string scratch;          // the scratch file it holds (kinds that keep one)
  bool operator==(const SlotImage&) const = default;
};

struct SlotsImage {
  std::array<SlotImage, 6> slots{};  // [1..5]; [0] unused
  int current_slot = 1;
};

// Whether the slot holds another object in b than in a: emptiness, kind or
// any record byte but the mark and the plotted flag, which follow the
// learner's choice of objects and the picture rather than the object.
bool ContentDiffers(const SlotImage& a, const SlotImage& b);

struct UndoStep {
  std::array<bool, 6> changed{};      // [1..5]: the slots the change touched
  std::array<SlotImage, 6> before{};  // of the changed slots: as they were
  // Of the changed slots after the change: whether they held an object, and its letter.
  std::array<bool, 6> occupied_after{};
  std::array<uint8_t, 6> letter_after{};
  int current_slot = 1;  // before the change
};

// What a step takes back, slot by slot: an object made where the slot was
// empty, an object deleted, or an object changed (edited or replaced).
struct UndoSummary {
  struct Item {
    int slot;
    uint8_t letter;
    bool operator==(const Item&) const = default;
  };
  std::vector<Item> created, deleted, changed;
};
UndoSummary Summarize(const UndoStep& step);

class UndoJournal {
 public:
  // Records the change from `before` to `after` as a step when some slot's
  // content differs (ContentDiffers); with kUndoDepth steps kept already the
  // oldest one goes. True when a step was recorded.
  bool Record(SlotsImage&& before, const SlotsImage& after);
  bool Empty() const { return steps_.empty(); }
  size_t Size() const { return steps_.size(); }
  // Removes the last step into `step`; false when there is none.
  bool Pop(UndoStep& step);
  void Clear() { steps_.clear(); }

 private:
  std::deque<UndoStep> steps_;
};

}  // namespace objects
