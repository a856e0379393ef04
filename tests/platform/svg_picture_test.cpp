// The SVG picture of a recorded screen rectangle: every primitive rendered
// by rsvg-convert without anti-aliasing gives the screen's pixels (arcs
// within a few pixels of each curve), and the record forgets what the screen
// forgets: a clear of the whole area, exclusive-or drawn twice, a rectangle
// put back over a dialog.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../svg_util.h"
#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "platform/svg_picture.h"

namespace {

using namespace platform;

// The graph window's picture on the VGA screen.
constexpr int kLeft = 49, kTop = 41, kRight = 410, kBottom = 465;

class SvgPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitGraph(kDriverVGA, 2));
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = (std::filesystem::temp_directory_path() /
            ("talx1_svg_" + std::string(info->name()) + "_" + std::to_string(getpid())))
               .string();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    SetFillStyle(kSolidFill, 7);
    Bar(0, 0, GetMaxX(), GetMaxY());
    RecordArea(kLeft, kTop, kRight, kBottom);
    SetViewPort(kLeft, kTop, kRight, kBottom, true);
    SetFillStyle(kSolidFill, 1);
    Bar(0, 0, kRight - kLeft, kBottom - kTop);
  }
  void TearDown() override {
    CloseGraph();
    if (!HasFailure() && !std::getenv("TALX1_KEEP_SVG")) std::filesystem::remove_all(dir_);
  }
  // The pixels of the rendering that differ from the screen's.
  size_t Differ(const std::string& name, SvgStats* stats = nullptr) {
    SvgStats own;
    const std::string svg = RecordedSvg(stats ? stats : &own);
    const svgtest::Comparison c =
        svgtest::CompareWithScreen(svg, dir_, name, kLeft, kTop, kRight, kBottom);
    EXPECT_TRUE(c.rendered) << "rsvg-convert did not render " << dir_ << "/" << name << ".svg";
    EXPECT_EQ((stats ? stats : &own)->repaired_pixels, 0u) << "the record differs from the screen";
    return c.differ;
  }
  std::string dir_;
};

TEST_F(SvgPicture, LinesOfEverySlopeStyleAndThicknessArePixelExact) {
  SetViewPort(kLeft, kTop, kRight, kBottom, true);
  // A fan of every direction, lengths that give exact halves (2:1, 4:2, 6:3) and long lines.
  int colour = 2;
  for (int dx = -24; dx <= 24; dx += 3) {
    for (int dy = -24; dy <= 24; dy += 4) {
      SetColor(colour = colour % 14 + 2);
      Line(90, 90, 90 + dx * 3, 90 + dy * 3);
    }
  }
  SetColor(14);
  for (int k = 1; k <= 12; ++k) Line(200, 10 + 4 * k, 200 + 6 * k, 10 + 7 * k);
  Line(0, 200, 361, 380);  // 2:1 over the whole width
  Line(-50000, 30, 50000, 31);
  Line(180, -30000, 181, 30000);
  // Styles, thickness, rectangles; a line that leaves the viewport.
  const LineStyle styles[] = {kSolidLn, kDottedLn, kCenterLn, kDashedLn, kUserBitLn};
  for (int s = 0; s < 5; ++s) {
    for (int thick : {kNormWidth, kThickWidth}) {
      SetLineStyle(styles[s], 0xA5C3, thick);
      SetColor(9 + s);
      const int y = 240 + 20 * s + (thick == kThickWidth ? 8 : 0);
      Line(10, y, 170, y + 13);
      Line(190 + 10 * s + thick, 240, 200 + 10 * s + thick, 400);
      Rectangle(250 + 3 * s, 250 + 3 * s, 350 - 3 * s, 330 - 3 * s);
    }
  }
  SetLineStyle(kSolidLn, 0xFFFF, kNormWidth);
  SetViewPort(kLeft + 20, kTop + 300, kLeft + 120, kTop + 380, true);
  SetColor(15);
  Line(-40, -10, 140, 95);
  MoveTo(5, 5);
  LineTo(90, 70);
  LineRel(-80, 5);
  // Strokes with dots, as the curve plotter draws them.
  SetViewPort(kLeft, kTop, kRight, kBottom, true);
  Stroke strokes[] = {{300, 10, 340, 30, false},
                      {340, 30, 345, 60, false},
                      {0, 0, 350, 70, true},
                      {345, 60, 300, 90, false}};
  SetColor(11);
  DrawStrokes(strokes, 13);
  // Drawn from the full screen, reaching into the area from outside.
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  SetColor(4);
  Line(0, 0, 300, 460);
  EXPECT_EQ(Differ("lines"), 0u);
}

