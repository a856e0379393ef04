/*
 * Converts between help topics and the bytes of a help file, and works out page and row counts for
 * showing them. The file is an index of fixed-size entries followed by line records, each text
 * stored as a length byte and its characters. BuildHelpFile writes this layout; ReadHelpIndex
 * decodes the index, which ReadHelpTopic then needs to find a topic's lines.
 */
#include "ui/help_file.h"

#include <algorithm>

namespace ui {
namespace {

// Low byte first: the bytes 2C 01 give 300. The caller makes sure that at + 1 lies inside the
// data.
uint16_t U16(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

void PutU16(std::vector<uint8_t>& b, size_t at, int v) {
  b[at] = static_cast<uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

// A length byte and the text, cut to max characters, at offset `at`.
void PutText(std::vector<uint8_t>& b, size_t at, const std::string& text, int max) {
  const size_t n = std::min(text.size(), static_cast<size_t>(max));
  b[at] = static_cast<uint8_t>(n);
  std::copy_n(text.begin(), n, b.begin() + static_cast<long>(at + 1));
}

}  // namespace

std::vector<uint8_t> BuildHelpFile(std::span<const HelpTopicSource> topics) {
  // Topics beyond the index's capacity are dropped, as are lines beyond kHelpTopicLines. The
  // sizing loop and the writing loop must apply the same limits, or records would be written past
  // the end.
  const size_t count = std::min(topics.size(), static_cast<size_t>(kHelpIndexTopics));
  size_t records = kHelpFirstLineRecord;
  for (size_t k = 0; k < count; ++k)
    records += std::min(topics[k].lines.size(), static_cast<size_t>(kHelpTopicLines));
  // Zero filling makes unused index entries read back as an empty title with no lines.
  std::vector<uint8_t> b(records * kHelpRecordSize, 0);
  size_t record = kHelpFirstLineRecord;
  for (size_t k = 0; k < count; ++k) {
    const HelpTopicSource& t = topics[k];
    const size_t entry = k * kHelpIndexEntrySize;
    const size_t lines = std::min(t.lines.size(), static_cast<size_t>(kHelpTopicLines));
    PutText(b, entry, t.title, kHelpTitleMax);
    PutU16(b, entry + 22, static_cast<int>(lines));
    PutU16(b, entry + 24, static_cast<int>(record));
    for (size_t i = 0; i < lines; ++i, ++record)
      PutText(b, record * kHelpRecordSize, t.lines[i], kHelpLineMax);
  }
  // The index's last byte holds the topic count.
  b[kHelpIndexSize - 1] = static_cast<uint8_t>(count);
  return b;
}

// The index is cleared before the size test, so a failed read leaves it empty. Stored lengths are
// cut to their maxima, and topics are numbered from 1.
bool ReadHelpIndex(std::span<const uint8_t> bytes, HelpIndex& index) {
  index = HelpIndex{};
  if (bytes.size() < kHelpIndexSize) return false;
  for (int k = 1; k <= kHelpIndexTopics; ++k) {
    const size_t entry = static_cast<size_t>(k - 1) * kHelpIndexEntrySize;
    HelpIndexEntry& e = index.topics[static_cast<size_t>(k)];
    const size_t n = std::min<size_t>(bytes[entry], kHelpTitleMax);
    e.title.assign(bytes.begin() + static_cast<long>(entry + 1),
                   bytes.begin() + static_cast<long>(entry + 1 + n));
    e.line_count = std::min<int>(U16(bytes, entry + 22), kHelpTopicLines);
    e.first_record = U16(bytes, entry + 24);
  }
  index.count = bytes[kHelpIndexSize - 1];
  return true;
}

bool ReadHelpTopic(std::span<const uint8_t> bytes, const HelpIndex& index, int topic,
                   std::vector<std::string>& lines) {
  lines.clear();
  if (topic < 1 || topic > kHelpIndexTopics) return false;
  const HelpIndexEntry& e = index.topics[static_cast<size_t>(topic)];
  const size_t end =
      (static_cast<size_t>(e.first_record) + static_cast<size_t>(e.line_count)) * kHelpRecordSize;
  // Checks the end of the last line's record once, before any line is read: 3 lines from record 5
  // need 8 whole records.
  if (end > bytes.size()) return false;
  for (int i = 0; i < e.line_count; ++i) {
    const size_t at =
        (static_cast<size_t>(e.first_record) + static_cast<size_t>(i)) * kHelpRecordSize;
    const size_t n = std::min<size_t>(bytes[at], kHelpLineMax);
    lines.emplace_back(bytes.begin() + static_cast<long>(at + 1),
                       bytes.begin() + static_cast<long>(at + 1 + n));
  }
  return true;
}

// An empty topic still has one page; 10 lines give 1 page and 11 give 2.
int HelpPageCount(int lines) {
  return lines <= 10 ? 1 : (lines + 9) / 10;
}

int HelpContentsTitles(int count) {
  return std::clamp(count, 0, 45);
}

// Rounds up to full rows of three: 4 titles take 2 rows, and the limit of 45 takes 15.
int HelpContentsRows(int count) {
  return (HelpContentsTitles(count) + 2) / 3;
}

}  // namespace ui
