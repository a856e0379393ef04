// The desktop file: its bytes, the reader's refusals, and the replacing
// writer under write, flush, close and rename faults.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../work_dir.h"
#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "objects/default_formulas.h"
#include "objects/kinds.h"
#include "objects/slots.h"
#include "platform/files.h"
#include "shell/desktop.h"
#include "stats/sample.h"

namespace {

using objects::GraphObject;

// Objects are written to bytes and read back in memory first; the later tests save and load real
// files in a work directory. Function makes the explicit functions that fill the slots. The slots
// and the file fault hook are shared by the whole program, so the file fixture resets them around
// every test. Sizes follow one sum throughout: a 12-byte header and 2474 bytes for each object, so
// one object makes 2486 bytes and two make 4960.
std::unique_ptr<GraphObject> Function(const char* y) {
  auto o = objects::CreateKind(objects::kKindExplicit, 11);
  EXPECT_TRUE(formula::CompileText(y, o->Formula));
  o->Marked = true;
  o->Plotted = true;
  return o;
}

class DesktopBytesTest : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running without its default formulas.
  void SetUp() override {
    formula::InitEvaluator();
    ASSERT_TRUE(objects::InitDefaultFormulas());
  }
};

TEST_F(DesktopBytesTest, AnEmptyDesktopIsTheHeaderAlone) {
  // The first two bytes are the signature; five pairs of kind and slot number follow, one for each
  // slot. A zero slot number marks an empty slot.
  const std::vector<uint8_t> bytes = shell::DesktopBytes({});
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  shell::DesktopContents c;
  EXPECT_EQ(shell::ParseDesktop(bytes, c), shell::DesktopError::kNone);
  for (bool named : c.named) EXPECT_FALSE(named);
}

TEST_F(DesktopBytesTest, RecordsFollowTheHeaderInSlotOrderAndReadBackByteForByte) {
  // The list is indexed by slot number, so its first entry is a filler and these two objects go to
  // slots 2 and 4. Their pairs begin at bytes 4 and 8, which puts the slot numbers at bytes 5 and
  // 9.
  auto a = Function("SIN(X)"), b = Function("X^2");
  const std::vector<uint8_t> bytes =
      shell::DesktopBytes({nullptr, nullptr, a.get(), nullptr, b.get()});
  ASSERT_EQ(bytes.size(), 12u + 2 * 2474u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12),
            (std::vector<uint8_t>{0, 255, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0}));
  // The first record is slot 2's: its formula text right after the header.
  EXPECT_EQ(bytes[12], 6);
  // The text is stored behind a length byte: 6, then the six characters.
  EXPECT_EQ(std::string(bytes.begin() + 13, bytes.begin() + 19), "SIN(X)");

  shell::DesktopContents c;
  ASSERT_EQ(shell::ParseDesktop(bytes, c), shell::DesktopError::kNone);
  EXPECT_TRUE(c.named[2] && c.named[4]);
  EXPECT_FALSE(c.named[1] || c.named[3] || c.named[5]);
  EXPECT_FALSE(c.objects[2]->Plotted);  // a loaded object is not on the picture
  EXPECT_TRUE(c.objects[2]->Marked);
  // Function had set Plotted and the reader clears it; it is put back so that the writer gets the
  // objects as they were at first.
  c.objects[2]->Plotted = c.objects[4]->Plotted = true;
  EXPECT_EQ(
      shell::DesktopBytes({nullptr, nullptr, c.objects[2].get(), nullptr, c.objects[4].get()}),
      bytes);
}

