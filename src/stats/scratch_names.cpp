#include "stats/scratch_names.h"

#include <set>

namespace stats {
namespace {

struct ScratchNamesState {
  std::set<std::string> held;  // full paths of the live objects' files
};
ScratchNamesState g_names;

// A full day of hundredths: more names than can ever be held or lie on disk.
constexpr long kStepsInADay = 24L * 60 * 60 * 100;

}  // namespace

std::string ScratchFileName(const platform::TimeOfDay& t, std::string_view extension) {
  return std::to_string(t.hour) + std::to_string(t.minute) + std::to_string(t.second) +
         std::to_string(t.hundredths) + std::string(extension);
}

platform::TimeOfDay NextHundredth(platform::TimeOfDay t) {
  // A full field is zeroed and carried: 9:05:59.99 becomes 9:06:00.00.
  if (++t.hundredths < 100) return t;
  t.hundredths = 0;
  if (++t.second < 60) return t;
  t.second = 0;
  if (++t.minute < 60) return t;
  t.minute = 0;
  if (++t.hour < 24) return t;
  t.hour = 0;
  return t;
}

std::string NewScratchName(std::string_view extension) {
  return NewScratchName(extension, platform::GetTimeOfDay());
}

std::string NewScratchName(std::string_view extension, platform::TimeOfDay t) {
  std::string path = platform::FullPath(ScratchFileName(t, extension));
  for (long step = 0; step < kStepsInADay; ++step) {
    // Whatever lies there is not ours: a FIFO or directory of that name would
    // refuse every save, and the object's end would delete it.
    if (!g_names.held.count(path) && !platform::NameTaken(path)) break;
    t = NextHundredth(t);
    path = platform::FullPath(ScratchFileName(t, extension));
  }
  g_names.held.insert(path);
  return path;
}

bool HoldScratchName(const std::string& path) {
  if (path.empty() || g_names.held.count(path) || platform::NameTaken(path)) return false;
  g_names.held.insert(path);
  return true;
}

void ReleaseScratchName(const std::string& path) {
  g_names.held.erase(path);
}

bool ScratchNameHeld(const std::string& path) {
  return g_names.held.count(path) != 0;
}

void InitScratchNames() {
  g_names = ScratchNamesState{};
}

}  // namespace stats
