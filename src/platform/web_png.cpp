// PNG files of the screen for the browser build, where there is no libpng:
// the same 4-bit palette picture as the desktop build writes, its image data
// in stored (uncompressed) deflate blocks, so that no compressor is needed.
// Any PNG reader decodes the files to the same indices and palette.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/graphics_internal.h"

namespace platform {
namespace {

uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
  static uint32_t table[256];
  static bool ready = false;
  if (!ready) {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    ready = true;
  }
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void PutU32(std::string& out, uint32_t v) {
  out += char(v >> 24);
  out += char(v >> 16);
  out += char(v >> 8);
  out += char(v);
}

void Chunk(std::string& out, const char type[5], const std::string& data) {
  PutU32(out, uint32_t(data.size()));
  const std::string typed = std::string(type, 4) + data;
  out += typed;
  PutU32(out, Crc32(reinterpret_cast<const uint8_t*>(typed.data()), typed.size()));
}

// A zlib stream of stored blocks (at most 65535 bytes each) and its Adler-32.
std::string StoredZlib(const std::vector<uint8_t>& raw) {
  std::string z;
  z += char(0x78);
  z += char(0x01);
  size_t at = 0;
  do {
    const size_t n = std::min<size_t>(raw.size() - at, 65535);
    const bool last = at + n == raw.size();
    z += char(last ? 1 : 0);
    z += char(n & 0xFF);
    z += char(n >> 8);
    z += char(~n & 0xFF);
    z += char((~n >> 8) & 0xFF);
    z.append(reinterpret_cast<const char*>(raw.data() + at), n);
    at += n;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutU32(z, b << 16 | a);
  return z;
}

bool WriteWhole(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const bool flushed = std::fflush(f) == 0 && !std::ferror(f);
  const bool closed = std::fclose(f) == 0;
  return written && flushed && closed;
}

std::string Header(int width, int height, int depth, int colour_type) {
  std::string ihdr;
  PutU32(ihdr, uint32_t(width));
  PutU32(ihdr, uint32_t(height));
  ihdr += char(depth);
  ihdr += char(colour_type);
  ihdr += std::string(3, '\0');  // deflate, adaptive filters, no interlace
  return ihdr;
}

}  // namespace

bool SavePng(const std::string& path) {
  const int w = ScreenWidth(), h = ScreenHeight();
  const uint8_t* fb = FrameBuffer();
  if (!fb || w <= 0 || h <= 0) return false;
  // Each row: filter byte 0, then two pixels a byte, the left one high.
  const size_t row_bytes = (size_t(w) + 1) / 2;
  std::vector<uint8_t> raw((row_bytes + 1) * size_t(h), 0);
  for (int y = 0; y < h; ++y) {
    uint8_t* dst = raw.data() + size_t(y) * (row_bytes + 1) + 1;
    const uint8_t* src = fb + size_t(y) * size_t(w);
    for (int x = 0; x < w; ++x) dst[x / 2] |= (x & 1) ? (src[x] & 15) : uint8_t((src[x] & 15) << 4);
  }
  std::string palette;
  for (int i = 0; i < 16; ++i) {
    const uint32_t rgb = ColorRGB(i);
    palette += char(rgb >> 16);
    palette += char(rgb >> 8);
    palette += char(rgb);
  }
  std::string png = "\x89PNG\r\n\x1a\n";
  Chunk(png, "IHDR", Header(w, h, 4, 3));
  Chunk(png, "PLTE", palette);
  Chunk(png, "IDAT", StoredZlib(raw));
  Chunk(png, "IEND", "");
  return WriteWhole(path, png);
}

bool SavePngRgb(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb) {
  if (width <= 0 || height <= 0 || rgb.size() < size_t(width) * size_t(height)) return false;
  const size_t row_bytes = size_t(width) * 3;
  std::vector<uint8_t> raw((row_bytes + 1) * size_t(height), 0);
  for (int y = 0; y < height; ++y) {
    uint8_t* dst = raw.data() + size_t(y) * (row_bytes + 1) + 1;
    for (int x = 0; x < width; ++x) {
      const uint32_t p = rgb[size_t(y) * size_t(width) + size_t(x)];
      dst[3 * x] = uint8_t(p >> 16);
      dst[3 * x + 1] = uint8_t(p >> 8);
      dst[3 * x + 2] = uint8_t(p);
    }
  }
  std::string png = "\x89PNG\r\n\x1a\n";
  Chunk(png, "IHDR", Header(width, height, 8, 2));
  Chunk(png, "IDAT", StoredZlib(raw));
  Chunk(png, "IEND", "");
  return WriteWhole(path, png);
}

// Reading PNG files needs an inflater; the browser build reads none.
bool LoadPngRgb(const std::string&, int&, int&, std::vector<uint32_t>&) {
  return false;
}

}  // namespace platform
