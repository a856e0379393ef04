// Conversion between UTF-8 and code page 1125.
#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"

using platform::Cp1125ToUnicode;
using platform::ToCp1125;
using platform::ToUtf8;

namespace {

TEST(CodePage, Utf8ToCp1125) {
  struct Case {
    const char* utf8;
    std::string cp;
  } cases[] = {
      {"Min= y(X)", "Min= y(X)"},                        // ASCII as it is
      {"АЯапряЁё", "\x80\x9F\xA0\xAF\xE0\xEF\xF0\xF1"},  // Russian letters
      {"ҐґЄєІіЇї", "\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9"},  // Ukrainian letters
      {"░█─│┌┐└┘═║╔╗╚╝╬", "\xB0\xDB\xC4\xB3\xDA\xBF\xC0\xD9\xCD\xBA\xC9\xBB\xC8\xBC\xCE"},
      {"←→↑↓►◄⌂", "\x1B\x1A\x18\x19\x10\x11\x7F"},  // display glyphs
      {"·√№¤■", "\xFA\xFB\xFC\xFD\xFE"},            // the rest of the top row
      {"a\rb", "a\rb"},                             // the line break
      {"€Ўў°", "????"},                             // no code in 1125 (Ў ° are 866 only)
      {"x\xD0", "x?"},                              // cut sequence
      {"\xC0\x80\xFF-",
       "?"
       "?"
       "?-"},                       // malformed bytes, one ? each
      {"\xE0\x80\xAF", "???"},      // overlong form
      {"\xF0\x9F\x98\x80!", "?!"},  // outside the basic plane
  };
  for (const Case& c : cases) EXPECT_EQ(ToCp1125(c.utf8), c.cp) << c.utf8;
}

TEST(CodePage, EveryByteSurvivesTheWayToUtf8AndBack) {
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(ToCp1125(ToUtf8(one)), one) << b;
  }
  EXPECT_EQ(ToUtf8("\x10 \xF2\xF7\r\x7F"), "► Ґі\r⌂");
}

TEST(CodePage, BytesShowAsTheirGlyphs) {
  EXPECT_EQ(Cp1125ToUnicode(0x41), U'A');
  EXPECT_EQ(Cp1125ToUnicode(0x10), U'►');
  EXPECT_EQ(Cp1125ToUnicode(0x1B), U'←');
  EXPECT_EQ(Cp1125ToUnicode(0x7F), U'⌂');
  EXPECT_EQ(Cp1125ToUnicode(0xB0), U'░');
  EXPECT_EQ(Cp1125ToUnicode(0xF2), U'Ґ');
  EXPECT_EQ(Cp1125ToUnicode(0xF9), U'ї');
  EXPECT_EQ(Cp1125ToUnicode(0xFF), U'\u00A0');
}

}  // namespace