TEST_F(DesktopBytesTest, TheReaderRefusesDamagedDesktopsWhole) {
  auto f = Function("X");
  const std::vector<uint8_t> good = shell::DesktopBytes({nullptr, f.get(), f.get()});
  // Damage goes into the second record, so that a good first one has already been passed when the
  // reader meets it.
  const size_t second = 12 + 2474;  // start of slot 2's record
  // Offsets of the interval ends' values inside a record.
  const size_t a_value = 802 + 1 + 40 + 802 + 1, b_value = a_value + 10 + 802 + 1;
  // Takes an offset inside slot 2's record, unlike with_byte below, which counts from the start of
  // the file. The ends' values lie at 1646 and, past a 10-byte real and 803 bytes more, at 2459.
  auto with_real = [&](size_t at, formula::Real v) {
    std::vector<uint8_t> b = good;
    const formula::RealBytes r = formula::EncodeReal(v);
    std::copy(r.begin(), r.end(), b.begin() + static_cast<long>(second + at));
    return b;
  };
  auto with_byte = [&](size_t at, uint8_t v) {
    std::vector<uint8_t> b = good;
    b[at] = v;
    return b;
  };
  using E = shell::DesktopError;
  // Bytes 4 and 5 are slot 2's kind and slot number. Slot 1 is already named by byte 3, so a 1 in
  // byte 5 names it twice. The interval cases change one end and leave the other at its default; a
  // = 5 meets b there.
  const struct {
    std::vector<uint8_t> bytes;
    E error;
    const char* what;
  } cases[] = {
      {{0, 255, 0}, E::kNotDesktop, "shorter than the header"},
      {with_byte(1, 254), E::kNotDesktop, "signature"},
      {with_byte(4, 7), E::kBadHeader, "kind 7"},
      {with_byte(5, 6), E::kBadHeader, "slot 6"},
      {with_byte(5, 1), E::kBadHeader, "slot 1 named twice"},
      {std::vector<uint8_t>(good.begin(), good.end() - 1), E::kBadRecord, "last record cut short"},
      {with_real(a_value, 5), E::kBadRecord, "a = b"},
      {with_real(a_value, 6), E::kBadRecord, "a > b"},
      {with_real(b_value, 1e100L), E::kBadRecord, "b undefined"},
      {with_real(a_value, -1e100L), E::kBadRecord, "a undefined"},
      {with_real(b_value, __builtin_nanl("")), E::kBadRecord, "b not a number"},
  };
  for (const auto& c : cases) {
    shell::DesktopContents out;
    EXPECT_EQ(shell::ParseDesktop(c.bytes, out), c.error) << c.what;
    // Refusal is all or nothing: slot 1's intact record must not come through when slot 2's is
    // bad.
    for (const auto& o : out.objects) EXPECT_EQ(o, nullptr) << c.what;
  }
  // An empty slot's kind byte means nothing; trailing bytes are left alone.
  std::vector<uint8_t> lenient = with_byte(10, 6);
  lenient.push_back(0);
  shell::DesktopContents out;
  EXPECT_EQ(shell::ParseDesktop(lenient, out), E::kNone);
}

// The file side: a fresh directory, the slots of the program.
class DesktopFile : public DesktopBytesTest {
 protected:
  // The work directory is entered before any save or load, because those calls get bare file
  // names. Slots and desktop state then start afresh, so nothing is left from an earlier test.
  void SetUp() override {
    DesktopBytesTest::SetUp();
    work_.Enter("desktop");
    dir_ = work_.path();
    objects::InitSlots();
    shell::InitDesktop();
  }
  // The hook goes first: a fault left in place would reach the file calls of later tests.
  void TearDown() override {
    platform::SetFileFaultHook({});
    objects::InitSlots();
    work_.Leave();
  }
  // Replaces what the file held. The stream is a temporary, so it is closed and the bytes are
  // written by the end of the statement.
  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
  }
  // A missing file reads as an empty string, so a test that must tell the two apart asks for
  // existence instead.
  std::string Get(const std::string& name) {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  testutil::WorkDir work_;
  std::string dir_;
};

