// A solid line in copy mode wholly inside the viewport is drawn by a shorter
// road than patterned, XOR or clipped lines, and many strokes in one call by
// a shorter road than a call each: the pixels must be the same.
#include <gtest/gtest.h>

#include <vector>

#include "graphics_test_util.h"
#include "platform/graphics.h"

using namespace platform;

namespace {

class LinePaths : public gfxtest::Screen {};

TEST_F(LinePaths, ASolidLineInsideHasThePixelsOfTheGeneralRoad) {
  // Every direction from a centre, lengths with exact halves, and the
  // corners of the viewport.
  struct Case {
    int x1, y1, x2, y2;
  } cases[] = {
      {50, 50, 50, 50}, {50, 50, 57, 50}, {50, 50, 50, 43}, {50, 50, 57, 54}, {50, 50, 54, 57},
      {50, 50, 43, 54}, {50, 50, 46, 57}, {50, 50, 43, 46}, {50, 50, 46, 43}, {50, 50, 57, 46},
      {50, 50, 54, 43}, {50, 50, 56, 53}, {50, 50, 53, 56}, {50, 50, 41, 47}, {50, 50, 60, 60},
      {50, 50, 40, 60}, {50, 50, 51, 49}, {0, 0, 99, 99},   {99, 0, 0, 37},   {0, 99, 99, 98},
      {3, 97, 88, 2},   {1, 2, 2, 99},    {50, 50, 99, 51}, {17, 80, 80, 17}, {0, 0, 99, 0},
  };
  SetViewPort(20, 30, 119, 129, true);  // 100 x 100
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    // XOR over black leaves the colour where the line sets a pixel.
    ClearDevice();
    SetColor(13);
    SetWriteMode(kXorPut);
    Line(c.x1, c.y1, c.x2, c.y2);
    const std::vector<uint8_t> general = gfxtest::Snapshot();
    ClearDevice();
    SetWriteMode(kCopyPut);
    Line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_TRUE(gfxtest::Snapshot() == general);
    // The same line through a viewport that cuts it one pixel short at both
    // ends of its long side: the pixels left are those of the whole line.
    const std::vector<uint8_t> whole = gfxtest::Snapshot();
    const int l = std::min(c.x1, c.x2) + 20, r = std::max(c.x1, c.x2) + 20;
    const int t = std::min(c.y1, c.y2) + 30, b = std::max(c.y1, c.y2) + 30;
    const bool wide = r - l >= b - t;
    if (std::max(r - l, b - t) >= 2) {
      const int vl = wide ? l + 1 : l, vt = wide ? t : t + 1;
      SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
      ClearDevice();
      SetViewPort(vl, vt, wide ? r - 1 : r, wide ? b : b - 1, true);
      Line(c.x1 + 20 - vl, c.y1 + 30 - vt, c.x2 + 20 - vl, c.y2 + 30 - vt);
      for (int y = t; y <= b; ++y) {
        for (int x = l; x <= r; ++x) {
          const bool cut = wide ? (x == l || x == r) : (y == t || y == b);
          if (!cut) {
            EXPECT_EQ(gfxtest::Px(x, y), whole[y * ScreenWidth() + x]) << x << "," << y;
          }
        }
      }
    }
    SetViewPort(20, 30, 119, 129, true);
  }
}

TEST_F(LinePaths, StrokesInOneCallHaveThePixelsOfTheSingleCalls) {
  // Lines and pixels across the edges of a clipping viewport, far outside
  // it, and through a screen-wide viewport without clipping, in each style.
  std::vector<Stroke> strokes;
  uint32_t seed = 12345;
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range)) - range / 4;
  };
  for (int i = 0; i < 300; ++i)
    strokes.push_back({next(200), next(200), next(200), next(200), i % 3 == 0});
  strokes.push_back({0, 0, 40000, -30000, false});
  strokes.push_back({5, 5, -1, 7, true});
  struct Case {
    int style, thickness, mode;
    bool clip;
  } cases[] = {{kSolidLn, kNormWidth, kCopyPut, true},
               {kSolidLn, kNormWidth, kCopyPut, false},
               {kDashedLn, kNormWidth, kCopyPut, true},
               {kSolidLn, kThickWidth, kCopyPut, true},
               {kDottedLn, kNormWidth, kXorPut, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.style << " " << c.thickness << " " << c.mode << " " << c.clip);
    std::vector<uint8_t> single;
    for (bool together : {false, true}) {
      SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
      ClearDevice();
      SetViewPort(30, 40, 129, 119, c.clip);
      SetColor(9);
      SetLineStyle(c.style, 0xFFFF, c.thickness);
      SetWriteMode(c.mode);
      if (together) {
        DrawStrokes(strokes, 14);
        EXPECT_TRUE(gfxtest::Snapshot() == single);
      } else {
        for (const Stroke& s : strokes) {
          if (s.dot)
            PutPixel(s.x1, s.y1, 14);
          else
            Line(s.x0, s.y0, s.x1, s.y1);
        }
        single = gfxtest::Snapshot();
        EXPECT_GT(gfxtest::CountSet(0, 0, GetMaxX(), GetMaxY()), 1000);
      }
    }
  }
}

}  // namespace
