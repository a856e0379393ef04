// Built once per edition: TALX1_EDITION_UK selects the Ukrainian column.
#include <array>
#include <string>

#include "platform/codepage.h"
#include "ui/messages.h"

namespace ui {
namespace {

#ifdef TALX1_EDITION_UK
#define TALX1_MSG(name, ru, uk) uk,
constexpr bool kUkrainian = true;
#else
#define TALX1_MSG(name, ru, uk) ru,
constexpr bool kUkrainian = false;
#endif
// The entry files come in the same order as in MsgId, so each text sits at the index equal to its
// id; the closing element takes index kCount.
constexpr const char* kUtf8[] = {
// clang-format off
#include "ui/messages_ui.def"
#include "ui/messages_shell.def"
#include "ui/messages_objects.def"
#include "ui/messages_calculus.def"
#include "ui/messages_analysis.def"
#include "ui/messages_stats.def"
#include "ui/messages_tables.def"
#include "ui/messages_desktop.def"
#include "ui/messages_method.def"
    // clang-format on
    ""};
#undef TALX1_MSG

constexpr size_t kCount = static_cast<size_t>(MsgId::kCount);
// Compares counts only: a file added to one list alone stops the build, but two files swapped in
// one list would compile and pair ids with wrong texts.
static_assert(sizeof(kUtf8) / sizeof(kUtf8[0]) == kCount + 1);

// Converted once, on first use; never changed afterwards.
const std::array<std::string, kCount>& Converted() {
  static const std::array<std::string, kCount> table = [] {
    std::array<std::string, kCount> t;
    for (size_t i = 0; i < kCount; ++i) t[i] = platform::ToCp1125(kUtf8[i]);
    return t;
  }();
  return table;
}

}  // namespace

// id must be below kCount, since nothing checks the index. The view points into the static table,
// so callers may keep it.
std::string_view Msg(MsgId id) {
  return Converted()[static_cast<size_t>(id)];
}
std::string_view MsgUtf8(MsgId id) {
  return kUtf8[static_cast<size_t>(id)];
}
std::string_view Edition() {
  return kUkrainian ? "uk" : "ru";
}
bool IsUkrainianEdition() {
  return kUkrainian;
}

}  // namespace ui