TEST_F(DesktopFile, AFailedSaveLeavesTheOldDesktopAsItWas) {
  Put("TALX1.DSK", "old desktop");
  objects::PlaceObject(1, Function("X"));
  // The hook answers true for the one operation that is to fail, so each pass breaks the save at a
  // different stage.
  for (platform::FileFault fault :
       {platform::FileFault::kWrite, platform::FileFault::kClose, platform::FileFault::kRename}) {
    platform::SetFileFaultHook(
        [fault](platform::FileFault f, const std::string&) { return f == fault; });
    EXPECT_NE(shell::SaveDesktopFile("TALX1.DSK"), 0);
    EXPECT_EQ(Get("TALX1.DSK"), "old desktop");
    // One directory entry is the old desktop itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1)
        << "no temporary file left behind";
  }
  platform::SetFileFaultHook({});
  EXPECT_EQ(shell::SaveDesktopFile("TALX1.DSK"), 0);
  EXPECT_EQ(Get("TALX1.DSK").size(), 12u + 2474u);
}

TEST_F(DesktopFile, ADamagedStartupDesktopIsKeptAsBackupBeforeTheFirstSave) {
  const std::string damaged =
      std::string("\x00\xff\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00", 12) + "cut";
  Put("TALX1.DSK", damaged);
  objects::PlaceObject(3, Function("X"));  // stands for what the learner has made meanwhile
  shell::LoadDesktopAtStart();
  EXPECT_TRUE(shell::Desktop().startup_damaged);
  EXPECT_NE(objects::SlotObject(3), nullptr);
  EXPECT_EQ(Get("TALX1.DSK"), damaged);
  EXPECT_FALSE(shell::DesktopNameLine().empty());

  EXPECT_TRUE(shell::SaveDesktopAtShutdown());
  EXPECT_EQ(Get("TALX1.BAK"), damaged);
  EXPECT_EQ(Get("TALX1.DSK").size(), 12u + 2474u);
  // The second save leaves the backup alone.
  objects::InitSlots();
  EXPECT_TRUE(shell::SaveDesktopAtShutdown());
  EXPECT_EQ(Get("TALX1.BAK"), damaged);
  EXPECT_EQ(Get("TALX1.DSK").size(), 12u);
}

// Earlier backups are never overwritten: the damaged file takes the first
// free name, and stays where it is when every name is taken.
TEST_F(DesktopFile, ADamagedStartupDesktopNeverReplacesAnEarlierBackup) {
  const std::string damaged = std::string("\x00\xff\x00\x01", 4) + "cut";
  struct Case {
    std::vector<std::string> taken;  // names holding earlier backups
    std::string kept_as;             // "" when the file cannot be kept
  } cases[] = {
      {{}, "TALX1.BAK"},
      {{"talx1.bak"}, "TALX1.B01"},  // whatever the case of the name on disk
      {{"TALX1.BAK", "TALX1.B01", "TALX1.B02", "TALX1.B04"}, "TALX1.B03"},
      {{"TALX1.BAK"}, ""},  // with B01 ... B99 below
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.kept_as);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    if (c.kept_as.empty())
      for (int n = 1; n <= 99; ++n)
        c.taken.push_back("TALX1.B" + std::string(n < 10 ? "0" : "") + std::to_string(n));
    for (const std::string& name : c.taken) Put(name, "earlier " + name);
    Put("TALX1.DSK", damaged);
    shell::InitDesktop();
    objects::InitSlots();
    shell::LoadDesktopAtStart();
    objects::PlaceObject(1, Function("X"));
    const bool saved = shell::SaveDesktopAtShutdown();
    for (const std::string& name : c.taken) EXPECT_EQ(Get(name), "earlier " + name);
    if (c.kept_as.empty()) {
      EXPECT_FALSE(saved);
      EXPECT_EQ(shell::Desktop().last_error, 80);
      EXPECT_EQ(Get("TALX1.DSK"), damaged);  // not overwritten by the save
      EXPECT_TRUE(shell::Desktop().startup_damaged);
    } else {
      EXPECT_TRUE(saved);
      EXPECT_EQ(Get(c.kept_as), damaged);
      EXPECT_EQ(Get("TALX1.DSK").size(), 12u + 2474u);
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}),
                static_cast<long>(c.taken.size()) + 2);
    }
  }
}