TEST_F(SvgPicture, BarsPatternsPixelsFloodsAndTextsArePixelExact) {
  SetViewPort(kLeft, kTop, kRight, kBottom, true);
  for (int p = kEmptyFill; p < kUserFill; ++p) {
    SetFillStyle(p, 3 + p);
    Bar(5 + 28 * (p % 12), 5, 30 + 28 * (p % 12), 40);
  }
  const uint8_t user[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
  SetFillPattern(user, 12);
  Bar(300, 45, 350, 90);
  for (int i = 0; i < 60; ++i) PutPixel(10 + i, 60 + (i * i) % 17, 14);
  for (int i = 0; i < 40; ++i) PutPixel(10 + i, 90, i % 2 ? 15 : 10);
  // A closed shape filled by flood, solid and patterned.
  SetColor(15);
  Rectangle(20, 100, 120, 160);
  Line(20, 100, 120, 160);
  SetFillStyle(kSolidFill, 13);
  FloodFill(30, 140, 15);
  SetFillStyle(kXHatchFill, 10);
  FloodFill(110, 110, 15);
  // Texts: bitmap at sizes 1 and 2, vertical, justified; the stroked font; clipped.
  SetColor(15);
  SetTextStyle(kDefaultFont, kHorizDir, 1);
  OutTextXY(10, 180, "MinX=-5.12  \x18MaxY=3");
  SetTextStyle(kDefaultFont, kHorizDir, 2);
  SetColor(14);
  OutTextXY(10, 195, "Ab\xa0\xe2");
  SetTextStyle(kDefaultFont, kVertDir, 1);
  OutTextXY(340, 300, "Vertical");
  SetTextJustify(kCenterText, kCenterText);
  SetTextStyle(kDefaultFont, kHorizDir, 1);
  OutTextXY(180, 230, "centred");
  SetTextJustify(kLeftText, kTopText);
  SetTextStyle(kSmallFont, kHorizDir, 4);
  SetColor(0);
  OutTextXY(10, 250, "0.1 2.5E+03 -7");
  SetTextStyle(kSmallFont, kHorizDir, 5);
  OutTextXY(10, 265, "Small 5");
  SetTextStyle(kSmallFont, kVertDir, 4);
  OutTextXY(300, 250, "up 12");
  SetTextStyle(kDefaultFont, kHorizDir, 1);
  SetColor(15);
  OutTextXY(355, 300, "cut");  // half outside: left out whole
  SetTextStyle(kSmallFont, kHorizDir, 4);
  OutTextXY(345, 320, "cut");  // clipped pixel by pixel
  EXPECT_EQ(Differ("fills"), 0u);
}

TEST_F(SvgPicture, ExclusiveOrIsWhatItLeftAndCancelsWhenDrawnTwice) {
  SetViewPort(kLeft, kTop, kRight, kBottom, true);
  SetColor(11);
  Line(0, 100, 361, 200);
  SetFillStyle(kSolidFill, 5);
  Bar(50, 50, 150, 250);
  const size_t before = RecordedOps();
  SetWriteMode(kXorPut);
  SetColor(14);
  // Hatch strokes over the curve and the bar: they stay, in what they left.
  for (int c = 20; c < 340; c += 4) Line(c, 150, c, 300);
  const size_t hatched = RecordedOps();
  EXPECT_EQ(hatched, before + 80);
  // A cursor and a rubber band drawn and erased many times leave nothing.
  for (int k = 0; k < 50; ++k) {
    for (int pass = 0; pass < 2; ++pass) {
      SetColor(15);
      Line(100 + k, 100, 100 + k, 104);
      Line(100 + k, 100, 103 + k, 103);
      Rectangle(5, 5, 100 + 2 * k, 60 + k);
      SetTextStyle(kSmallFont, kHorizDir, 4);
      OutTextXY(200, 20 + k, "x=1.5");
    }
  }
  EXPECT_EQ(RecordedOps(), hatched);
  // Once more, and the band stays: what it left is the bar's and the background's xor.
  Rectangle(5, 5, 300, 400);
  SetWriteMode(kCopyPut);
  EXPECT_EQ(Differ("xor"), 0u);
}

TEST_F(SvgPicture, ArcsAreCurvesWithinAFewPixelsOfTheScreens) {
  SetViewPort(kLeft, kTop, kRight, kBottom, true);
  int drawn = 0;
  auto count = [&] {
    int n = 0;
    for (int y = kTop; y <= kBottom; ++y)
      for (int x = kLeft; x <= kRight; ++x) n += GetPixel(x - kLeft, y - kTop) != 1;
    return n;
  };
  SetColor(15);
  Circle(90, 90, 60);
  Circle(90, 90, 3);
  Arc(250, 90, 30, 200, 50);
  Ellipse(180, 250, 110, 300, 80, 30);
  Ellipse(180, 250, 300, 110, 80, 30);
  Ellipse(60, 380, 0, 360, 40, 0);  // flat: a line of pixels
  SetLineStyle(kSolidLn, 0xFFFF, kThickWidth);
  Circle(300, 300, 40);
  SetLineStyle(kSolidLn, 0xFFFF, kNormWidth);
  Circle(350, 420, 30);  // cut by the viewport
  drawn = count();
  // Each pixel of a curve may move to its neighbour: at most twice the curve's pixels.
  const size_t differ = Differ("arcs");
  EXPECT_LT(differ, static_cast<size_t>(drawn) * 2 / 3) << drawn << " pixels drawn";
}

TEST_F(SvgPicture, ClearingTheWholeAreaStartsTheRecordAfresh) {
  SetViewPort(kLeft, kTop, kRight, kBottom, true);
  SetColor(14);
  for (int i = 0; i < 100; ++i) Line(0, i, 361, 424 - i);
  EXPECT_GT(RecordedOps(), 100u);
  SetFillStyle(kSolidFill, 1);
  Bar(-5, -5, 500, 500);  // the whole area and more
  EXPECT_EQ(RecordedOps(), 1u);
  ClearViewPort();
  EXPECT_EQ(RecordedOps(), 1u);
  // Drawing elsewhere on the screen is not recorded.
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  Line(420, 0, 639, 479);
  OutTextXY(500, 10, "outside");
  EXPECT_EQ(RecordedOps(), 1u);
  EXPECT_EQ(Differ("cleared"), 0u);
}

TEST_F(SvgPicture, ARectanglePutBackOverADialogTakesOutWhatItDrew) {
  SetViewPort(kLeft, kTop, kRight, kBottom, true);
  SetColor(10);
  Line(0, 0, 361, 424);
  const size_t before = RecordedOps();
  // A dialog that reaches beyond the area on the right, its shadow by inversion.
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  Image under;
  GetImage(300, 200, 500, 300, under);
  SetFillStyle(kSolidFill, 7);
  Bar(302, 202, 495, 295);
  Image band;
  GetImage(495, 205, 500, 300, band);
  PutImage(495, 205, band, kNotImage);
  SetColor(0);
  OutTextXY(310, 210, "Result = 0.5");
  EXPECT_GT(RecordedOps(), before);
  PutImage(300, 200, under, kCopyImage);
  EXPECT_EQ(RecordedOps(), before);
  EXPECT_EQ(Differ("restored"), 0u);
  // Put back where something drawn since reaches out of it: the pixels are recorded.
  GetImage(100, 100, 200, 200, under);
  SetViewPort(kLeft, kTop, kRight, kBottom, true);
  SetColor(12);
  Line(80, 80, 200, 90);
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  PutImage(100, 100, under, kCopyImage);
  EXPECT_EQ(Differ("partly"), 0u);
}

TEST_F(SvgPicture, APixelChangedBehindTheRecordersBackIsTakenFromTheScreen) {
  SetViewPort(kLeft, kTop, kRight, kBottom, true);
  SetColor(14);
  Line(0, 10, 300, 10);
  gfx::g.fb[static_cast<size_t>(kTop + 10) * ScreenWidth() + kLeft + 100] = 4;
  SvgStats stats;
  const std::string svg = RecordedSvg(&stats);
  EXPECT_EQ(stats.repaired_pixels, 1u);
  const svgtest::Comparison c =
      svgtest::CompareWithScreen(svg, dir_, "mended", kLeft, kTop, kRight, kBottom);
  EXPECT_TRUE(c.rendered);
  EXPECT_EQ(c.differ, 0u);
}

// A preview drawn and erased by exclusive-or for a long time: the record
// keeps what was there, with no room taken by the cancelled drawing.
TEST_F(SvgPicture, ALongExclusiveOrPreviewLeavesTheRecordAsItWas) {
  SetViewPort(kLeft, kTop, kRight, kBottom, true);
  SetColor(14);
  Line(0, 0, 361, 423);
  const size_t before = RecordedOps();
  // Two previews overlapping in time: each is erased after the other was drawn.
  std::vector<Stroke> one, two;
  for (int i = 0; i < 1000; ++i) {
    one.push_back({i % 300, i % 7, i % 300 + 3, i % 11, false});
    two.push_back({i % 300, 200 + i % 7, i % 300 + 3, 200 + i % 11, false});
  }
  SetWriteMode(kXorPut);
  DrawStrokes(one, 0);
  for (int k = 0; k < 2100; ++k) {
    DrawStrokes(two, 0);
    DrawStrokes(one, 0);
    DrawStrokes(one, 0);
    DrawStrokes(two, 0);
  }
  DrawStrokes(one, 0);
  SetWriteMode(kCopyPut);
  EXPECT_EQ(RecordedOps(), before);
  EXPECT_EQ(Differ("preview"), 0u);
}

TEST_F(SvgPicture, AnEndlessRecordBecomesTheAreasPixels) {
  SetViewPort(kLeft, kTop, kRight, kBottom, true);
  for (int i = 0; i < 250000; ++i) PutPixel(i % 362, (i / 362) % 425, i % 16);
  EXPECT_LT(RecordedOps(), 100000u);
  EXPECT_EQ(Differ("endless"), 0u);
}

// On a screen of tall pixels the picture keeps the screen's shape; drawn to
// the pixel size it is the screen's.
TEST_F(SvgPicture, TallPixelsKeepTheScreensShape) {
  ASSERT_TRUE(InitGraph(kDriverEGA, 1));
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  RecordArea(49, 41, 410, 323);
  SetColor(14);
  Line(49, 41, 410, 323);
  Circle(200, 180, 60);
  const std::string svg = RecordedSvg();
  EXPECT_NE(svg.find("width=\"362\" height=\"388.0965\""),
            std::string::npos);  // 283 * 10000 / 7292
  EXPECT_NE(svg.find("preserveAspectRatio=\"none\""), std::string::npos);
  const svgtest::Comparison c = svgtest::CompareWithScreen(svg, dir_, "ega", 49, 41, 410, 323);
  EXPECT_TRUE(c.rendered);
  EXPECT_LT(c.differ, 200u);  // the circle's pixels at most
}

TEST_F(SvgPicture, NoPictureWithoutARecordedArea) {
  StopRecording();
  EXPECT_FALSE(Recording());
  EXPECT_EQ(RecordedSvg(), "");
  RecordArea(0, 0, 640, 10);  // not on the screen
  EXPECT_FALSE(Recording());
  RecordArea(kLeft, kTop, kRight, kBottom);
  EXPECT_TRUE(Recording());
  EXPECT_EQ(RecordedOps(), 1u);  // the area's pixels as they are
  ASSERT_TRUE(InitGraph(kDriverEGA, 1));
  EXPECT_FALSE(Recording());
}

}  // namespace
