// PNG files of the screen (through the current palette) and of RGB pixel
// arrays, with libpng's simplified interface.
#include <png.h>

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

bool SavePng(const std::string& path) {
  const int w = ScreenWidth(), h = ScreenHeight();
  const uint8_t* fb = FrameBuffer();
  if (!fb) return false;
  uint32_t lut[256];
  for (int i = 0; i < 256; ++i) lut[i] = ColorRGB(i);
  std::vector<uint32_t> rgb(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = lut[fb[i]];
  return SavePngRgb(path, w, h, rgb);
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