// A TALX1.DSK that is a link stays one: the damaged file it names is kept
// beside itself, and the new desktop is written where the link points.
TEST_F(DesktopFile, ALinkedDamagedDesktopKeepsItsLink) {
  const std::string damaged = std::string("\x00\xff\x00\x01", 4) + "cut";
  std::filesystem::create_directory(dir_ + "/real");
  Put("real/mine.dsk", damaged);
  std::filesystem::create_symlink("real/mine.dsk", dir_ + "/TALX1.DSK");
  shell::LoadDesktopAtStart();
  ASSERT_TRUE(shell::Desktop().startup_damaged);
  objects::PlaceObject(1, Function("X"));
  ASSERT_TRUE(shell::SaveDesktopAtShutdown());
  EXPECT_TRUE(std::filesystem::is_symlink(dir_ + "/TALX1.DSK"));
  EXPECT_EQ(Get("real/TALX1.BAK"), damaged);
  EXPECT_EQ(Get("real/mine.dsk").size(), 12u + 2474u);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/TALX1.BAK"));
}

// Five samples of 1000 values with 30 intervals make the longest desktop
// there is. It reads back; what follows it (another program's bytes) is not
// read at all, however long.
TEST_F(DesktopFile, TheLongestDesktopReadsAndNothingPastItIsRead) {
  stats::InitStats();
  std::array<std::unique_ptr<stats::SampleObject>, 6> samples;
  std::array<const GraphObject*, 6> slots{};
  for (int n = 1; n <= 5; ++n) {
    auto s = std::make_unique<stats::SampleObject>(5);
    s->count = 1000;
    for (int i = 1; i <= 1000; ++i) s->values[static_cast<size_t>(i)] = i * n;
    s->intervalCount = 30;
    s->DomainMinExpr.value = n;
    s->DomainMaxExpr.value = 1000 * n;
    s->Recompute();
    s->hasData = true;
    slots[static_cast<size_t>(n)] = s.get();
    samples[static_cast<size_t>(n)] = std::move(s);
  }
  const std::vector<uint8_t> bytes = shell::DesktopBytes(slots);
  ASSERT_EQ(bytes.size(), 12u + 5 * (3168u + 1002 * 14 + 32 * 2));
  const std::string longest(bytes.begin(), bytes.end());
  for (const std::string& text : {longest, longest + std::string(2 << 20, '\x7f')}) {
    Put("big.dsk", text);
    shell::DesktopContents contents;
    ASSERT_EQ(shell::ReadDesktopFile("big.dsk", contents), shell::DesktopError::kNone);
    for (int n = 1; n <= 5; ++n) ASSERT_NE(contents.objects[static_cast<size_t>(n)], nullptr);
    EXPECT_EQ(contents.objects[5]->DomainMax(), 5000);
  }
}

TEST_F(DesktopFile, AGoodStartupDesktopFillsTheSlotsItNames) {
  auto f = Function("COS(X)");
  const std::vector<uint8_t> bytes =
      shell::DesktopBytes({nullptr, nullptr, nullptr, nullptr, nullptr, f.get()});
  Put("talx1.dsk", std::string(bytes.begin(), bytes.end()));  // found whatever its case
  shell::LoadDesktopAtStart();
  ASSERT_NE(objects::SlotObject(5), nullptr);
  EXPECT_EQ(objects::SlotObject(5)->Formula.Text().View(), "COS(X)");
  EXPECT_FALSE(shell::Desktop().startup_damaged);
  EXPECT_TRUE(shell::DesktopNameLine().empty());  // TALX1.DSK is not the current name
}

