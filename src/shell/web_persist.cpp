#include "shell/web_persist.h"

#include <cstdint>
#include <vector>

#include "platform/files.h"
#include "platform/web_backend.h"
#include "shell/desktop.h"

namespace shell {
namespace {

struct PersistState {
  bool synced_once = false;
  uint64_t signature = 0;  // of the directory at the last synchronisation
  int saves = 0;           // the desktop saves counted by then
};
PersistState g_persist;

void Mix(uint64_t& h, const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
}

// Names, sizes and contents of the files of the current directory: the files
// are few and small (desktops, data files, the objects' scratch files).
uint64_t DirectorySignature() {
  uint64_t h = 0xCBF29CE484222325ull;
  std::vector<platform::FoundFile> found;
  platform::FindFiles("*.*", platform::kAttrHidden, found);
  for (const platform::FoundFile& f : found) {
    if (f.attr & platform::kAttrDirectory) continue;
    Mix(h, f.name.data(), f.name.size() + 1);
    Mix(h, &f.size, sizeof f.size);
    platform::FileHandle handle = -1;
    if (platform::FileOpen(f.name, platform::kOpenRead, handle) != 0) continue;
    char buffer[4096];
    size_t got = 0;
    while (platform::FileRead(handle, buffer, sizeof buffer, got) == 0 && got > 0) {
      Mix(h, buffer, got);
    }
    platform::FileClose(handle);
  }
  return h;
}

}  // namespace

void KeepDesktopInBrowser() {
  // The saves made here and those of the learner's commands are counted
  // together: more than were counted last time means the learner saved.
  const bool learner_saved = g_persist.synced_once && Desktop().saves != g_persist.saves;
  if (learner_saved) platform::NoteLearnerSaved();
  SaveDesktopWhenChanged();
  g_persist.saves = Desktop().saves;
  const uint64_t signature = DirectorySignature();
  if (!learner_saved && g_persist.synced_once && signature == g_persist.signature) return;
  g_persist.synced_once = true;
  g_persist.signature = signature;
  platform::SyncBrowserStorage();
}

}  // namespace shell
