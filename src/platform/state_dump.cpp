// The state dump: the graphics mode and palette, then the sections the modules
// registered, as one JSON object.
#include "platform/state_dump.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/codepage.h"
#include "platform/graphics.h"

namespace platform {
namespace {

// Each name is copied into a std::string, so the caller's buffer need not outlive the
// registration. The vector keeps the order in which sections appear in the dump.
struct StateDumpState {
  std::vector<std::pair<std::string, StateSectionFn>> sections;
};
StateDumpState g_dump;

}  // namespace

// A null name or function is ignored. Registering a known name again swaps the function but keeps
// the section's place in the output.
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
  JsonWriter j;
  j.BeginObject().Key("mode").BeginObject();
  j.Key("driver").Int(CurrentDriver()).Key("mode").Int(CurrentMode());
  j.Key("width").Int(ScreenWidth()).Key("height").Int(ScreenHeight());
  j.Key("maxColor").Int(GetMaxColor()).EndObject();
  j.Key("palette").BeginArray();
  for (int i = 0; i < 16; ++i) j.Int(GetPaletteRegister(i));
  j.EndArray();
  // The section functions run now, at dump time, and their text goes in unchecked, so each must
  // return one complete JSON value or the whole object becomes malformed.
  for (const auto& [name, fn] : g_dump.sections) j.Key(name).Raw(fn());
  j.EndObject();
  return j.Text();
}

namespace {

// The length of the well-formed UTF-8 sequence at s[i] (no overlong form, no
// surrogate, nothing above U+10FFFF), or 0 when the byte there starts none.
size_t Utf8Length(std::string_view s, size_t i) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = at(i);
  if (c < 0x80) return 1;
  size_t n = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + n > s.size() || at(i + 1) < low || at(i + 1) > high) return 0;
  for (size_t k = 2; k < n; ++k)
    if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
  return n;
}

constexpr char kHex[] = "0123456789abcdef";

// A JSON string of the text. A byte that is not part of well-formed UTF-8 (a
// host name may hold any bytes) is written as the character of its value,
// \u0080 to \u00ff, so that the dump stays valid JSON.
std::string Quoted(std::string_view utf8) {
  std::string out = "\"";
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0x80) {
      const size_t n = Utf8Length(utf8, i);
      if (n == 0) {
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 15];
      } else {
        out.append(utf8.substr(i, n));
        i += n - 1;
      }
      continue;
    }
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
}  // namespace

std::string JsonString(std::string_view cp1125) {
  return Quoted(ToUtf8(cp1125));
}
std::string JsonUtf8String(std::string_view utf8) {
  return Quoted(utf8);
}

// Called before each key and value. In {"a":1,"b":2} the key "a" clears first_, 1 uses up
// after_key_ and gets no comma, and "b" then gets one.
void JsonWriter::Separate() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!first_) out_ += ',';
  first_ = false;
}
JsonWriter& JsonWriter::BeginObject() {
  Separate();
  out_ += '{';
  first_ = true;
  return *this;
}
JsonWriter& JsonWriter::EndObject() {
  out_ += '}';
  // The closed object is itself a value of its parent, so what follows needs a comma, even after
  // an empty object. This is why no stack of nesting levels is kept.
  first_ = false;
  return *this;
}
JsonWriter& JsonWriter::BeginArray() {
  Separate();
  out_ += '[';
  first_ = true;
  return *this;
}
JsonWriter& JsonWriter::EndArray() {
  out_ += ']';
  first_ = false;
  return *this;
}
JsonWriter& JsonWriter::Key(std::string_view name) {
  Separate();
  out_ += Quoted(name);
  out_ += ':';
  after_key_ = true;
  return *this;
}
JsonWriter& JsonWriter::Int(long long v) {
  Separate();
  out_ += std::to_string(v);
  return *this;
}
JsonWriter& JsonWriter::Bool(bool v) {
  Separate();
  out_ += v ? "true" : "false";
  return *this;
}
JsonWriter& JsonWriter::Flag(bool v) {
  Separate();
  out_ += v ? '1' : '0';
  return *this;
}
JsonWriter& JsonWriter::Real(long double v) {
  Separate();
  // JSON has no notation for infinity or NaN.
  if (!std::isfinite(v)) {
    out_ += "null";
    return *this;
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.21Lg", v);
  out_ += buffer;
  return *this;
}
JsonWriter& JsonWriter::String(std::string_view cp1125) {
  Separate();
  out_ += JsonString(cp1125);
  return *this;
}
JsonWriter& JsonWriter::HostString(std::string_view utf8) {
  Separate();
  out_ += Quoted(utf8);
  return *this;
}
JsonWriter& JsonWriter::Raw(std::string_view json) {
  Separate();
  out_ += json.empty() ? std::string_view("null") : json;
  return *this;
}

}  // namespace platform