TEST_F(DesktopFile, BetweenCommandsTheDesktopIsWrittenOnlyWhenTheSlotsChanged) {
  // No file yet: the first idle leaves one, as a shutdown would; then nothing
  // until the slots change.
  shell::LoadDesktopAtStart();
  // True means that a file was written; the repeated call returns false because the slots are as
  // they were saved.
  EXPECT_TRUE(shell::SaveDesktopWhenChanged());
  EXPECT_EQ(Get("TALX1.DSK").size(), 12u);
  EXPECT_FALSE(shell::SaveDesktopWhenChanged());
  objects::PlaceObject(2, Function("X"));
  EXPECT_TRUE(shell::SaveDesktopWhenChanged());
  EXPECT_EQ(Get("TALX1.DSK").size(), 12u + 2474u);
  EXPECT_FALSE(shell::SaveDesktopWhenChanged());
  const std::string one = Get("TALX1.DSK");
  objects::PlaceObject(2, Function("COS(X)"));  // the same slot, another formula
  EXPECT_TRUE(shell::SaveDesktopWhenChanged());
  // Both files are 2486 bytes long, so a size check could not show the change; the contents are
  // compared.
  EXPECT_NE(Get("TALX1.DSK"), one);

  // A failed write is tried again at the next idle.
  objects::InitSlots();
  platform::SetFileFaultHook(
      [](platform::FileFault f, const std::string&) { return f == platform::FileFault::kWrite; });
  // False is also the answer when there is nothing to write. The unchanged size on the next line,
  // against the 12 bytes of empty slots, shows that the old file is still there.
  EXPECT_FALSE(shell::SaveDesktopWhenChanged());
  EXPECT_EQ(Get("TALX1.DSK").size(), 12u + 2474u);
  platform::SetFileFaultHook({});
  // The slots have not changed since the failed attempt, so that attempt must not have been
  // recorded as a save.
  EXPECT_TRUE(shell::SaveDesktopWhenChanged());
  EXPECT_EQ(Get("TALX1.DSK").size(), 12u);
}

TEST_F(DesktopFile, ADesktopReadAtStartIsNotRewrittenUntilTheSlotsChange) {
  auto f = Function("COS(X)");
  std::vector<uint8_t> bytes = shell::DesktopBytes({nullptr, f.get()});
  bytes.push_back(7);  // a trailing byte the reader ignores and a rewrite would drop
  const std::string good(bytes.begin(), bytes.end());
  Put("TALX1.DSK", good);
  shell::LoadDesktopAtStart();
  // The slots as loaded are the baseline, not the file's bytes: the extra byte alone must not
  // cause a rewrite.
  EXPECT_FALSE(shell::SaveDesktopWhenChanged());
  EXPECT_EQ(Get("TALX1.DSK"), good);
  objects::PlaceObject(3, Function("X"));
  EXPECT_TRUE(shell::SaveDesktopWhenChanged());
  // Slot 1 from the file and the new slot 3 make two records: 12 + 2 * 2474 = 4960.
  EXPECT_EQ(Get("TALX1.DSK").size(), 12u + 2 * 2474u);
}

TEST_F(DesktopFile, ADamagedStartupDesktopStaysUntouchedUntilTheSlotsChange) {
  // Four bytes and "cut" make 7, shorter than the 12-byte header, whereas the other damaged
  // desktop has a whole header and a cut record.
  const std::string damaged = std::string("\x00\xff\x00\x01", 4) + "cut";
  Put("TALX1.DSK", damaged);
  shell::LoadDesktopAtStart();
  EXPECT_FALSE(shell::SaveDesktopWhenChanged());
  EXPECT_EQ(Get("TALX1.DSK"), damaged);
  // The backup belongs to the first real save; loading and an idle call without changes must not
  // make one.
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/TALX1.BAK"));
  objects::PlaceObject(1, Function("X"));
  // The new object makes the slots differ from their state at start, so this call first keeps the
  // damaged file as the backup and then writes the new desktop.
  EXPECT_TRUE(shell::SaveDesktopWhenChanged());
  EXPECT_EQ(Get("TALX1.BAK"), damaged);
  EXPECT_EQ(Get("TALX1.DSK").size(), 12u + 2474u);
}

}  // namespace
