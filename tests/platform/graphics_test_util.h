// Helpers of the graphics tests: a fixture that starts a mode, and pixel maps
// as rows of text ('.' for colour 0, the hex digit of the colour otherwise).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics.h"

namespace gfxtest {

// Screen pixels of the rectangle (absolute, inclusive) as rows of text.
inline std::vector<std::string> Art(int left, int top, int right, int bottom) {
  std::vector<std::string> rows;
  const uint8_t* fb = platform::FrameBuffer();
  const int w = platform::ScreenWidth();
  for (int y = top; y <= bottom; ++y) {
    std::string row;
    for (int x = left; x <= right; ++x) {
      const int c = fb[y * w + x];
      row += c == 0 ? '.' : "0123456789ABCDEF"[c & 15];
    }
    rows.push_back(row);
  }
  return rows;
}

// The same map with every non-zero pixel shown as '#'.
inline std::vector<std::string> Mask(int left, int top, int right, int bottom) {
  std::vector<std::string> rows = Art(left, top, right, bottom);
  for (std::string& r : rows) {
    for (char& c : r) c = c == '.' ? '.' : '#';
  }
  return rows;
}

inline int CountSet(int left, int top, int right, int bottom) {
  int n = 0;
  for (const std::string& r : Art(left, top, right, bottom)) {
    for (char c : r) n += c != '.';
  }
  return n;
}

inline uint8_t Px(int x, int y) {
  return platform::FrameBuffer()[y * platform::ScreenWidth() + x];
}

inline std::vector<uint8_t> Snapshot() {
  const uint8_t* fb = platform::FrameBuffer();
  return std::vector<uint8_t>(fb, fb + platform::ScreenWidth() * platform::ScreenHeight());
}

// Starts VGA (or the given mode) for each test.
class Screen : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::InitGraph(platform::kDriverVGA, 2)); }
  void TearDown() override { platform::CloseGraph(); }
};

}  // namespace gfxtest
