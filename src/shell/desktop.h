// The desktop file: the five slots' objects between runs, and under names of
// the learner's own. A 12-byte header (0, 255, then kind code and slot number
// of each slot, both 0 for an empty one) followed by the record of every
// occupied slot in slot order, each as its kind's Save writes it. Neither the
// scale nor the settings are stored.
//
// Reading is all or nothing: the whole file is read and every record checked
// before a single slot changes, so a damaged file never costs the learner an
// object. Writing goes through a temporary file renamed over the old one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "objects/graph_object.h"

namespace shell {

inline constexpr size_t kDesktopHeaderSize = 12;
inline constexpr const char* kStartupDesktop = "TALX1.DSK";
inline constexpr const char* kStartupBackup = "TALX1.BAK";

// The bytes of a desktop holding objects[1..5] (nullptr: empty slot; [0] unused).
std::vector<uint8_t> DesktopBytes(const std::array<const objects::GraphObject*, 6>& objects);

// Why a desktop was not read.
enum class DesktopError {
  kNone,
  kNotDesktop,  // shorter than the header or without the signature 0, 255
  kBadHeader,   // a kind outside 0..6, a slot outside 0..5 or a slot named twice
  kBadRecord,   // a record cut short, refused by its kind or of a kind without
                // constructors, or an interval that is not a < b with both
                // ends below 1e100
};

// A desktop read from bytes: the objects of the slots the header names.
struct DesktopContents {
  std::array<std::unique_ptr<objects::GraphObject>, 6> objects;  // [1..5]
  std::array<bool, 6> named{};                                   // slot named by the header
};

// Reads and checks a whole desktop; on success fills `out` (every object not
// plotted). On failure `out` is left empty.
DesktopError ParseDesktop(std::span<const uint8_t> bytes, DesktopContents& out);

// Reads the file (a short read is a failure) and parses it: no more of it than
// the longest desktop there can be, since bytes after the records are ignored
// anyway. A file that cannot be opened, or is no regular file, counts as
// kNotDesktop.
DesktopError ReadDesktopFile(const std::string& name, DesktopContents& out);

// Moves a damaged desktop to the first free name beside it of "TALX1.BAK",
// "TALX1.B01" ... "TALX1.B99", never over another file (through a symbolic
// link, the file it names, beside that file). 0, 80 when every name is taken
// (the file then stays), or the file layer's error code.
inline constexpr int kLastBackupNumber = 99;
int KeepDamagedDesktop(const std::string& path);

// Writes the live slots to the file, replacing it only once the new one is
// complete. The first save over a damaged "TALX1.DSK" found at start-up first
// keeps that one (KeepDamagedDesktop); while it cannot be kept, the save is
// refused with that error and the file stays. 0 or the file layer's error code.
int SaveDesktopFile(const std::string& name);

// Start-up: fills the slots from "TALX1.DSK" if it is a good desktop; a
// damaged one is kept on disk and noted in the hint panel's name line.
void LoadDesktopAtStart();
// Shutdown: writes the slots to "TALX1.DSK"; false when that failed (the old
// file then stays as it was, and the caller reports it).
bool SaveDesktopAtShutdown();
// Between commands (the browser build, where a reload runs no shutdown): the
// shutdown's write, made only when the slots differ from those "TALX1.DSK"
// was last in step with (read at start-up or last written; a missing file is
// never in step). Draws nothing and reports nothing: a failure leaves the old
// file and is tried again next time. True when it wrote.
bool SaveDesktopWhenChanged();

// "Save" (ask_new_name false: asks only while there is no current name) and
// "Save as" (true): the file chooser titled "New", the save, "File error!"
// on failure, and the settings panel with the current name.
void SaveDesktopCommand(bool ask_new_name);
// "Load": the file chooser titled "Name", then the slots the file names are
// replaced all at once; a damaged desktop is refused with "File error!".
void LoadDesktopCommand();

// The text of the name line of the hint panel: the current desktop name, or
// the note that "TALX1.DSK" could not be read.
std::string DesktopNameLine();

struct DesktopState {
  std::string current_name;      // last saved to or loaded from by the commands
  bool startup_damaged = false;  // a TALX1.DSK was found but refused
  std::string startup_path;      // its full path, while it is still to be kept
  int last_error = 0;            // of the last save (0: none)
  int saves = 0, loads = 0;      // completed by the commands and at start-up/shutdown
  // The bytes of the slots "TALX1.DSK" was last in step with (in_step false:
  // none yet). A damaged file counts as in step with the slots at start-up,
  // so that it is kept untouched until the learner changes something.
  bool in_step = false;
  std::vector<uint8_t> in_step_bytes;
};
// Resets the state and registers the state-dump section "desktop".
void InitDesktop();
const DesktopState& Desktop();

}  // namespace shell
