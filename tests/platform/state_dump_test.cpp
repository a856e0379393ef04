// The state dump's JSON writer: commas and nesting, all digits of an 80-bit
// value, program texts converted from code page 1125 and host paths kept as
// the UTF-8 they are.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/codepage.h"
#include "platform/state_dump.h"

namespace {

TEST(JsonWriter, NestsValuesWithTheirCommas) {
  platform::JsonWriter j;
  j.BeginObject().Key("a").Int(-3).Key("list").BeginArray();
  j.BeginArray().Int(1).Int(2).EndArray().BeginObject().EndObject().Raw("").EndArray();
  j.Key("on").Bool(true).Key("flag").Flag(false).Key("nan").Real(NAN).EndObject();
  EXPECT_EQ(j.Text(), R"({"a":-3,"list":[[1,2],{},null],"on":true,"flag":0,"nan":null})");
}

TEST(JsonWriter, RealsKeepTheirExtendedDigits) {
  struct {
    long double v;
    const char* text;
  } cases[] = {
      {-5, "-5"},
      {0.1L, "0.100000000000000000001"},  // a double would print 0.1000000000000000055511
      {1 + 1.0842021724855044e-19L, "1.00000000000000000011"},  // beyond a double's precision
      {1e-600L, "1e-600"},                                      // below a double's range
  };
  for (const auto& c : cases) {
    platform::JsonWriter j;
    j.Real(c.v);
    EXPECT_EQ(j.Text(), c.text);
  }
}

TEST(JsonWriter, ProgramTextsAreConvertedHostPathsAreNot) {
  const std::string path = "/tmp/дані\t\"x\".dsk";  // UTF-8, as the host names it
  platform::JsonWriter j;
  j.BeginArray().HostString(path).String(platform::ToCp1125("Об'єкт")).EndArray();
  EXPECT_EQ(j.Text(), "[\"/tmp/дані\\t\\\"x\\\".dsk\",\"Об'єкт\"]");
}

// A host name may hold any bytes; what is not well-formed UTF-8 is written
// byte by byte as \u0080..\u00ff, and the rest stays as it stands.
TEST(JsonWriter, BytesThatAreNotUtf8AreEscaped) {
  struct {
    const char* bytes;
    const char* json;
  } cases[] = {
      {"\xff.dsk", "\"\\u00ff.dsk\""},
      {"a\x80"
       "b",
       "\"a\\u0080b\""},                                         // a lone continuation byte
      {"\xd0", "\"\\u00d0\""},                                   // cut short at the end
      {"\xd0x", "\"\\u00d0x\""},                                 // cut short inside
      {"\xc0\xaf", "\"\\u00c0\\u00af\""},                        // an overlong '/'
      {"\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},             // a surrogate
      {"\xf4\x90\x80\x80", "\"\\u00f4\\u0090\\u0080\\u0080\""},  // above U+10FFFF
      {"дані \xf0\x9d\x84\x9e", "\"дані \xf0\x9d\x84\x9e\""},    // well-formed: kept
  };
  for (const auto& c : cases) {
    platform::JsonWriter j;
    j.HostString(c.bytes);
    EXPECT_EQ(j.Text(), c.json) << c.bytes;
  }
}

}  // namespace
