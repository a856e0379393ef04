// PNG files of the screen (4-bit indices and the current palette of 16
// colours) and of RGB pixel arrays (libpng's simplified interface).
#include <png.h>

#include <cstdio>
#include <cstring>

#include "platform/graphics_internal.h"

namespace platform {

bool SavePngRgb(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb) {
  if (width <= 0 || height <= 0 ||
      rgb.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return false;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    bytes[3 * i] = static_cast<uint8_t>(rgb[i] >> 16);
    bytes[3 * i + 1] = static_cast<uint8_t>(rgb[i] >> 8);
    bytes[3 * i + 2] = static_cast<uint8_t>(rgb[i]);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  const bool ok = png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

namespace {

// libpng reports errors by a long jump out of its calls; everything that
// needs freeing is owned outside the jump's reach.
struct PngWriter {
  png_structp png = nullptr;
  png_infop info = nullptr;
  FILE* file = nullptr;
  ~PngWriter() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    if (file) std::fclose(file);
  }
};

// Writes the rows (packed 4-bit indices) to an open PNG; false on any error.
bool WriteIndexed(PngWriter& w, int width, int height, const png_color palette[16],
                  const std::vector<uint8_t>& packed, size_t row_bytes) {
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    rows[static_cast<size_t>(y)] = const_cast<png_bytep>(packed.data() + size_t(y) * row_bytes);
  }
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_init_io(w.png, w.file);
  // Fast compression: the indices of a screen compress well at any level,
  // and the replay tool writes many screenshots.
  png_set_compression_level(w.png, 1);
  png_set_filter(w.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(w.png, w.info, palette, 16);
  png_set_rows(w.png, w.info, rows.data());
  png_write_png(w.png, w.info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

}  // namespace

bool SavePng(const std::string& path) {
  const int w = ScreenWidth(), h = ScreenHeight();
  const uint8_t* fb = FrameBuffer();
  if (!fb || w <= 0 || h <= 0) return false;
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    const uint32_t rgb = ColorRGB(i);
    palette[i] = png_color{static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                           static_cast<png_byte>(rgb)};
  }
  // Two pixels a byte, the left one in the high half.
  const size_t row_bytes = (static_cast<size_t>(w) + 1) / 2;
  std::vector<uint8_t> packed(row_bytes * static_cast<size_t>(h), 0);
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = fb + size_t(y) * size_t(w);
    uint8_t* dst = packed.data() + size_t(y) * row_bytes;
    for (int x = 0; x < w; ++x) {
      const uint8_t index = src[x] & 15;
      dst[x / 2] |= (x & 1) ? index : uint8_t(index << 4);
    }
  }
  PngWriter writer;
  writer.file = std::fopen(path.c_str(), "wb");
  if (!writer.file) return false;
  // Errors go back as the result: no message of libpng's own on stderr.
  writer.png = png_create_write_struct(
      PNG_LIBPNG_VER_STRING, nullptr, [](png_structp png, png_const_charp) { png_longjmp(png, 1); },
      [](png_structp, png_const_charp) {});
  if (writer.png) writer.info = png_create_info_struct(writer.png);
  if (!writer.info) return false;
  if (!WriteIndexed(writer, w, h, palette, packed, row_bytes)) return false;
  // The data reach the file only with the flush and the close: both are checked.
  const bool flushed = std::fflush(writer.file) == 0 && !std::ferror(writer.file);
  const bool closed = std::fclose(writer.file) == 0;
  writer.file = nullptr;
  return flushed && closed;
}

bool LoadPngRgb(const std::string& path, int& width, int& height, std::vector<uint32_t>& rgb) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  // Refuse absurd sizes instead of allocating them.
  if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
    png_image_free(&image);
    return false;
  }
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  rgb.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < rgb.size(); ++i) {
    rgb[i] = uint32_t{bytes[3 * i]} << 16 | uint32_t{bytes[3 * i + 1]} << 8 | bytes[3 * i + 2];
  }
  png_image_free(&image);
  return true;
}

}  // namespace platform
