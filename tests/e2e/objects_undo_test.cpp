// Taking back changes to the slots with Alt-Backspace through the real
// program: after a deletion, an arithmetic replacement, an edit, a new object
// and a loaded desktop the desktop file's bytes are those from before; the
// hint panel says what was taken back; twenty steps and no more; nothing to
// take back changes nothing; a value table given back keeps a sound scratch
// file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "objects/undo.h"
#include "pointing_util.h"
#include "shell/desktop.h"
#include "stats/sample.h"
#include "stats/scratch_names.h"
#include "stats/value_table.h"
#include "ui/messages.h"

namespace {

using M = ui::MsgId;

std::string Utf8(M id) {
  return std::string(ui::MsgUtf8(id));
}

class Undo : public e2e::Pointing {
 protected:
  // The bytes of the desktop file of the slots as they are.
  std::vector<uint8_t> DesktopBytes() {
    std::array<const objects::GraphObject*, 6> live{};
    for (int n = 1; n <= 5; ++n) live[static_cast<size_t>(n)] = objects::SlotObject(n);
    return shell::DesktopBytes(live);
  }
  // The texts Alt-Backspace drew.
  std::vector<std::string> UndoTexts() { return TextsAfter("Alt-Backspace"); }
  bool UndoSays(const std::vector<std::string>& lines) {
    const std::vector<std::string> texts = UndoTexts();
    size_t at = 0;
    for (const std::string& t : texts)
      if (at < lines.size() && t == lines[at]) ++at;
    return at == lines.size();
  }
  size_t Steps() { return objects::Journal().journal.Size(); }
  void Arithmetic() {
    Menu(2, 0);
    ASSERT_TRUE(d.Key("Enter"));  // "+"
  }
};

TEST_F(Undo, ADeletionComesBackByteForByteAndOnThePicture) {
  NewFunction("SIN(X)");
  NewFunction("X*X/10", "-2", "PI");
  ASSERT_TRUE(d.Key("F5"));
  const std::vector<uint8_t> before = DesktopBytes();
  const int picture = CountInGraph(objects::SlotColour(2));
  ASSERT_GT(picture, 50);
  ASSERT_TRUE(d.Key("F8"));
  ASSERT_EQ(Slot(2), nullptr);
  ASSERT_TRUE(d.Key("Alt-1"));
  EXPECT_TRUE(UndoSays({Utf8(M::kUndoTitle), Utf8(M::kUndoDeleted) + " X2"}));
  EXPECT_EQ(DesktopBytes(), before);
  EXPECT_EQ(objects::Selection().CurrentSlot, 2) << "the current slot of that moment";
  EXPECT_EQ(CountInGraph(objects::SlotColour(2)), picture) << "plotted again";
  // The hint stays until the next command; then the menu bar's is back.
  const size_t mark = d.Mark();
  ASSERT_TRUE(d.Key("Right"));
  EXPECT_FALSE(Drew(mark, Utf8(M::kMenuHintBar).substr(0, Utf8(M::kMenuHintBar).find('\r'))));
  ASSERT_TRUE(d.Key("Alt-1"));
  EXPECT_TRUE(Drew(mark, Utf8(M::kMenuHintBar).substr(0, Utf8(M::kMenuHintBar).find('\r'))));
}

TEST_F(Undo, ArithmeticAndAnEditAreTakenBackOneAfterTheOther) {
  NewFunction("SIN(X)");
  NewFunction("X", "0", "10");
  const std::vector<uint8_t> at_start = DesktopBytes();
  ASSERT_TRUE(d.Key("Alt-1"));
  Arithmetic();  // slot 1 := (SIN(X))+(X)
  ASSERT_EQ(Slot(1)->Formula.Text().View(), "(SIN(X))+(X)");
  const std::vector<uint8_t> after_arithmetic = DesktopBytes();
  ASSERT_TRUE(d.Key("Alt-2"));
  Menu(0, 1);  // edit slot 2
  Answer("X*X");
  ASSERT_EQ(Slot(2)->Formula.Text().View(), "X*X");
  ASSERT_EQ(Steps(), 4u);  // two new objects, the arithmetic, the edit

  EXPECT_TRUE(UndoSays({Utf8(M::kUndoTitle), Utf8(M::kUndoChanged) + " X2"}));
  EXPECT_EQ(DesktopBytes(), after_arithmetic);
  EXPECT_TRUE(UndoSays({Utf8(M::kUndoTitle), Utf8(M::kUndoChanged) + " X1"}));
  EXPECT_EQ(DesktopBytes(), at_start);
  EXPECT_EQ(Slot(1)->Formula.Text().View(), "SIN(X)");
  EXPECT_EQ(objects::Selection().CurrentSlot, 1);
  EXPECT_TRUE(UndoSays({Utf8(M::kUndoTitle), Utf8(M::kUndoCreated) + " X2"}));
  EXPECT_EQ(Slot(2), nullptr);
}

TEST_F(Undo, MarksPlotsAndCancelledCommandsAreNoChanges) {
  NewFunction("X");
  ASSERT_EQ(Steps(), 1u);
  ASSERT_TRUE(d.Key("Alt-F1"));  // unmarked
  ASSERT_TRUE(d.Key("F5"));
  ASSERT_TRUE(d.Key("F7"));
  ASSERT_TRUE(d.Key("F4"));  // a new object cancelled in its formula
  ASSERT_TRUE(d.Key("Esc"));
  Menu(0, 1);  // an edit cancelled
  ASSERT_TRUE(d.Key("Esc"));
  ASSERT_TRUE(d.Key("Alt-3"));
  EXPECT_EQ(Steps(), 1u);
  EXPECT_TRUE(UndoSays({Utf8(M::kUndoTitle), Utf8(M::kUndoCreated) + " X1"}));
  EXPECT_EQ(Slot(1), nullptr);
}

TEST_F(Undo, PlottingAndLookingChangeNoObject) {
  // Objects of five kinds, each a step of its own.
  NewFunction("SIN(X)");
  ASSERT_TRUE(d.Key("Alt-F"));
  NewFunction("1", "0", "2*PI");
  NewRelation("X*X+Y*Y-4");
  ASSERT_TRUE(d.Key("Alt-S"));
  ASSERT_TRUE(d.Key("F4"));
  ASSERT_TRUE(d.Key("Enter"));  // variants from the keyboard
  for (const char* line : {"1", "2", "2", "3", "3", "3", "4"}) {
    ASSERT_TRUE(d.Type(line));
    ASSERT_TRUE(d.Key("Enter"));
  }
  ASSERT_TRUE(d.Key("F2"));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(d.Key("Enter"));  // interval, intervals
  ASSERT_EQ(Slot(4)->KindCode(), objects::kKindSample);
  ASSERT_EQ(Steps(), 4u);
  ASSERT_TRUE(d.Key("F5"));
  ASSERT_TRUE(Slot(4)->Plotted);
  Menu(5, 1);  // the frequency table of the sample
  ASSERT_TRUE(d.Key("Esc"));
  Menu(5, 2);  // its characteristics
  ASSERT_TRUE(d.Key("Esc"));
  ASSERT_TRUE(d.Key("F9"));
  ASSERT_TRUE(d.Key("Esc"));
  ASSERT_TRUE(d.Key("F7"));
  ASSERT_TRUE(d.Key("F5"));
  // The characteristics fill in the sample's means: that is no step either.
  EXPECT_EQ(Steps(), 4u);
  EXPECT_NE(stats::AsSample(Slot(4))->harmonicMean, 0);
  ASSERT_TRUE(d.Key("Alt-Backspace"));
  EXPECT_EQ(Slot(4), nullptr);
  EXPECT_EQ(Slot(3)->KindCode(), objects::kKindRelation);
}

TEST_F(Undo, ALoadedDesktopIsTakenBackWhole) {
  NewFunction("X+1");
  NewFunction("X+2");
  ASSERT_TRUE(d.Key("F2"));  // no name yet: the chooser asks for one
  Answer("");
  ASSERT_TRUE(d.Type("b.dsk"));
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Key("Alt-1"));
  ASSERT_TRUE(d.Key("F8"));
  NewFunction("COS(X)");  // into slot 1
  NewFunction("X+3");     // slot 3
  const std::vector<uint8_t> before = DesktopBytes();
  ASSERT_TRUE(d.Key("F3"));  // entries: the name entry, b.dsk, talx1.dsk (no way up at the root)
  ASSERT_TRUE(d.Key("Right"));
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_EQ(Slot(1)->Formula.Text().View(), "X+1");
  ASSERT_EQ(Slot(3)->Formula.Text().View(), "X+3") << "a slot the file does not name stays";
  EXPECT_TRUE(UndoSays({Utf8(M::kUndoTitle), Utf8(M::kUndoChanged) + " X1"}));
  EXPECT_EQ(DesktopBytes(), before);
}

