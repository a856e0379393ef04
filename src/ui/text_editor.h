// The text editor: a window of nine rows of 26 characters over the caller's
// list of data lines (LineList, text_lines.h), with the position, the insert
// indicator and the "Зап." button on its bottom edge. The editing rules are
// in text_lines.h; this draws them and reads the keys.
#pragma once

#include <cstdint>
#include <string>

#include "ui/text_lines.h"

namespace platform {
class TextFile;
}

namespace ui {

// Edits the list in place until F2 (or a click on "Зап.") or Esc (or the
// right button): key is 0 after F2 and 27 after Esc. The caller's input
// settings are put back on return.
void EditLines(LineList& list, uint8_t& key);
// Edits the list and writes it to the file; after a write error it says so
// and edits again. saved tells whether the file was written; Esc leaves the
// file untouched. The old file is replaced only by a complete new one.
void EditAndSave(bool& saved, const std::string& file_name, LineList& list);

// The text of the file EditAndSave writes: each line's 26 characters and a
// DOS line end (CR LF).
std::string LinesFileText(const LineList& list);
// The lines of a text file as the editor takes them back: a line ends at LF
// (CR is dropped), each is cut or padded to 26 characters, at most 1000 of
// them. An unreadable file gives none.
LineList ReadLines(platform::TextFile& file);
LineList LinesOfFile(const std::string& name);

}  // namespace ui
