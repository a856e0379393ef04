// The journal of changes to the slots: what counts as a change, the steps
// it keeps (at most 20, the last first), what a step says it takes back; and
// putting a step back into the live slots, all or nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/records.h"
#include "objects/default_formulas.h"
#include "objects/explicit_function.h"
#include "objects/graph_object.h"
#include "objects/slots.h"
#include "objects/undo.h"
#include "objects/undo_journal.h"
#include "ui/messages.h"

namespace {

using objects::SlotImage;
using objects::SlotsImage;
using objects::UndoJournal;
using objects::UndoStep;

// A text that does not compile marks the test failed but does not stop it, so the caller still
// gets an f to work with. The text is printed with the failure.
formula::FormulaCode Compiled(const char* text) {
  formula::FormulaCode f;
  EXPECT_TRUE(formula::CompileText(text, f)) << text;
  return f;
}

// Builds y(x) over [-5, 5] and recomputes it before handing it over. The caller owns the result
// until it is moved into a slot with PlaceObject.
std::unique_ptr<objects::GraphObject> Function(const char* y, uint8_t colour = 11) {
  auto o = std::make_unique<objects::ExplicitFunction>(Compiled(y), Compiled("-5"), Compiled("5"),
                                                       colour);
  o->Recompute();
  return o;
}

// An image of a slot whose record is `bytes` long, all of one value.
SlotImage Image(uint8_t value, uint8_t letter = 'X', size_t bytes = 2474) {
  // Kind and scratch name keep their defaults, so two of these images can differ only in letter
  // and record. The bytes are filler for the journal to compare and keep; no test here passes them
  // to RestoreStep.
  SlotImage s;
  s.occupied = true;
  s.letter = letter;
  s.record.assign(bytes, value);
  return s;
}

class Undo : public ::testing::Test {
 protected:
  // Slots, selection and journal are reached through global functions and outlive a single test,
  // so they are set up anew before each one, and TearDown destroys the objects left in the slots.
  void SetUp() override {
    formula::InitEvaluator();
    objects::InitSelection();
    objects::InitDefaultFormulas();
    objects::InitUndo();
  }
  void TearDown() override { objects::DestroySlots(); }
};

TEST_F(Undo, TheMarkAndThePlottedFlagAreNoChangeOfTheObject) {
  // The two flags lie where the journal skips them.
  auto o = Function("SIN(X)");
  const SlotImage plain = objects::ImageOf(o.get());
  o->Marked = true;
  o->Plotted = true;
  const SlotImage flagged = objects::ImageOf(o.get());
  ASSERT_EQ(plain.record.size(), flagged.record.size());
  std::vector<size_t> differing;
  for (size_t i = 0; i < plain.record.size(); ++i)
    if (plain.record[i] != flagged.record[i]) differing.push_back(i);
  // Offsets are collected in ascending order, so this also fixes that the mark lies before the
  // plotted flag. In the record of an explicit function they are bytes 2469 and 2471, with the
  // colour between them.
  EXPECT_EQ(differing, (std::vector<size_t>{objects::kMarkedOffset, objects::kPlottedOffset}));
  EXPECT_FALSE(objects::ContentDiffers(plain, flagged));

  // Any other byte, the kind, the emptiness and the scratch name are.
  SlotImage other = plain;
  // Flipping a bit changes the byte whatever it held. This one, 2468, is the last byte of the
  // stored upper end, right beside the skipped mark.
  other.record[objects::kMarkedOffset - 1] ^= 1;
  EXPECT_TRUE(objects::ContentDiffers(plain, other));
  other = plain;
  other.kind = objects::kKindPolar;
  EXPECT_TRUE(objects::ContentDiffers(plain, other));
  other = plain;
  other.scratch = "/x/1234.APR";
  EXPECT_TRUE(objects::ContentDiffers(plain, other));
  EXPECT_TRUE(objects::ContentDiffers(plain, SlotImage{}));
  EXPECT_FALSE(objects::ContentDiffers(SlotImage{}, SlotImage{}));
}

TEST_F(Undo, AStepKeepsTheChangedSlotsAsTheyWereAndSaysWhatItTakesBack) {
  UndoJournal j;
  SlotsImage before, after;
  before.slots[1] = Image(1);
  before.slots[2] = Image(2, 'P');
  before.slots[4] = Image(4, 'G');
  before.current_slot = 4;
  after = before;
  after.current_slot = 3;
  // Record is given a temporary copy, so `before` stays intact for the later calls and
  // comparisons.
  EXPECT_FALSE(j.Record(SlotsImage(before), after)) << "only the current slot moved";
  // Image(1) filled the record with ones, so 0 really changes the mark. The change stays in
  // `after`, but slot 1 counts as changed below only because of its byte 0.
  after.slots[1].record[objects::kMarkedOffset] = 0;
  EXPECT_FALSE(j.Record(SlotsImage(before), after)) << "only a mark";
  EXPECT_TRUE(j.Empty());

  after.slots[1].record[0] = 9;    // edited
  after.slots[2] = SlotImage{};    // deleted
  after.slots[3] = Image(3, 'T');  // created
  ASSERT_TRUE(j.Record(SlotsImage(before), after));
  ASSERT_EQ(j.Size(), 1u);
  UndoStep step;
  ASSERT_TRUE(j.Pop(step));
  // The arrays are indexed by slot number, 1 to 5, so element 0 stays false.
  EXPECT_EQ(step.changed, (std::array<bool, 6>{false, true, true, true, false, false}));
  EXPECT_EQ(step.before[1], before.slots[1]);
  EXPECT_EQ(step.before[2], before.slots[2]);
  EXPECT_FALSE(step.before[3].occupied);
  EXPECT_TRUE(step.before[4].record.empty()) << "an unchanged slot is not kept";
  // The slot that was current before the change, not the 3 of the later image.
  EXPECT_EQ(step.current_slot, 4);

  const objects::UndoSummary s = objects::Summarize(step);
  using Item = objects::UndoSummary::Item;
  // The letter T cannot come from before[3], which is empty, so the step has to carry it from the
  // later image.
  EXPECT_EQ(s.created, (std::vector<Item>{{3, 'T'}}));
  EXPECT_EQ(s.deleted, (std::vector<Item>{{2, 'P'}}));
  EXPECT_EQ(s.changed, (std::vector<Item>{{1, 'X'}}));
  const std::string title(ui::Msg(ui::MsgId::kUndoTitle));
  EXPECT_EQ(objects::UndoHintText(step),
            title + "\r" + std::string(ui::Msg(ui::MsgId::kUndoCreated)) + " T3\r" +
                std::string(ui::Msg(ui::MsgId::kUndoDeleted)) + " P2\r" +
                std::string(ui::Msg(ui::MsgId::kUndoChanged)) + " X1");
  EXPECT_FALSE(j.Pop(step)) << "nothing left";
}

TEST_F(Undo, TheJournalKeepsTheLastTwentyStepsAndGivesTheLastFirst) {
  UndoJournal j;
  SlotsImage now;
  for (int k = 1; k <= 25; ++k) {
    SlotsImage next = now;
    // Change k turns value k - 1 into k, so the value in a popped step tells which change it
    // belongs to. Only change 1 starts from an empty slot.
    next.slots[1] = Image(static_cast<uint8_t>(k));
    j.Record(SlotsImage(now), next);
    now = next;
    EXPECT_EQ(j.Size(), std::min<size_t>(static_cast<size_t>(k), objects::kUndoDepth));
  }
  // The bounds of the loop below rest on this depth: 25 changes less 20 kept leaves 6 as the
  // oldest.
  ASSERT_EQ(objects::kUndoDepth, 20u);
  UndoStep step;
  for (int k = 25; k >= 6; --k) {
    ASSERT_TRUE(j.Pop(step));
    // The step of change k gives back the slot of change k - 1 (of 24 .. 5).
    EXPECT_EQ(step.before[1].record.front(), k - 1);
  }
  EXPECT_FALSE(j.Pop(step)) << "the five oldest steps are gone";
}

TEST_F(Undo, TheScopeAroundACommandRecordsOnlyWhatTheOutermostOneSaw) {
  // Placed outside any scope, so this adds no step and slot 1 is simply part of the starting
  // state.
  objects::PlaceObject(1, Function("X"));
  {
    // A scope does its recording when its block ends, so the braces decide which changes fall into
    // one step.
    const objects::SlotChangeScope outer;
    {
      const objects::SlotChangeScope inner;
      objects::PlaceObject(2, Function("X*X", 5));
    }
    EXPECT_TRUE(objects::Journal().journal.Empty()) << "the inner scope records nothing";
    objects::DestroyObject(1);
  }
  ASSERT_EQ(objects::Journal().journal.Size(), 1u);
  {
    const objects::SlotChangeScope mark_only;
    objects::SlotObject(2)->Marked = true;
    // Moving the current slot to 2 adds no step, but it lets the check after the undo show that
    // the step's own current slot, 1, is put back.
    objects::Selection().CurrentSlot = 2;
  }
  EXPECT_EQ(objects::Journal().journal.Size(), 1u);

  // One step for both slots: slot 1 and slot 2 come back as they were.
  objects::UndoCommand();
  ASSERT_NE(objects::SlotObject(1), nullptr);
  EXPECT_EQ(objects::SlotObject(1)->Formula.Text().View(), "X");
  EXPECT_EQ(objects::SlotObject(2), nullptr);
  EXPECT_EQ(objects::Selection().CurrentSlot, 1);
  // Undoing used up the only step and did not record itself as a new one.
  EXPECT_TRUE(objects::Journal().journal.Empty());
}

TEST_F(Undo, RestoringPutsEveryByteBackOrNothingAtAll) {
  objects::PlaceObject(1, Function("SIN(X)/X"));
  objects::SlotObject(1)->Marked = true;
  objects::SlotObject(1)->Plotted = true;
  objects::PlaceObject(3, Function("X*X", 10));
  const SlotsImage before = objects::ImageOfSlots();
  {
    const objects::SlotChangeScope command;
    objects::PlaceObject(1, Function("COS(X)"));
    objects::DestroyObject(3);
  }
  UndoStep step;
  ASSERT_TRUE(objects::Journal().journal.Pop(step));
  bool redraw = false;
  ASSERT_TRUE(objects::RestoreStep(step, redraw));
  EXPECT_TRUE(redraw) << "the object given back was plotted";
  const SlotsImage after = objects::ImageOfSlots();
  // Whole images are compared here, not ContentDiffers, which would pass over the mark and the
  // plotted flag set above.
  for (size_t i = 1; i <= 5; ++i) EXPECT_EQ(after.slots[i], before.slots[i]) << "slot " << i;

  // A record its loader refuses: the step fails and the slots stay.
  step = UndoStep{};
  // Slot 2 is empty now and gets a good record, while slot 3 gets a bad one. A restore that filled
  // slots one by one would leave slot 2 occupied, and the comparison below would show it.
  step.changed[2] = step.changed[3] = true;
  step.before[2] = objects::ImageOf(objects::SlotObject(1));
  step.before[3] = objects::ImageOf(objects::SlotObject(3));
  // The main formula alone takes the first 802 bytes, so 100 cannot hold even that.
  step.before[3].record.resize(100);  // cut short
  // Differs from the current slot, 1, so the last check shows that a refused step leaves the
  // selection alone too.
  step.current_slot = 5;
  EXPECT_FALSE(objects::RestoreStep(step, redraw));
  const SlotsImage unchanged = objects::ImageOfSlots();
  for (size_t i = 1; i <= 5; ++i) EXPECT_EQ(unchanged.slots[i], before.slots[i]) << "slot " << i;
  EXPECT_EQ(objects::Selection().CurrentSlot, 1);
}

}  // namespace
