// The message catalogue: every text the user reads, once, with its Russian and
// Ukrainian value. The edition is chosen when the program is built (the
// catalogue source is compiled once per edition); code names an entry, never
// a literal text.
//
// Entries are listed in the messages_*.def files, one file per subsystem, as
//   TALX1_MSG(Name, "Russian text", "Ukrainian text")
// in UTF-8. Msg() returns the text of the built edition in code page 1125.
#pragma once

#include <string>
#include <string_view>

namespace ui {

enum class MsgId : int {
#define TALX1_MSG(name, ru, uk) name,
// The entry files keep this order.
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
#undef TALX1_MSG
  kCount
};

// Text of the entry in code page 1125.
std::string_view Msg(MsgId id);
// The same text in UTF-8, as written in the catalogue (tests compare with it).
std::string_view MsgUtf8(MsgId id);
// "ru" or "uk": the edition this program was built as.
std::string_view Edition();
bool IsUkrainianEdition();

}  // namespace ui
