// The desktop file: its bytes, the all-or-nothing reader, the replacing
// writer, and the start-up, shutdown, save and load commands.
#include "shell/desktop.h"

#include <algorithm>

#include "formula/formula_code.h"
#include "objects/kinds.h"
#include "objects/point_table.h"
#include "objects/scale.h"
#include "objects/slots.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/state_dump.h"
#include "shell/main_screen.h"
#include "stats/statistics.h"
#include "ui/file_chooser.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace shell {
namespace {

DesktopState g_desktop;

// The longest desktop there can be: five samples of 1000 values with 30
// intervals, each record with its values, counts and runs (10, 2 and 4 bytes).
// Nothing past it can be read as a record: it is not read at all.
constexpr size_t kLargestSample = objects::kStoredRecordSize[objects::kKindSample] +
                                  (stats::kMaxSampleSize + 2) * (10 + 4) +
                                  (stats::kMaxIntervals + 2) * 2;
constexpr size_t kLargestTable =
    objects::kStoredRecordSize[objects::kKindTable] + (objects::kMaxTablePoints + 2) * 20;
constexpr size_t kLargestRecord =
    std::max({kLargestSample, kLargestTable, objects::kStoredRecordSize[objects::kKindRelation],
              objects::kStoredRecordSize[objects::kKindParametric]});
static_assert(kLargestRecord == 17260);
constexpr size_t kLargestDesktop = kDesktopHeaderSize + 5 * kLargestRecord;

// Both ends must be defined and strictly ordered, so a = b is refused as well as a > b.
bool IntervalUsable(const objects::GraphObject& o) {
  const formula::Real a = o.DomainMin(), b = o.DomainMax();
  return formula::IsDefined(a) && formula::IsDefined(b) && a < b;
}

std::string DumpDesktop() {
  const DesktopState& d = g_desktop;
  platform::JsonWriter j;
  j.BeginObject().Key("current_name").HostString(d.current_name);
  j.Key("startup_damaged").Bool(d.startup_damaged);
  j.Key("last_error").Int(d.last_error).Key("saves").Int(d.saves).Key("loads").Int(d.loads);
  j.EndObject();
  return j.Text();
}

// TALX1.BAK, then TALX1.B01 ... TALX1.B99.
std::string BackupName(int n) {
  if (n == 0) return kStartupBackup;
  const std::string number = std::to_string(n);
  return std::string("TALX1.B") + (n < 10 ? "0" : "") + number;
}

// Indexed by slot number with [0] left null, the layout DesktopBytes takes. The pointers are only
// borrowed from the slots, so use them before a slot is replaced.
std::array<const objects::GraphObject*, 6> LiveSlots() {
  std::array<const objects::GraphObject*, 6> live{};
  for (int n = 1; n <= 5; ++n) live[static_cast<size_t>(n)] = objects::SlotObject(n);
  return live;
}

// The objects of a read desktop into the slots it names, all at once.
void PlaceAll(DesktopContents& contents) {
  for (int n = 1; n <= 5; ++n) {
    const size_t i = static_cast<size_t>(n);
    // A slot the header does not name keeps its object: a file naming only 2 and 4 leaves 1, 3 and
    // 5 as they are.
    if (contents.named[i]) objects::PlaceObject(n, std::move(contents.objects[i]));
  }
}

// The status table, the object panel, the name line and the cleared picture.
void RedrawAfterLoad() {
  DrawStatusArea();
  ShowScaleAndFileName();
  objects::ClearPicture();
}

}  // namespace

// Has to run before LoadDesktopAtStart, whose damage note and in-step bytes this reset would wipe
// out.
void InitDesktop() {
  g_desktop = DesktopState{};
  platform::RegisterStateSection("desktop", DumpDesktop);
}

const DesktopState& Desktop() {
  return g_desktop;
}

