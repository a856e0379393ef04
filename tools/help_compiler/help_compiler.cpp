// The help compiler: turns the UTF-8 topic sources of one edition into the
// binary help file the program reads.
//
//   talx1-help-compiler SOURCE_DIR OUTPUT
//
// SOURCE_DIR holds one file per topic, NN.txt, taken in the order of their
// names: the first line is the topic's title, the others its text. Titles
// are at most 19 characters (the contents shows them in columns of 20), lines
// at most 42, topics at most 80 lines, at most 46 topics; every character
// must exist in code page 1125. Any breach is reported with its file and
// line, and nothing is written. The output is replaced through a temporary
// file, so a failed run leaves the old one.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "ui/help_file.h"

namespace {

constexpr size_t kTitleShown = 19;

bool Unmappable(const std::string& utf8, const std::string& cp) {
  // '?' stands for characters without a code: count the ones that were typed.
  return std::count(cp.begin(), cp.end(), '?') != std::count(utf8.begin(), utf8.end(), '?');
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOURCE_DIR OUTPUT\n", argv[0]);
    return 2;
  }
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(argv[1], ec))
    if (e.path().extension() == ".txt") files.push_back(e.path());
  if (ec) {
    std::fprintf(stderr, "%s: %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  std::sort(files.begin(), files.end());
  if (files.empty() || files.size() > static_cast<size_t>(ui::kHelpIndexTopics)) {
    std::fprintf(stderr, "%s: %zu topics (1 to %d allowed)\n", argv[1], files.size(),
                 ui::kHelpIndexTopics);
    return 1;
  }

  std::vector<ui::HelpTopicSource> topics;
  int errors = 0;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    if (lines.empty()) {
      std::fprintf(stderr, "%s: no title\n", file.c_str());
      ++errors;
      continue;
    }
    ui::HelpTopicSource t;
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string cp = platform::ToCp1125(lines[i]);
      const size_t max = i == 0 ? kTitleShown : static_cast<size_t>(ui::kHelpLineMax);
      if (cp.size() > max || Unmappable(lines[i], cp)) {
        std::fprintf(stderr, "%s:%zu: %s\n", file.c_str(), i + 1,
                     cp.size() > max ? "too long" : "a character outside code page 1125");
        ++errors;
      }
      if (i == 0)
        t.title = cp;
      else
        t.lines.push_back(cp);
    }
    if (t.lines.size() > static_cast<size_t>(ui::kHelpTopicLines)) {
      std::fprintf(stderr, "%s: %zu lines (at most %d)\n", file.c_str(), t.lines.size(),
                   ui::kHelpTopicLines);
      ++errors;
    }
    topics.push_back(std::move(t));
  }
  if (errors) return 1;

  const std::vector<uint8_t> bytes = ui::BuildHelpFile(topics);
  const std::string out = argv[2], temp = out + ".tmp";
  {
    std::ofstream o(temp, std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    o.close();
    if (!o) {
      std::fprintf(stderr, "%s: cannot be written\n", temp.c_str());
      fs::remove(temp, ec);
      return 1;
    }
  }
  fs::rename(temp, out, ec);
  if (ec) {
    std::fprintf(stderr, "%s: %s\n", out.c_str(), ec.message().c_str());
    fs::remove(temp, ec);
    return 1;
  }
  return 0;
}
