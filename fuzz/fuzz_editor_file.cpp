// Any bytes as a file the text editor reads back: at most 1000 lines, each
// of exactly 26 characters, each the start of a line of the file (a line
// ends at LF, CR is dropped) padded with blanks; the lines written out as
// the editor writes them read back the same, and the editor takes them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "ui/text_editor.h"
#include "ui/text_lines.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "editor file: %s\n", what);
  std::abort();
}

ui::LineList Read(std::string_view bytes) {
  platform::TextFile file;
  file.OpenBytes(bytes);
  return ui::ReadLines(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ui::LineList lines = Read(text);
  if (lines.size() > static_cast<size_t>(ui::kMaxLines)) Fail("more than 1000 lines");

  // The lines as the file holds them.
  size_t at = 0;
  for (const std::string& line : lines) {
    if (line.size() != static_cast<size_t>(ui::kLineWidth)) Fail("a line not of 26 characters");
    const size_t end = text.find('\n', at);
    std::string want;
    for (size_t i = at; i < (end == std::string_view::npos ? text.size() : end); ++i)
      if (text[i] != '\r') want += text[i];
    if (line != ui::PadLine(want)) Fail("a line read otherwise than the file holds it");
    at = end == std::string_view::npos ? text.size() : end + 1;
  }

  const std::string written = ui::LinesFileText(lines);
  if (Read(written) != lines) Fail("the lines written do not read back");
  ui::TextLines editor(lines);
  if (editor.Count() < 1 || editor.Count() > ui::kMaxLines) Fail("the editor's count");
  return 0;
}
