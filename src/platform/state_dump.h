// The program state as JSON, for the headless driver. Each module that has
// state worth showing registers one section: a name and a function that
// returns the section's JSON value.
#pragma once

#include <string>
#include <string_view>

namespace platform {

using StateSectionFn = std::string (*)();
// Registers (or replaces) the section of that name.
void RegisterStateSection(const char* name, StateSectionFn fn);
// {"mode": ..., "palette": [...], <sections in order of registration>}
std::string DumpState();
// Quotes and escapes a code page 1125 text as a JSON string in UTF-8.
std::string JsonString(std::string_view cp1125);
// Quotes and escapes a text that is UTF-8 already (a host path) as it stands.
std::string JsonUtf8String(std::string_view utf8);

// The one writer of the dump's JSON: values go into the open object or array
// with their commas; a key goes before each value of an object.
//   JsonWriter j; j.BeginObject().Key("MinX").Real(-5).EndObject(); j.Text()
class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  JsonWriter& Key(std::string_view name);  // ASCII
  JsonWriter& Int(long long v);
  JsonWriter& Bool(bool v);         // true / false
  JsonWriter& Flag(bool v);         // 1 / 0
  JsonWriter& Real(long double v);  // all 21 digits of the 80-bit value; null if not finite
  JsonWriter& String(std::string_view cp1125);    // a text of the program
  JsonWriter& HostString(std::string_view utf8);  // a host path or other UTF-8 text
  JsonWriter& Raw(std::string_view json);         // a value written elsewhere ("" is null)
  const std::string& Text() const { return out_; }

 private:
  void Separate();
  std::string out_;
  bool first_ = true;  // no value yet in the open object or array
  bool after_key_ = false;
};

}  // namespace platform
