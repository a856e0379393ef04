// Any bytes as the title picture: decoding puts lines only inside its
// window, in order and each at most once, no wider than the window, in
// colours 0..15, and ends; the check the title screen makes before drawing
// (a window of nothing) refuses exactly what the drawing refuses.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "shell/pcx.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "pcx: %s\n", what);
  std::abort();
}

constexpr int kWidth = 320, kHeight = 132;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  int last = -1;
  const bool decoded = shell::DecodePcxRows(bytes, kWidth, kHeight,
                                            [&last](int y, std::span<const uint8_t> colours) {
                                              if (y < 0 || y >= kHeight)
                                                Fail("a line outside the window");
                                              if (y <= last)
                                                Fail("a line put twice or out of order");
                                              last = y;
                                              if (colours.size() > static_cast<size_t>(kWidth))
                                                Fail("a line wider than the window");
                                              // Eight colours at a time: none may have a bit above
                                              // the lowest four.
                                              uint64_t high = 0;
                                              size_t x = 0;
                                              for (; x + 8 <= colours.size(); x += 8) {
                                                uint64_t eight;
                                                std::memcpy(&eight, colours.data() + x, 8);
                                                high |= eight;
                                              }
                                              for (; x < colours.size(); ++x) high |= colours[x];
                                              if (high & 0xF0F0F0F0F0F0F0F0u)
                                                Fail("a colour outside 0..15");
                                            });
  if (!decoded && last >= 0) Fail("a refused picture put pixels");
  int pixels = 0;
  if (shell::DecodePcx(bytes, 0, 0, [&pixels](int, int, int) { ++pixels; }) != decoded)
    Fail("the check before drawing and the drawing disagree");
  if (pixels != 0) Fail("a window of nothing got pixels");
  return 0;
}
