#include "shell/pcx.h"

#include <algorithm>
#include <utility>

namespace shell {
namespace {

int Word(std::span<const uint8_t> b, size_t at) {
  return b[at] | (b[at + 1] << 8);
}
int SignedWord(std::span<const uint8_t> b, size_t at) {
  return static_cast<int16_t>(Word(b, at));
}
// The colours of the eight pixels of one byte of each plane: pixel k's is
// bit 7 - k of each, plane 0 lowest. (Spelt out for every k: the decoding
// does this for every byte of the picture.)
template <unsigned... K>
void SpreadColours(unsigned p0, unsigned p1, unsigned p2, unsigned p3, uint8_t* out,
                   std::integer_sequence<unsigned, K...>) {
  ((out[K] = static_cast<uint8_t>(((p0 >> (7 - K)) & 1) | (((p1 >> (7 - K)) & 1) << 1) |
                                  (((p2 >> (7 - K)) & 1) << 2) | (((p3 >> (7 - K)) & 1) << 3))),
   ...);
}

void PutWord(std::vector<uint8_t>& b, size_t at, int v) {
  b[at] = static_cast<uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

}  // namespace

bool DecodePcxRows(std::span<const uint8_t> bytes, int max_width, int max_height,
                   const std::function<void(int y, std::span<const uint8_t> colours)>& put_row) {
  if (bytes.size() < static_cast<size_t>(kPcxHeaderSize)) return false;
  if (bytes[0] != 10 || bytes[3] > 2 || bytes[65] != 4) return false;
  const int lines = SignedWord(bytes, 10) - SignedWord(bytes, 6) + 1;
  const int per_plane = Word(bytes, 66);
  if (lines <= 0 || per_plane <= 0) return true;  // a picture of nothing
  const int shown_lines = std::min(lines, max_height);
  const int shown_bytes = std::clamp((max_width + 7) / 8, 0, per_plane);
  const size_t width = static_cast<size_t>(std::clamp(max_width, 0, 8 * shown_bytes));

  size_t at = kPcxHeaderSize;
  std::vector<uint8_t> planes(static_cast<size_t>(4 * per_plane));
  std::vector<uint8_t> row(8 * static_cast<size_t>(shown_bytes));
  for (int y = 0; y < shown_lines; ++y) {
    // One scan line: its four planes in turn, runs may cross from one into the next.
    size_t filled = 0;
    while (filled < planes.size() && at < bytes.size()) {
      uint8_t b = bytes[at++];
      size_t count = 1;
      if (b > 192) {
        count = static_cast<size_t>(b - 192);
        if (at >= bytes.size()) break;
        b = bytes[at++];
      }
      count = std::min(count, planes.size() - filled);
      std::fill_n(planes.begin() + static_cast<long>(filled), count, b);
      filled += count;
    }
    if (filled == 0) break;  // no data left for this line
    if (filled < planes.size()) {
      std::fill(planes.begin() + static_cast<long>(filled), planes.end(), 0);
    }
    const uint8_t* p = planes.data();
    const size_t stride = static_cast<size_t>(per_plane);
    for (size_t i = 0; i < static_cast<size_t>(shown_bytes); ++i)
      SpreadColours(p[i], p[stride + i], p[2 * stride + i], p[3 * stride + i], &row[8 * i],
                    std::make_integer_sequence<unsigned, 8>{});
    if (width > 0) put_row(y, std::span<const uint8_t>(row.data(), width));
    if (filled < planes.size()) break;  // the data ended inside this line
  }
  return true;
}

bool DecodePcx(std::span<const uint8_t> bytes, int max_width, int max_height,
               const std::function<void(int, int, int)>& put) {
  return DecodePcxRows(bytes, max_width, max_height, [&put](int y, std::span<const uint8_t> row) {
    for (size_t x = 0; x < row.size(); ++x) put(static_cast<int>(x), y, row[x]);
  });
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
