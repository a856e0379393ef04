// Any bytes as the title picture: decoding puts only pixels inside its
// window, in colours 0..15, each at most once, and ends.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "shell/pcx.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "pcx: %s\n", what);
  std::abort();
}

constexpr int kWidth = 320, kHeight = 132;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> seen(kWidth * kHeight, 0);
  const bool decoded =
      shell::DecodePcx(std::span(data, size), kWidth, kHeight, [&](int x, int y, int colour) {
        if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) Fail("a pixel outside the window");
        if (colour < 0 || colour > 15) Fail("a colour outside 0..15");
        uint8_t& s = seen[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
        if (s) Fail("a pixel put twice");
        s = 1;
      });
  if (!decoded)
    for (uint8_t s : seen)
      if (s) Fail("a refused picture put pixels");
  return 0;
}