std::vector<uint8_t> DesktopBytes(const std::array<const objects::GraphObject*, 6>& objects) {
  formula::RecordWriter out;
  uint8_t header[kDesktopHeaderSize] = {0, 255};
  for (int n = 1; n <= 5; ++n) {
    const objects::GraphObject* o = objects[static_cast<size_t>(n)];
    if (!o) continue;
    // Slot n has its pair at bytes 2n and 2n + 1: slot 1 at 2 and 3, slot 5 at 10 and 11, which
    // ends the 12-byte header. A skipped slot leaves both at 0.
    header[2 * n] = static_cast<uint8_t>(o->KindCode());
    header[2 * n + 1] = static_cast<uint8_t>(n);
  }
  out.WriteBytes(header);
  // The records must follow in the order of the header pairs, because ParseDesktop matches the two
  // by order alone.
  for (int n = 1; n <= 5; ++n)
    if (const objects::GraphObject* o = objects[static_cast<size_t>(n)]) o->Save(out);
  return out.Take();
}

// Checks the whole header first, then loads the records one after another from a single reader.
// Results gather in a local that is moved to out only after the last record has passed.
DesktopError ParseDesktop(std::span<const uint8_t> bytes, DesktopContents& out) {
  out = DesktopContents{};
  if (bytes.size() < kDesktopHeaderSize || bytes[0] != 0 || bytes[1] != 255)
    return DesktopError::kNotDesktop;
  int kinds[5] = {}, slots[5] = {};
  bool seen[6] = {};
  // A pair's position gives the record order and its slot byte the destination, so the two may
  // differ: slot bytes 3, 1, 0, 0, 0 send the first record to slot 3 and the second to slot 1.
  for (int i = 0; i < 5; ++i) {
    kinds[i] = bytes[static_cast<size_t>(2 + 2 * i)];
    slots[i] = bytes[static_cast<size_t>(3 + 2 * i)];
    if (slots[i] == 0) continue;  // an empty slot, whatever its kind byte says
    // The range test has to come before seen[], which ends at index 5.
    if (slots[i] > 5 || !objects::ValidKind(kinds[i]) || seen[slots[i]])
      return DesktopError::kBadHeader;
    seen[slots[i]] = true;
  }
  formula::RecordReader in(bytes.subspan(kDesktopHeaderSize));
  DesktopContents read;
  for (int i = 0; i < 5; ++i) {
    if (slots[i] == 0) continue;
    // A kind refuses a record it cannot use by giving no object.
    std::unique_ptr<objects::GraphObject> o = objects::LoadKind(kinds[i], in);
    if (!o || in.Failed() || !IntervalUsable(*o)) return DesktopError::kBadRecord;
    // Both ways of loading clear the picture afterwards, so a loaded object must not count as
    // drawn on it.
    o->Plotted = false;
    const size_t s = static_cast<size_t>(slots[i]);
    read.objects[s] = std::move(o);
    read.named[s] = true;
  }
  out = std::move(read);
  return DesktopError::kNone;
}

DesktopError ReadDesktopFile(const std::string& name, DesktopContents& out) {
  out = DesktopContents{};
  platform::FileHandle h = -1;
  if (platform::FileOpen(name, platform::kOpenRead, h) != 0) return DesktopError::kNotDesktop;
  const int64_t size = platform::FileSize(h);
  std::vector<uint8_t> bytes;
  bool ok = size >= 0;
  if (ok) {
    // Bytes after the records are ignored, as ever: past the longest desktop
    // there are only such bytes.
    bytes.resize(std::min(static_cast<size_t>(size), kLargestDesktop));
    size_t got = 0;
    ok = platform::FileRead(h, bytes.data(), bytes.size(), got) == 0 && got == bytes.size();
  }
  platform::FileClose(h);
  if (!ok) {
    // Cut short or unreadable: a desktop only if its header says so.
    return bytes.size() >= 2 && bytes[0] == 0 && bytes[1] == 255 ? DesktopError::kBadRecord
                                                                 : DesktopError::kNotDesktop;
  }
  return ParseDesktop(bytes, out);
}

int KeepDamagedDesktop(const std::string& path) {
  // Through a link, the file it names is kept, beside itself: the link then
  // names the new desktop the save writes.
  const std::string file = platform::LinkedPath(path);
  if (file.empty()) return 5;
  const std::string dir = file.substr(0, file.rfind('/') + 1);
  for (int n = 0; n <= kLastBackupNumber; ++n) {
    const std::string name = dir + BackupName(n);
    const int moved = platform::FileRenameToFreeName(file, name);
    if (moved != 80) return moved;  // done, or a fault no other name would mend
  }
  return 80;  // every name taken: the damaged file stays where it is
}