TEST_F(Undo, TwentyStepsBackAndNoMore) {
  // 21 changes: 11 new objects and 10 deletions, taking turns in slot 1.
  std::vector<std::vector<uint8_t>> states{DesktopBytes()};
  for (int k = 0; k < 21; ++k) {
    if (k % 2 == 0)
      NewFunction("X+" + std::to_string(k));
    else
      ASSERT_TRUE(d.Key("F8"));
    states.push_back(DesktopBytes());
  }
  EXPECT_EQ(Steps(), 20u);
  for (int k = 20; k >= 1; --k) {
    ASSERT_TRUE(d.Key("Alt-Backspace"));
    EXPECT_EQ(DesktopBytes(), states[static_cast<size_t>(k)]) << k;
  }
  // The first change is beyond reach: nothing to take back, nothing changes.
  const std::vector<int> picture = Picture();
  const std::string objects_before = objects::ObjectsJson();
  EXPECT_TRUE(UndoSays({Utf8(M::kUndoNothing)}));
  EXPECT_EQ(DesktopBytes(), states[1]);
  EXPECT_EQ(objects::ObjectsJson(), objects_before);
  EXPECT_EQ(Picture(), picture);
}

TEST_F(Undo, NothingToTakeBackSaysSoAndChangesNothing) {
  NewFunction("SIN(X)");
  ASSERT_TRUE(d.Key("F5"));
  ASSERT_TRUE(d.Key("Alt-Backspace"));  // the new object
  ASSERT_EQ(Slot(1), nullptr);
  const std::string objects_before = objects::ObjectsJson();
  const std::vector<int> picture = Picture();
  EXPECT_TRUE(UndoSays({Utf8(M::kUndoNothing)}));
  EXPECT_EQ(objects::ObjectsJson(), objects_before);
  EXPECT_EQ(Picture(), picture);
  EXPECT_EQ(Steps(), 0u);
}

