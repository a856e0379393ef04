// The desktop file: its bytes, the all-or-nothing reader, the replacing
// writer, and the start-up, shutdown, save and load commands.
#include "shell/desktop.h"

#include "formula/formula_code.h"
#include "objects/scale.h"
#include "objects/slots.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/state_dump.h"
#include "shell/main_screen.h"
#include "ui/file_chooser.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace shell {
namespace {

DesktopState g_desktop;

// A desktop of five samples of 1000 values with 30 intervals stays far below
// this; anything longer is not a desktop this program wrote.
constexpr int64_t kLargestDesktop = 1 << 20;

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

std::array<const objects::GraphObject*, 6> LiveSlots() {
  std::array<const objects::GraphObject*, 6> live{};
  for (int n = 1; n <= 5; ++n) live[static_cast<size_t>(n)] = objects::SlotObject(n);
  return live;
}

// The objects of a read desktop into the slots it names, all at once.
void PlaceAll(DesktopContents& contents) {
  for (int n = 1; n <= 5; ++n) {
    const size_t i = static_cast<size_t>(n);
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
    header[2 * n] = static_cast<uint8_t>(o->KindCode());
    header[2 * n + 1] = static_cast<uint8_t>(n);
  }
  out.WriteBytes(header);
  for (int n = 1; n <= 5; ++n)
    if (const objects::GraphObject* o = objects[static_cast<size_t>(n)]) o->Save(out);
  return out.Take();
}

DesktopError ParseDesktop(std::span<const uint8_t> bytes, DesktopContents& out) {
  out = DesktopContents{};
  if (bytes.size() < kDesktopHeaderSize || bytes[0] != 0 || bytes[1] != 255)
    return DesktopError::kNotDesktop;
  int kinds[5] = {}, slots[5] = {};
  bool seen[6] = {};
  for (int i = 0; i < 5; ++i) {
    kinds[i] = bytes[static_cast<size_t>(2 + 2 * i)];
    slots[i] = bytes[static_cast<size_t>(3 + 2 * i)];
    if (slots[i] == 0) continue;  // an empty slot, whatever its kind byte says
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
  bool ok = size >= 0 && size <= kLargestDesktop;
  if (ok) {
    bytes.resize(static_cast<size_t>(size));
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

int SaveDesktopFile(const std::string& name) {
  DesktopState& d = g_desktop;
  const std::string target = platform::FullPath(name);
  if (d.startup_damaged && target == d.startup_path && platform::FileExists(target)) {
    // The damaged file is kept: the learner or a teacher may still want it.
    const int moved = platform::FileRename(target, platform::FullPath(kStartupBackup));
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
  d.in_step_bytes = DesktopBytes(LiveSlots());
}

void SaveDesktopAtShutdown() {
  SaveDesktopFile(kStartupDesktop);
}

bool SaveDesktopWhenChanged() {
  const DesktopState& d = g_desktop;
  if (d.in_step && DesktopBytes(LiveSlots()) == d.in_step_bytes) return false;
  return SaveDesktopFile(kStartupDesktop) == 0;
}

void SaveDesktopCommand(bool ask_new_name) {
  DesktopState& d = g_desktop;
  std::string name = d.current_name;
  if (ask_new_name || name.empty()) {
    ui::ChooseFile(name, ui::Msg(ui::MsgId::kChooserNewEntry));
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
  PlaceAll(contents);
  d.current_name = name;
  ++d.loads;
  RedrawAfterLoad();
}

std::string DesktopNameLine() {
  const DesktopState& d = g_desktop;
  if (d.current_name.empty() && d.startup_damaged)
    return std::string(ui::Msg(ui::MsgId::kDesktopNotRead));
  return platform::ToCp1125(d.current_name);
}

}  // namespace shell
