// The title picture's file format: PCX with four planes of one bit (16
// colours, the colour of a pixel being its four plane bits, plane 0 lowest),
// run-length encoded. Pure: bytes in, pixels out.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace shell {

inline constexpr int kPcxHeaderSize = 128;

// Decodes a picture into a window of max_width x max_height pixels, calling
// put(x, y, colour) for each pixel inside it. The header must have byte 0 =
// 10, at most 2 bits per pixel and 4 planes; false otherwise (nothing is put).
// Lines and columns outside the window are skipped; decoding stops at the end
// of the data whatever the header says.
bool DecodePcx(std::span<const uint8_t> bytes, int max_width, int max_height,
               const std::function<void(int x, int y, int colour)>& put);
// The same a line at a time: put_row(y, colours) with the colours of the
// line's pixels inside the window, from x = 0.
bool DecodePcxRows(std::span<const uint8_t> bytes, int max_width, int max_height,
                   const std::function<void(int y, std::span<const uint8_t> colours)>& put_row);

// Encodes width x height pixels (colours 0..15, row-major) as such a file.
std::vector<uint8_t> EncodePcx(int width, int height, std::span<const uint8_t> pixels);

}  // namespace shell
