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
std::string Quoted(std::string_view utf8) {
  std::string out = "\"";
  // The bytes are taken as unsigned: where char is signed, UTF-8 bytes from 0x80 up would be
  // negative and pass the control-character test below.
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
