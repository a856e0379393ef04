// The program's character set: single-byte code page 1125 (code page 866 with
// the Ukrainian letters at 0xF2..0xF9). This is the one place that converts
// between it and UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// UTF-8 to code page 1125; characters without a code become '?'.
// The arrows U+2190..U+2193 map to 0x1B, 0x1A, 0x18, 0x19, U+25BA to 0x10,
// U+25C4 to 0x11, U+2302 to 0x7F.
std::string ToCp1125(std::string_view utf8);
// Code page 1125 to UTF-8 (the control codes 0x01..0x1F and 0x7F as their
// display glyphs, 0x0D as a line break).
// The line break is "\r", as in the catalogue's texts, so that ToUtf8 undoes
// ToCp1125 for every text of the program. Control characters below U+0020 go
// to the byte of the same value.
std::string ToUtf8(std::string_view cp1125);
// Unicode code point of one code page byte (as displayed).
char32_t Cp1125ToUnicode(uint8_t byte);

}  // namespace platform
