// Modes, palette, two-colour drawing, the backend hooks and PNG files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "graphics_test_util.h"
#include "platform/backend.h"
#include "platform/graphics.h"

using namespace platform;
using gfxtest::Mask;
using gfxtest::Px;
using Rows = std::vector<std::string>;

namespace {

// Each row holds a driver, its mode and the largest x, y and colour expected; drawing starts in
// the highest colour. CloseGraph ends each pass, so after the refused pairs further down
// GraphActive can only be true if one of them started a mode.
TEST(GraphicsModes, EachDriverStartsItsModeAndUnknownPairsFail) {
  struct Case {
    int16_t driver, mode;
    int max_x, max_y, max_color;
  } cases[] = {
      {kDriverCGA, 4, 639, 199, 1},
      {kDriverEGA, 1, 639, 349, 15},
      {kDriverVGA, 2, 639, 479, 15},
      {kDriverHerc, 0, 719, 347, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver);
    ASSERT_TRUE(InitGraph(c.driver, c.mode));
    EXPECT_TRUE(GraphActive());
    EXPECT_EQ(CurrentDriver(), c.driver);
    EXPECT_EQ(CurrentMode(), c.mode);
    EXPECT_EQ(GetMaxX(), c.max_x);
    EXPECT_EQ(GetMaxY(), c.max_y);
    EXPECT_EQ(GetMaxColor(), c.max_color);
    EXPECT_EQ(ScreenWidth(), c.max_x + 1);
    EXPECT_EQ(GetColor(), c.max_color);
    EXPECT_EQ(GetViewPort().right, c.max_x);
    CloseGraph();
    EXPECT_FALSE(GraphActive());
  }
  // Mode 0 starts kDriverHerc but neither of these two drivers, so driver and mode are judged as a
  // pair.
  EXPECT_FALSE(InitGraph(kDriverVGA, 0));
  EXPECT_FALSE(InitGraph(kDriverCGA, 0));
  EXPECT_FALSE(InitGraph(5, 0));
  EXPECT_FALSE(GraphActive());
  int16_t driver = 0, mode = 0;
  DetectGraph(driver, mode);
  EXPECT_EQ(driver, kDriverVGA);
  EXPECT_EQ(mode, 2);
}

TEST(GraphicsModes, DrawingWithoutAModeDoesNothing) {
  // Closing first keeps the test independent of a mode left open by a test that ran earlier in the
  // same process.
  CloseGraph();
  SetColor(3);
  Line(0, 0, 100, 100);
  Bar(0, 0, 10, 10);
  Circle(5, 5, 5);
  FloodFill(1, 1, 2);
  OutTextXY(0, 0, "text");
  PutPixel(1, 1, 1);
  EXPECT_EQ(GetPixel(1, 1), 0);
  Image img;
  GetImage(0, 0, 3, 3, img);
  PutImage(0, 0, img, kCopyImage);
  EXPECT_EQ(FrameBuffer(), nullptr);
  EXPECT_FALSE(SavePng("/nonexistent-dir/x.png"));
}

TEST(GraphicsModes, InitGraphResetsScreenPaletteAndSettings) {
  ASSERT_TRUE(InitGraph(kDriverVGA, 2));
  SetPalette(3, 0);
  SetViewPort(10, 10, 20, 20, false);
  SetColor(4);
  SetFillStyle(kHatchFill, 2);
  SetTextStyle(kSmallFont, kVertDir, 5);
  Bar(0, 0, 5, 5);
  const uint64_t generation = FrameGeneration();
  // There is no CloseGraph before this second start, so InitGraph itself has to undo the settings
  // made above.
  ASSERT_TRUE(InitGraph(kDriverEGA, 1));
  EXPECT_GT(FrameGeneration(), generation);
  EXPECT_EQ(GetPaletteRegister(3), 3);
  EXPECT_EQ(GetViewPort().left, 0);
  EXPECT_TRUE(GetViewPort().clip);
  EXPECT_EQ(GetColor(), 15);
  EXPECT_EQ(GetFillSettings().pattern, kSolidFill);
  EXPECT_EQ(GetTextSettings().font, kDefaultFont);
  // The bar ran from (0, 0) to (5, 5) in a viewport at (10, 10), so it covered 10 to 15 on the
  // screen, and this pixel lay within it.
  EXPECT_EQ(Px(12, 12), 0);
  CloseGraph();
}

TEST(GraphicsModes, PaletteRegistersMapToRgbTheEgaWay) {
  ASSERT_TRUE(InitGraph(kDriverVGA, 2));
  // Default registers: the sixteen standard colours.
  const uint32_t standard[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  // In a six-bit register the low three bits give blue, green and red 0xAA each, and the high
  // three add 0x55 in the same order. Register 6 holds 20, binary 010100: red 0xAA and green 0x55,
  // which is 0xAA5500.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(ColorRGB(i), standard[i]) << i;
  EXPECT_EQ(GetPaletteRegister(6), 20);
  EXPECT_EQ(GetPaletteRegister(8), 56);
  // The program's settings; only the low six bits count.
  struct Case {
    int index, value;
    uint32_t rgb;
  } cases[] = {
      {12, 7, 0xAAAAAA},    // light grey
      {4, 100, 0xFF0000},   // bright red
      {13, 55, 0xFFFFAA},   // pale yellow
      {9, 72, 0x000055},    // dark blue
      {6, 127, 0xFFFFFF},   // white
      {14, 127, 0xFFFFFF},  // white
      {1, 0, 0x000000},     // black
  };
  for (const Case& c : cases) {
    // The mask comes before the colour: 100 & 63 is 36, binary 100100, which sets both red bits,
    // and 0xAA + 0x55 is 0xFF.
    SetPalette(c.index, c.value);
    EXPECT_EQ(GetPaletteRegister(c.index), c.value & 63);
    EXPECT_EQ(ColorRGB(c.index), c.rgb) << c.index;
  }
  // An index cut to four bits would turn 16 into register 0 and make it 0x0000AA, which the check
  // on colour 0 would show.
  SetPalette(16, 1);  // no such register: nothing changes
  SetPalette(-1, 1);
  EXPECT_EQ(ColorRGB(0), 0x000000u);
  CloseGraph();
}

TEST(GraphicsModes, TwoColourModesDrawEveryColourAsOne) {
  ASSERT_TRUE(InitGraph(kDriverHerc, 0));
  SetColor(14);
  EXPECT_EQ(GetColor(), 1);
  Line(0, 0, 3, 0);
  PutPixel(0, 1, 9);
  PutPixel(1, 1, 0);
  SetFillStyle(kSolidFill, 7);
  Bar(2, 1, 3, 1);
  OutTextXY(8, 0, "\xDB");
  // The second row is the pixel of colour 9 stored as 1, the pixel of colour 0 left clear, and two
  // pixels of the bar whose fill colour was 7.
  EXPECT_EQ(Mask(0, 0, 3, 1), (Rows{"####", "#.##"}));
  EXPECT_EQ(Px(0, 1), 1);
  EXPECT_EQ(Px(8, 0), 1);
  EXPECT_EQ(ColorRGB(0), 0x000000u);
  EXPECT_EQ(ColorRGB(1), 0xFFFFFFu);
  SetPalette(1, 4);  // the palette does not change the two colours
  EXPECT_EQ(ColorRGB(1), 0xFFFFFFu);
  // NOT masks to the one colour bit.
  Image img;
  GetImage(0, 0, 1, 1, img);
  // The copied pixels (0, 0) and (1, 1) are 1 and 0. Inverting them as whole bytes would give 254
  // and 255; cut to one bit they are 0 and 1.
  PutImage(10, 10, img, kNotImage);
  EXPECT_EQ(Px(10, 10), 0);
  EXPECT_EQ(Px(11, 11), 1);
  CloseGraph();
}

// Counts the calls that InitGraph and CloseGraph make. With fail_open set, Open still counts the
// call but reports failure; the other hooks do nothing.
struct CountingBackend final : Backend {
  int opened = 0, closed = 0;
  bool fail_open = false;
  bool Open() override {
    ++opened;
    return !fail_open;
  }
  void Close() override { ++closed; }
  void Pump(bool) override {}
  void Delay(int) override {}
  uint32_t TicksMs() override { return 0; }
};

TEST(GraphicsModes, InitGraphOpensAndCloseGraphClosesTheBackend) {
  CountingBackend backend;
  SetBackend(&backend);
  ASSERT_TRUE(InitGraph(kDriverVGA, 2));
  EXPECT_EQ(backend.opened, 1);
  CloseGraph();
  // No mode is active by now, so this call must not reach the backend and the count stays at 1.
  CloseGraph();  // once only
  EXPECT_EQ(backend.closed, 1);
  backend.fail_open = true;
  EXPECT_FALSE(InitGraph(kDriverVGA, 2));
  EXPECT_FALSE(GraphActive());
  // The backend is a local object, so its pointer is taken back before the object goes out of
  // scope.
  SetBackend(nullptr);
}

TEST(GraphicsModes, PngFilesHoldTheScreenInThePalette) {
  ASSERT_TRUE(InitGraph(kDriverCGA, 4));
  // A two-colour mode has been started and ended, so the sixteen colours in the file must come
  // from the EGA mode that follows.
  CloseGraph();
  ASSERT_TRUE(InitGraph(kDriverEGA, 1));
  SetPalette(2, 36);  // bright red
  SetFillStyle(kSolidFill, 2);
  Bar(1, 0, 2, 0);
  PutPixel(639, 349, 15);
  // Two 4-bit pixels share a byte, so columns 100 to 115 put colours in both the high and the low
  // half.
  for (int c = 0; c < 16; ++c) PutPixel(100 + c, 7, c);  // every colour, odd and even columns
  const std::string path =
      (std::filesystem::temp_directory_path() / "talx1_graphics_test.png").string();
  ASSERT_TRUE(SavePng(path));
  int w = 0, h = 0;
  std::vector<uint32_t> rgb;
  ASSERT_TRUE(LoadPngRgb(path, w, h, rgb));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 350);
  EXPECT_EQ(rgb[0], 0x000000u);
  EXPECT_EQ(rgb[1], 0xFF0000u);
  EXPECT_EQ(rgb[2], 0xFF0000u);
  EXPECT_EQ(rgb[640 * 350 - 1], 0xFFFFFFu);
  for (int c = 0; c < 16; ++c) EXPECT_EQ(rgb[7 * 640 + 100 + c], ColorRGB(c)) << c;
  {
    // 4-bit indices into a palette (IHDR bit depth and colour type), a PLTE of 16.
    std::ifstream in(path, std::ios::binary);
    // The PNG signature takes 8 bytes, the chunk length and type 8 more, and width and height
    // another 8, so bit depth is byte 24 and colour type byte 25.
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes[24], 4);
    EXPECT_EQ(bytes[25], 3);
    // The four bytes before a chunk's type are its length, high byte first. Sixteen entries of
    // three bytes make 48, which fits in the last of them.
    const size_t plte = bytes.find("PLTE");
    ASSERT_NE(plte, std::string::npos);
    EXPECT_EQ(uint8_t(bytes[plte - 1]), 48u);
  }
  // A full device (made here, as root only: never the machine's own).
  const std::string full = path + ".full";
  // Device 1, 7 is the Linux full device, where opening works and writing fails, so SavePng has to
  // notice the write error. Without root rights, or where mknod fails, the check is skipped.
  if (geteuid() == 0 && mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) {
    EXPECT_FALSE(SavePng(full)) << "a full device is a failure";
    std::remove(full.c_str());
  }
  // Files that are no PNG, or missing, are refused.
  {
    std::ofstream junk(path, std::ios::binary);
    // The eight signature bytes are correct, so the refusal has to come from what follows them.
    junk << "\x89PNG\r\n\x1a\n but not really";
  }
  EXPECT_FALSE(LoadPngRgb(path, w, h, rgb));
  std::remove(path.c_str());
  EXPECT_FALSE(LoadPngRgb(path, w, h, rgb));
  // A 2 x 2 picture needs four values and gets three.
  EXPECT_FALSE(SavePngRgb(path, 2, 2, std::vector<uint32_t>(3)));
  CloseGraph();
}

}  // namespace
