// Any bytes as a help file: the index and every topic read within their
// limits (80 lines of at most 42 characters, titles of at most 21), or are
// refused.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "ui/help_file.h"

namespace {

// Aborting is what makes the fuzzer record the input as a failure.
[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "help file: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  ui::HelpIndex index;
  // Only an input shorter than the index may be refused; at full length any bytes have to be
  // accepted.
  if (!ui::ReadHelpIndex(bytes, index)) {
    if (size >= ui::kHelpIndexSize) Fail("refuses an index of full length");
    return 0;
  }
  if (ui::HelpContentsTitles(index.count) > 45) Fail("more than 45 titles in the contents");
  // A row holds at most three titles, so 45 titles need at least 15 rows.
  if (ui::HelpContentsRows(index.count) * 3 < ui::HelpContentsTitles(index.count))
    Fail("too few contents rows for the titles");
  // Runs from 0 to one past the last topic, so that both numbers just outside the range are tried
  // as well.
  for (int topic = 0; topic <= ui::kHelpIndexTopics + 1; ++topic) {
    std::vector<std::string> lines;
    const bool read = ui::ReadHelpTopic(bytes, index, topic, lines);
    // Refusing a topic is allowed for any number; the limits below apply only to what was read.
    if (!read) continue;
    if (topic < 1 || topic > ui::kHelpIndexTopics) Fail("read a topic outside 1..46");
    const ui::HelpIndexEntry& e = index.topics[static_cast<size_t>(topic)];
    if (e.title.size() > static_cast<size_t>(ui::kHelpTitleMax)) Fail("a title too long");
    if (lines.size() > static_cast<size_t>(ui::kHelpTopicLines)) Fail("more than 80 lines");
    for (const std::string& line : lines)
      if (line.size() > static_cast<size_t>(ui::kHelpLineMax)) Fail("a line too long");
    // Holds for a topic with no lines too: a count of 0 must still give one page.
    if (ui::HelpPageCount(static_cast<int>(lines.size())) < 1) Fail("a topic without a page");
  }
  return 0;
}
