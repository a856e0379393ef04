// Golden-picture comparison for tests: the screen as it is now (RGB through
// the current palette) against a PNG under tests/golden/.
//
//   EXPECT_TRUE(golden::MatchesGolden("primitives"));
//
// With TALX1_UPDATE_GOLDEN=1 in the environment the PNG is (re)written from
// the screen and the comparison passes. On a mismatch the screen is written to
// golden_failures/<name>.actual.png and a diff picture (differing pixels red
// over a dimmed copy of the golden one) to golden_failures/<name>.diff.png in
// the working directory, and the message tells how many pixels differ.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics.h"

#ifndef TALX1_SOURCE_DIR
#error "tests are built with TALX1_SOURCE_DIR"
#endif

namespace golden {

inline std::string GoldenPath(const std::string& name) {
  return std::string(TALX1_SOURCE_DIR) + "/tests/golden/" + name + ".png";
}

// The screen in RGB.
inline std::vector<uint32_t> ScreenRgb() {
  const int w = platform::ScreenWidth(), h = platform::ScreenHeight();
  const uint8_t* fb = platform::FrameBuffer();
  std::vector<uint32_t> rgb(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = platform::ColorRGB(fb[i]);
  return rgb;
}

inline ::testing::AssertionResult MatchesGolden(const std::string& name) {
  const std::string path = GoldenPath(name);
  const char* update = std::getenv("TALX1_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    if (!platform::SavePng(path)) return ::testing::AssertionFailure() << "cannot write " << path;
    return ::testing::AssertionSuccess() << "rewrote " << path;
  }
  int w = 0, h = 0;
  std::vector<uint32_t> want;
  if (!platform::LoadPngRgb(path, w, h, want)) {
    return ::testing::AssertionFailure()
           << "cannot read " << path << " (make it with TALX1_UPDATE_GOLDEN=1)";
  }
  const std::vector<uint32_t> got = ScreenRgb();
  const int sw = platform::ScreenWidth(), sh = platform::ScreenHeight();
  size_t differ = 0;
  int first_x = -1, first_y = -1;
  std::vector<uint32_t> diff;
  if (w == sw && h == sh) {
    diff.resize(got.size());
    for (size_t i = 0; i < got.size(); ++i) {
      if (got[i] != want[i]) {
        if (differ++ == 0) {
          first_x = static_cast<int>(i % w);
          first_y = static_cast<int>(i / w);
        }
        diff[i] = 0xFF0000;
      } else {
        diff[i] = (want[i] >> 2) & 0x3F3F3F;
      }
    }
    if (differ == 0) return ::testing::AssertionSuccess();
  }
  std::filesystem::create_directories("golden_failures");
  const std::string actual = "golden_failures/" + name + ".actual.png";
  platform::SavePng(actual);
  auto failure = ::testing::AssertionFailure();
  if (w != sw || h != sh) {
    failure << path << " is " << w << "x" << h << ", the screen " << sw << "x" << sh;
  } else {
    const std::string diff_path = "golden_failures/" + name + ".diff.png";
    platform::SavePngRgb(diff_path, w, h, diff);
    failure << differ << " pixels differ from " << path << ", the first at (" << first_x << ", "
            << first_y << "); see " << diff_path;
  }
  return failure << "; the screen is in " << actual
                 << " (TALX1_UPDATE_GOLDEN=1 rewrites the golden picture)";
}

}  // namespace golden