// A value table typed in the editor keeps its lines in a scratch file named
// from its creation, deleted with the object.
class UndoTable : public Undo {
 protected:
  void NewTable(const std::vector<std::string>& lines) {
    ASSERT_TRUE(d.Key("Alt-P"));
    ASSERT_TRUE(d.Key("F4"));
    ASSERT_TRUE(d.Key("Enter"));  // from the keyboard
    for (size_t i = 0; i < lines.size(); ++i) {
      ASSERT_TRUE(d.Type(lines[i]));
      if (i + 1 < lines.size()) {
        ASSERT_TRUE(d.Key("Enter"));
      }
    }
    ASSERT_TRUE(d.Key("F2"));
    Answer("1");  // the degree
  }
  std::string Scratch(int n) { return Slot(n) ? Slot(n)->ScratchName() : ""; }
  std::set<std::string> ScratchFilesOnDisk() {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      if (e.path().extension() == ".APR") out.insert(e.path().string());
    return out;
  }
};

TEST_F(UndoTable, ATableGivenBackHasItsNameAndNoStrayFile) {
  NewTable({"1 1", "2 3", "3 5"});
  const std::string name = Scratch(1);
  ASSERT_FALSE(name.empty());
  ASSERT_TRUE(std::filesystem::exists(name));
  const std::vector<uint8_t> before = DesktopBytes();

  ASSERT_TRUE(d.Key("F8"));
  EXPECT_FALSE(std::filesystem::exists(name));
  ASSERT_TRUE(d.Key("Alt-Backspace"));
  ASSERT_NE(Slot(1), nullptr);
  EXPECT_EQ(DesktopBytes(), before) << "the record names its own file again";
  EXPECT_EQ(Scratch(1), name);
  EXPECT_TRUE(stats::ScratchNameHeld(name));
  EXPECT_TRUE(ScratchFilesOnDisk().empty()) << "written again by the next entry";

  // An edit of its points, taken back: the edited object's file goes with it.
  Menu(0, 1);
  ASSERT_TRUE(d.Key("Enter"));  // from the keyboard, the old lines offered
  ASSERT_TRUE(d.Key("Ctrl-PgDn"));
  ASSERT_TRUE(d.Key("End"));
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Type("4 8"));
  ASSERT_TRUE(d.Key("F2"));
  Answer("1");
  ASSERT_EQ(static_cast<stats::TableObject*>(Slot(1))->pointCount, 4);
  EXPECT_EQ(ScratchFilesOnDisk(), (std::set<std::string>{name}));
  ASSERT_TRUE(d.Key("Alt-Backspace"));
  EXPECT_EQ(DesktopBytes(), before);
  EXPECT_EQ(Scratch(1), name);
  EXPECT_TRUE(ScratchFilesOnDisk().empty());

  // A new table takes a name of its own; deleting the one given back
  // deletes the file it wrote.
  NewTable({"0 0", "1 2"});
  EXPECT_NE(Scratch(2), name);
  ASSERT_TRUE(d.Key("Alt-1"));
  Menu(0, 1);
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Key("F2"));
  Answer("1");
  EXPECT_TRUE(std::filesystem::exists(name));
  ASSERT_TRUE(d.Key("F8"));
  EXPECT_FALSE(std::filesystem::exists(name));
  EXPECT_EQ(ScratchFilesOnDisk(), (std::set<std::string>{Scratch(2)}));
}

TEST_F(UndoTable, ANameTakenMeanwhileIsLeftToWhoeverTookIt) {
  NewTable({"1 1", "2 3", "3 5"});
  const std::string name = Scratch(1);
  const std::vector<uint8_t> before = DesktopBytes();
  ASSERT_TRUE(d.Key("F8"));
  std::ofstream(name) << "not the table's";
  ASSERT_TRUE(d.Key("Alt-Backspace"));
  ASSERT_NE(Slot(1), nullptr);
  const std::string fresh = Scratch(1);
  EXPECT_NE(fresh, name);
  EXPECT_TRUE(stats::ScratchNameHeld(fresh));
  // The records differ in the scratch name only.
  const std::vector<uint8_t> after = DesktopBytes();
  ASSERT_EQ(after.size(), before.size());
  EXPECT_NE(after, before);
  ASSERT_TRUE(d.Key("F8"));  // the object given back deletes only its own file
  std::ifstream in(name);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not the table's");
}

}  // namespace
