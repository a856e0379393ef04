// The state dump: the graphics mode and palette, then the sections the modules
// registered, as one JSON object.
#include "platform/state_dump.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/codepage.h"
#include "platform/graphics.h"

namespace platform {
namespace {

struct StateDumpState {
  std::vector<std::pair<std::string, StateSectionFn>> sections;
};
StateDumpState g_dump;

}  // namespace

void RegisterStateSection(const char* name, StateSectionFn fn) {
  if (!name || !fn) return;
  for (auto& section : g_dump.sections) {
    if (section.first == name) {
      section.second = fn;
      return;
    }
  }
  g_dump.sections.emplace_back(name, fn);
}

std::string DumpState() {
  std::string out = "{\"mode\":{\"driver\":" + std::to_string(CurrentDriver()) +
                    ",\"mode\":" + std::to_string(CurrentMode()) +
                    ",\"width\":" + std::to_string(ScreenWidth()) +
                    ",\"height\":" + std::to_string(ScreenHeight()) +
                    ",\"maxColor\":" + std::to_string(GetMaxColor()) + "},\"palette\":[";
  for (int i = 0; i < 16; ++i) {
    if (i) out += ',';
    out += std::to_string(GetPaletteRegister(i));
  }
  out += ']';
  for (const auto& [name, fn] : g_dump.sections) {
    std::string value = fn();
    out += ',';
    out += JsonString(ToCp1125(name));
    out += ':';
    out += value.empty() ? "null" : value;
  }
  out += '}';
  return out;
}

std::string JsonString(std::string_view cp1125) {
  const std::string utf8 = ToUtf8(cp1125);
  std::string out = "\"";
  for (unsigned char c : utf8) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          static constexpr char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += char(c);
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace platform
