// The binary help file: an index of 46 topics (a title of at most 21
// characters, the number of lines and the record of the first line, 26 bytes
// each) and the number of topics in use at byte 1196, then the text lines as
// 43-byte records (a length byte and up to 42 characters, code page 1125),
// counted in records from the start of the file. Pure: no screen, no files.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ui {

inline constexpr int kHelpIndexTopics = 46;
inline constexpr size_t kHelpIndexEntrySize = 26;
inline constexpr size_t kHelpIndexSize = kHelpIndexTopics * kHelpIndexEntrySize + 1;  // 1197
inline constexpr size_t kHelpRecordSize = 43;
inline constexpr int kHelpLineMax = 42;   // characters of a text line
inline constexpr int kHelpTitleMax = 21;  // characters of a stored title
inline constexpr int kHelpTopicLines = 80;
// The first record behind the index.
inline constexpr int kHelpFirstLineRecord =
    (kHelpIndexSize + kHelpRecordSize - 1) / kHelpRecordSize;

struct HelpIndexEntry {
  std::string title;   // code page 1125, at most 21 characters
  int line_count = 0;  // at most 80
  int first_record = 0;
};

struct HelpIndex {
  std::array<HelpIndexEntry, kHelpIndexTopics + 1> topics{};  // [1..46]
  int count = 0;                                              // N as stored (0..255)
};

// A topic to be written: its title and lines, code page 1125.
struct HelpTopicSource {
  std::string title;
  std::vector<std::string> lines;
};

// The bytes of a help file holding the topics in order (topic k + 1 is
// topics[k]). Titles are cut to 21 characters, lines to 42 and topics to 80
// lines, at most 46 topics are written.
std::vector<uint8_t> BuildHelpFile(std::span<const HelpTopicSource> topics);

// Reads the index from the first 1197 bytes; false when there are fewer.
// Line counts are clamped to 80 and title lengths to 21, whatever is stored.
bool ReadHelpIndex(std::span<const uint8_t> bytes, HelpIndex& index);

// The lines of topic (1..46) from the whole file: false when the topic is
// outside 1..46 or one of its records lies past the end of the file. Length
// bytes are clamped to 42.
bool ReadHelpTopic(std::span<const uint8_t> bytes, const HelpIndex& index, int topic,
                   std::vector<std::string>& lines);

// Pages of 10 lines: ceil(n / 10), one for n <= 10.
int HelpPageCount(int lines);

// The contents window's rows of three titles for N topics: at most 45 titles
// are shown, over as many rows as they need.
int HelpContentsTitles(int count);
int HelpContentsRows(int count);

}  // namespace ui