int SaveDesktopFile(const std::string& name) {
  DesktopState& d = g_desktop;
  const std::string target = platform::FullPath(name);
  if (d.startup_damaged && target == d.startup_path && platform::FileExists(target)) {
    // The damaged file is kept, and so is every earlier backup: the learner
    // or a teacher may still want them.
    const int moved = KeepDamagedDesktop(target);
    if (moved != 0) {
      d.last_error = moved;
      return moved;
    }
    d.startup_damaged = false;
  }
  const std::vector<uint8_t> bytes = DesktopBytes(LiveSlots());
  const int error = platform::WriteFileReplacing(target, std::string(bytes.begin(), bytes.end()));
  d.last_error = error;
  if (error == 0) {
    ++d.saves;
    if (target == platform::FullPath(kStartupDesktop)) {
      d.in_step = true;
      d.in_step_bytes = bytes;
    }
  }
  return error;
}

void LoadDesktopAtStart() {
  DesktopState& d = g_desktop;
  // Returning here leaves in_step false, so the first SaveDesktopWhenChanged writes a file even if
  // no slot was touched.
  if (!platform::FileExists(kStartupDesktop)) return;
  DesktopContents contents;
  if (ReadDesktopFile(kStartupDesktop, contents) != DesktopError::kNone) {
    d.startup_damaged = true;
    d.startup_path = platform::FullPath(kStartupDesktop);
  } else {
    PlaceAll(contents);
    ++d.loads;
  }
  d.in_step = true;
  // Taken from the slots after placing, not from the file, so that later comparisons set
  // DesktopBytes output against its own kind even if the file listed its slots in another order.
  d.in_step_bytes = DesktopBytes(LiveSlots());
}

bool SaveDesktopAtShutdown() {
  return SaveDesktopFile(kStartupDesktop) == 0;
}

bool SaveDesktopWhenChanged() {
  const DesktopState& d = g_desktop;
  // Serialised slots are compared, so only a change that reaches the saved bytes leads to a write.
  if (d.in_step && DesktopBytes(LiveSlots()) == d.in_step_bytes) return false;
  return SaveDesktopFile(kStartupDesktop) == 0;
}

void SaveDesktopCommand(bool ask_new_name) {
  DesktopState& d = g_desktop;
  std::string name = d.current_name;
  if (ask_new_name || name.empty()) {
    ui::ChooseFile(name, ui::Msg(ui::MsgId::kChooserNewEntry));
    // An empty name means nothing was chosen: the current name stays and nothing is saved.
    if (name.empty()) return;
    d.current_name = name;
  }
  if (SaveDesktopFile(name) != 0) ui::MessageBox(ui::Msg(ui::MsgId::kFileError), "");
  ShowScaleAndFileName();
}

void LoadDesktopCommand() {
  DesktopState& d = g_desktop;
  std::string name;
  ui::ChooseFile(name, ui::Msg(ui::MsgId::kChooserNameEntry));
  if (name.empty()) return;
  DesktopContents contents;
  const DesktopError error = ReadDesktopFile(name, contents);
  if (error == DesktopError::kNotDesktop) return;  // not a desktop: ignored, as ever
  if (error != DesktopError::kNone) {
    ui::MessageBox(ui::Msg(ui::MsgId::kFileError), "");
    return;
  }
  // The refusals above return with slots, name and picture untouched; from here on nothing can be
  // refused.
  PlaceAll(contents);
  d.current_name = name;
  ++d.loads;
  RedrawAfterLoad();
}

std::string DesktopNameLine() {
  const DesktopState& d = g_desktop;
  // A current name wins over the note, so the note goes away once a command has set a name.
  if (d.current_name.empty() && d.startup_damaged)
    return std::string(ui::Msg(ui::MsgId::kDesktopNotRead));
  return platform::ToCp1125(d.current_name);
}

}  // namespace shell
