// Any bytes as a desktop file. A desktop is either refused whole or read
// whole; one that is read writes out as a desktop that reads again and
// writes the same bytes.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "formula/evaluator.h"
#include "objects/kinds.h"
#include "objects/scale.h"
#include "shell/desktop.h"
#include "stats/value_table.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "desktop: %s\n", what);
  std::abort();
}

std::vector<uint8_t> Written(const shell::DesktopContents& d) {
  std::array<const objects::GraphObject*, 6> objects{};
  for (size_t slot = 1; slot < objects.size(); ++slot) objects[slot] = d.objects[slot].get();
  return shell::DesktopBytes(objects);
}

// Samples, value tables and polylines take a fresh scratch-file name on every
// load, which their records hold: desktops with them are compared by length.
bool HoldsScratchNames(const shell::DesktopContents& d) {
  for (const auto& o : d.objects)
    if (o && (o->KindCode() == objects::kKindSample || o->KindCode() == objects::kKindTable ||
              o->KindCode() == objects::kKindPolyline))
      return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    formula::InitEvaluator();
    objects::InitScale();
    stats::RegisterTableKinds();
    return true;
  }();
  (void)ready;

  shell::DesktopContents first;
  const shell::DesktopError error = shell::ParseDesktop(std::span(data, size), first);
  if (error != shell::DesktopError::kNone) {
    for (const auto& o : first.objects)
      if (o) Fail("a refused desktop left an object behind");
    return 0;
  }
  const std::vector<uint8_t> bytes = Written(first);
  shell::DesktopContents second;
  if (shell::ParseDesktop(bytes, second) != shell::DesktopError::kNone)
    Fail("refuses a desktop it wrote");
  const std::vector<uint8_t> again = Written(second);
  if (HoldsScratchNames(first) ? again.size() != bytes.size() : again != bytes)
    Fail("a written desktop does not survive a round trip");
  for (size_t slot = 1; slot < 6; ++slot) {
    if ((first.objects[slot] == nullptr) != (second.objects[slot] == nullptr))
      Fail("a slot changed in a round trip");
    if (first.objects[slot] && first.objects[slot]->KindCode() != second.objects[slot]->KindCode())
      Fail("a kind changed in a round trip");
  }
  return 0;
}
