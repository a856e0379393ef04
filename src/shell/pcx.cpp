/*
 * Converts pictures between run-length packed four-plane bytes and single pixels, in both
 * directions. The decoder unpacks one scan line at a time into a plane buffer, gathers a pixel's
 * colour from the same bit of the four planes and hands it to the caller's function. The encoder
 * fills a line buffer of the same layout and packs it.
 */
#include "shell/pcx.h"

#include <algorithm>

namespace shell {
namespace {

int Word(std::span<const uint8_t> b, size_t at) {
  return b[at] | (b[at + 1] << 8);
}
int SignedWord(std::span<const uint8_t> b, size_t at) {
  return static_cast<int16_t>(Word(b, at));
}
void PutWord(std::vector<uint8_t>& b, size_t at, int v) {
  b[at] = static_cast<uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

}  // namespace

bool DecodePcx(std::span<const uint8_t> bytes, int max_width, int max_height,
               const std::function<void(int, int, int)>& put) {
  if (bytes.size() < static_cast<size_t>(kPcxHeaderSize)) return false;
  if (bytes[0] != 10 || bytes[3] > 2 || bytes[65] != 4) return false;
  // Top and bottom rows are both inclusive, hence the + 1: rows 0 to 131 are 132 lines.
  const int lines = SignedWord(bytes, 10) - SignedWord(bytes, 6) + 1;
  const int per_plane = Word(bytes, 66);
  if (lines <= 0 || per_plane <= 0) return true;  // a picture of nothing
  // A window of 0 x 0 leaves no line to show, so such a call checks the header only.
  const int shown_lines = std::min(lines, max_height);
  const int shown_bytes = std::min(per_plane, (max_width + 7) / 8);

  size_t at = kPcxHeaderSize;
  std::vector<uint8_t> planes(static_cast<size_t>(4 * per_plane));
  for (int y = 0; y < shown_lines; ++y) {
    // One scan line: its four planes in turn, runs may cross from one into the next.
    size_t filled = 0;
    while (filled < planes.size() && at < bytes.size()) {
      uint8_t b = bytes[at++];
      size_t count = 1;
      // Above 192 the byte is a count: 195 followed by 7 gives three bytes of 7.
      if (b > 192) {
        count = static_cast<size_t>(b - 192);
        if (at >= bytes.size()) break;
        b = bytes[at++];
      }
      for (; count > 0 && filled < planes.size(); --count) planes[filled++] = b;
    }
    if (filled == 0) break;  // no data left for this line
    if (filled < planes.size()) {
      // The buffer still holds the previous line, which would otherwise show through.
      std::fill(planes.begin() + static_cast<long>(filled), planes.end(), 0);
    }
    for (int i = 0; i < shown_bytes; ++i)
      for (int bit = 0; bit < 8; ++bit) {
        const int x = 8 * i + bit;
        if (x >= max_width) break;
        int colour = 0;
        for (int p = 0; p < 4; ++p)
          if (planes[static_cast<size_t>(p * per_plane + i)] & (0x80 >> bit)) colour |= 1 << p;
        put(x, y, colour);
      }
    if (filled < planes.size()) break;  // the data ended inside this line
  }
  return true;
}

std::vector<uint8_t> EncodePcx(int width, int height, std::span<const uint8_t> pixels) {
  // 17 pixels take 4 bytes per plane, 320 take 40.
  const int per_plane = ((width + 15) / 16) * 2;  // even, as the format asks
  std::vector<uint8_t> out(kPcxHeaderSize, 0);
  out[0] = 10;  // maker
  out[1] = 5;   // version
  out[2] = 1;   // run-length encoding
  out[3] = 1;   // bits per pixel and plane
  PutWord(out, 8, width - 1);
  PutWord(out, 10, height - 1);
  PutWord(out, 12, 75);
  PutWord(out, 14, 75);
  out[65] = 4;
  PutWord(out, 66, per_plane);
  PutWord(out, 68, 1);
  std::vector<uint8_t> line(static_cast<size_t>(4 * per_plane));
  for (int y = 0; y < height; ++y) {
    std::fill(line.begin(), line.end(), 0);
    for (int x = 0; x < width; ++x) {
      const uint8_t c = pixels[static_cast<size_t>(y * width + x)];
      for (int p = 0; p < 4; ++p)
        if (c & (1 << p)) line[static_cast<size_t>(p * per_plane + x / 8)] |= 0x80 >> (x % 8);
    }
    for (size_t i = 0; i < line.size();) {
      // A count is stored as 192 + run in one byte, so 63 is the longest run. A lone 200 is
      // written as 193, 200, since bare it would read back as a count of 8.
      size_t run = 1;
      while (i + run < line.size() && line[i + run] == line[i] && run < 63) ++run;
      if (run > 1 || line[i] >= 192) out.push_back(static_cast<uint8_t>(192 + run));
      out.push_back(line[i]);
      i += run;
    }
  }
  return out;
}

}  // namespace shell
