// Lines, rectangles, bars, arcs, flood fill and screen rectangles against
// small pixel maps.
#include <gtest/gtest.h>

#include "graphics_test_util.h"
#include "platform/graphics.h"

using namespace platform;
using gfxtest::Art;
using gfxtest::Mask;
using gfxtest::Px;
using Rows = std::vector<std::string>;

namespace {

// The tests draw at once, so the base fixture has to leave a mode running with a black screen,
// colour 15 and solid thin lines. Art shows each pixel as the hex digit of its colour, with a dot
// for 0; Mask shows only set or clear.
class Primitives : public gfxtest::Screen {};

TEST_F(Primitives, LinesIncludeBothEndsAndStepEvenly) {
  SetColor(12);
  // The line moves 5 across and 2 down, so the exact rows are 1, 1.4, 1.8, 2.2, 2.6 and 3.
  // Rounded, they give two pixels in each of three rows.
  Line(1, 1, 6, 3);
  EXPECT_EQ(Art(0, 0, 7, 4), (Rows{
                                 "........",
                                 ".CC.....",
                                 "...CC...",
                                 ".....CC.",
                                 "........",
                             }));
  // Drawn backwards, the same pixels; a steep line steps the other axis.
  ClearDevice();
  Line(6, 3, 1, 1);
  // This line moves 1 across and 4 down, so it has one pixel in each row. At y 2 the exact x is
  // 9.5, and the pixel goes to column 10.
  Line(9, 0, 10, 4);
  EXPECT_EQ(Mask(0, 0, 11, 4), (Rows{
                                   ".........#..",
                                   ".##......#..",
                                   "...##.....#.",
                                   ".....##...#.",
                                   "..........#.",
                               }));
  // A zero-length line is one pixel; LineTo moves the current position.
  ClearDevice();
  Line(3, 3, 3, 3);
  MoveTo(0, 0);
  LineTo(2, 0);
  // The offset counts from where LineTo ended, (2, 0), so the position becomes (2, 2).
  LineRel(0, 2);
  EXPECT_EQ(GetX(), 2);
  EXPECT_EQ(GetY(), 2);
  EXPECT_EQ(Mask(0, 0, 3, 3), (Rows{"###.", "..#.", "..#.", "...#"}));
}

TEST_F(Primitives, ClippedLinesKeepThePixelsAndPatternOfTheWholeLine) {
  struct Case {
    // The table holds lines that cross the viewport, touch its corners or run far beyond 16-bit
    // coordinates. With ends such as 100000 and -100000 a product of two differences is near
    // 40000000000, too large for 32 bits. The last two are a single pixel inside the viewport and
    // a diagonal that stops one step short of its corner at (10, 10).
    int x1, y1, x2, y2;
  } cases[] = {
      {-5, 12, 40, 30},          {20, -3, 27, 40},
      {-10, -10, 50, 50},        {45, 5, 0, 35},
      {12, 39, 39, 12},          {-30000, 15, 30000, 21},
      {25, -400000, 26, 400000}, {100000, 100000, -100000, -99000},
      {11, 11, 11, 11},          {0, 0, 9, 9},
  };
  const int l = 10, t = 10, r = 30, b = 32;
  for (int style : {kSolidLn, kUserBitLn}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2 << " style " << style);
      // The two bytes of 0xE4D2 differ, so the pattern repeats only after 16 pixels, and a line
      // that restarted it at the viewport edge would show unless it had skipped a multiple of 16.
      // The solid style ignores the value.
      SetLineStyle(style, 0xE4D2, kNormWidth);
      // The whole line (only the screen clips it), then the same through a viewport.
      SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
      ClearDevice();
      Line(c.x1, c.y1, c.x2, c.y2);
      Rows whole = Mask(l, t, r, b);
      ClearDevice();
      SetViewPort(l, t, r, b, true);
      // Line takes viewport coordinates, so subtracting the viewport's corner puts the line on the
      // same screen pixels as before.
      Line(c.x1 - l, c.y1 - t, c.x2 - l, c.y2 - t);
      EXPECT_EQ(Mask(l, t, r, b), whole);
      SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
      // Nothing outside the viewport.
      EXPECT_EQ(gfxtest::CountSet(0, 0, 60, 60), gfxtest::CountSet(l, t, r, b));
    }
  }
}

TEST_F(Primitives, ViewportCoordinatesAndClippingOffDrawing) {
  // Both corners belong to the viewport, so this one is 11 x 11 and its coordinates run from 0 to
  // 10.
  SetViewPort(100, 50, 110, 60, true);
  PutPixel(0, 0, 5);
  PutPixel(11, 0, 5);  // right of the viewport: clipped
  EXPECT_EQ(Px(100, 50), 5);
  EXPECT_EQ(Px(111, 50), 0);
  EXPECT_EQ(GetPixel(0, 0), 5);
  EXPECT_EQ(GetPixel(-1, 0), 0);  // off the viewport reads 0
  SetViewPort(100, 50, 110, 60, false);
  PutPixel(11, 0, 6);
  PutPixel(-200, -200, 6);  // off screen: nothing, no crash
  EXPECT_EQ(Px(111, 50), 6);
  // An invalid viewport is refused.
  SetViewPort(5, 5, 4, 9, true);
  EXPECT_EQ(GetViewPort().left, 100);
  // ClearViewPort clears only the viewport and homes the current position.
  SetViewPort(100, 50, 110, 60, true);
  MoveTo(3, 3);
  PutPixel(-10, 0, 7);
  ClearViewPort();
  EXPECT_EQ(Px(100, 50), 0);
  // This pixel was drawn with clipping off, one column to the right of the viewport, so clearing
  // the viewport must leave it alone.
  EXPECT_EQ(Px(111, 50), 6);
  EXPECT_EQ(GetX(), 0);
}

TEST_F(Primitives, XorDrawnTwiceRestoresAndXorRectanglesAreClosed) {
  SetFillStyle(kXHatchFill, 9);
  Bar(0, 0, 60, 40);
  const std::vector<uint8_t> before = gfxtest::Snapshot();
  SetWriteMode(kXorPut);
  SetColor(14);
  // Two equal passes touch each pixel an even number of times, even where shapes overlap, so XOR
  // cancels out only if both passes draw exactly the same pixels.
  for (int pass = 0; pass < 2; ++pass) {
    Line(3, 4, 50, 33);
    SetLineStyle(kDottedLn, 0, kThickWidth);
    Rectangle(10, 10, 40, 30);
    // Going back to the solid style also matters for the next pass: its first line would otherwise
    // be dotted and thick, and would not cancel the solid one of the first pass.
    SetLineStyle(kSolidLn, 0, kNormWidth);
    Rectangle(5, 5, 20, 25);
    MoveTo(0, 39);
    LineTo(59, 1);
  }
  EXPECT_EQ(gfxtest::Snapshot(), before);
  ClearDevice();
  // A corner belongs to two sides. Drawn by both it would be 14 ^ 14 = 0 and leave a hole, so each
  // corner may be drawn only once.
  Rectangle(1, 1, 4, 3);
  EXPECT_EQ(Art(0, 0, 5, 4), (Rows{
                                 "......",
                                 ".EEEE.",
                                 ".E..E.",
                                 ".EEEE.",
                                 "......",
                             }));
}

TEST_F(Primitives, LinePatternsStartAtTheFirstPixelWithBit15) {
  SetColor(1);
  SetLineStyle(kDottedLn, 0xFFFF, kNormWidth);  // the pattern counts for user lines only
  Line(0, 0, 17, 0);
  SetLineStyle(kUserBitLn, 0xAAAA, kNormWidth);
  Line(0, 1, 9, 1);
  // Counted from (9, 2), the 1-bits fall on columns 9, 7, 5, 3 and 1, the reverse of the row
  // above.
  Line(9, 2, 0, 2);  // backwards: the pattern starts at (9, 2)
  SetLineStyle(kUserBitLn, 0xF000, kNormWidth);
  // The pattern is four pixels on and twelve off, and starts again after 16, so columns 16 and 17
  // are set.
  Line(0, 3, 17, 3);
  // The pattern advances by one bit per pixel on a diagonal too: the first four pixels are set and
  // the fifth, (4, 8), is not.
  Line(0, 4, 4, 8);
  EXPECT_EQ(Mask(0, 0, 17, 8), (Rows{
                                   "##..##..##..##..##",
                                   "#.#.#.#.#.........",
                                   ".#.#.#.#.#........",
                                   "####............##",
                                   "#.................",
                                   ".#................",
                                   "..#...............",
                                   "...#..............",
                                   "..................",
                               }));
  // A dotted rectangle: each side starts its pattern at the corner.
  ClearDevice();
  SetLineStyle(kUserBitLn, 0xAAAA, kNormWidth);
  // The sides are 7 and 5 pixels long, so an alternating pattern has a 1-bit at both ends of each
  // side and all four corners are set.
  Rectangle(0, 0, 6, 4);
  EXPECT_EQ(Mask(0, 0, 6, 4), (Rows{
                                  "#.#.#.#",
                                  ".......",
                                  "#.....#",
                                  ".......",
                                  "#.#.#.#",
                              }));
  EXPECT_EQ(GetLineSettings().pattern, 0xAAAA);
}

TEST_F(Primitives, ThickLinesAreThreeWideAcrossTheirDirection) {
  SetLineStyle(kSolidLn, 0, kThickWidth);
  // The extra width is one pixel on either side of the line, rows 1 to 3 here, and the ends are
  // not lengthened: the columns stay 2 to 8.
  Line(2, 2, 8, 2);
  Line(12, 1, 12, 4);
  EXPECT_EQ(Mask(0, 0, 14, 5), (Rows{
                                   "...............",
                                   "..#######..###.",
                                   "..#######..###.",
                                   "..#######..###.",
                                   "...........###.",
                                   "...............",
                               }));
}

TEST_F(Primitives, BarsFillWithPatternsAlignedToTheScreen) {
  // Bar fills only (no outline), with 0-bits in colour 0, corners swapped.
  SetFillStyle(kSolidFill, 3);
  Bar(0, 0, 9, 9);
  SetFillStyle(kLtSlashFill, 4);
  // The corners come in the wrong order and must be sorted, giving columns 1 to 8 and rows 1 to 7.
  // Within them the pattern sets the pixels where x + y is 7 or 15, for instance (6, 1) and (8,
  // 7).
  Bar(8, 7, 1, 1);
  EXPECT_EQ(Art(0, 0, 9, 8), (Rows{
                                 "3333333333",
                                 "3.....4..3",
                                 "3....4...3",
                                 "3...4....3",
                                 "3..4.....3",
                                 "3.4......3",
                                 "34.......3",
                                 "3.......43",
                                 "3333333333",
                             }));
  // The same pattern in a viewport at an odd offset stays on the screen grid.
  ClearDevice();
  const uint8_t checker[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
  SetFillPattern(checker, 15);
  EXPECT_EQ(GetFillSettings().pattern, kUserFill);
  SetViewPort(3, 1, 20, 20, true);
  // The bar covers columns 3 to 7 and rows 1 to 3 of the screen. Row 1 takes the second byte,
  // 0xAA, whose 1-bits are the even columns, so 4 and 6 are set; row 2 takes 0x55 and sets 3, 5
  // and 7.
  Bar(0, 0, 4, 2);
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  EXPECT_EQ(Mask(0, 0, 8, 4), (Rows{
                                  ".........",
                                  "....#.#..",
                                  "...#.#.#.",
                                  "....#.#..",
                                  ".........",
                              }));
  SetFillStyle(kEmptyFill, 7);
  // An empty fill still paints, but in colour 0 and not in the 7 given, so it wipes out the
  // checker pattern.
  Bar(0, 0, 8, 4);
  EXPECT_EQ(gfxtest::CountSet(0, 0, 8, 4), 0);
}

TEST_F(Primitives, CirclesAndArcsHitTheirEndPoints) {
  SetColor(2);
  Circle(20, 20, 5);
  // The map starts at (14, 14), which puts the centre at its column 6, row 6. The blank margin all
  // round shows that the radius is exactly 5 in both directions.
  EXPECT_EQ(Mask(14, 14, 26, 26), (Rows{
                                      ".............",
                                      "....#####....",
                                      "...#.....#...",
                                      "..#.......#..",
                                      ".#.........#.",
                                      ".#.........#.",
                                      ".#.........#.",
                                      ".#.........#.",
                                      ".#.........#.",
                                      "..#.......#..",
                                      "...#.....#...",
                                      "....#####....",
                                      ".............",
                                  }));
  ClearDevice();
  // 0..90 is the upper right quarter (y grows downwards).
  Arc(20, 20, 0, 90, 10);
  EXPECT_EQ(Px(30, 20), 2);
  EXPECT_EQ(Px(20, 10), 2);
  // The two areas take in all columns left of the centre and all rows below it, so the arc may
  // touch the axes but not cross them.
  EXPECT_EQ(gfxtest::CountSet(0, 0, 19, 40) + gfxtest::CountSet(0, 21, 40, 40), 0);
  // 300 to 110 passes through 0.
  ClearDevice();
  // With the start angle larger than the end, the arc runs 300 to 360 and on to 110, 170 degrees
  // in all. Offsets are rounded to the nearest pixel, so 8.66 becomes 9.
  Arc(50, 50, 300, 110, 10);
  EXPECT_EQ(Px(60, 50), 2);                         // 0 degrees
  EXPECT_EQ(Px(40, 50), 0);                         // 180 degrees not on it
  EXPECT_EQ(Px(55, 50 + 9), 2);                     // 300 degrees: (5, 8.66) below
  EXPECT_EQ(Px(50 - 3, 50 - 9), 2);                 // 110 degrees: (-3.4, 9.4) above
  EXPECT_EQ(gfxtest::CountSet(35, 51, 49, 65), 0);  // lower left quarter empty
  // Ellipse radii are taken as they are.
  ClearDevice();
  Ellipse(100, 100, 0, 360, 8, 3);
  EXPECT_EQ(Px(108, 100), 2);
  EXPECT_EQ(Px(92, 100), 2);
  EXPECT_EQ(Px(100, 97), 2);
  EXPECT_EQ(Px(100, 103), 2);
  EXPECT_EQ(gfxtest::CountSet(90, 90, 110, 96) + gfxtest::CountSet(90, 104, 110, 110), 0);
}

TEST_F(Primitives, CirclesKeepTheAspectOfTheFourByThreePicture) {
  // This replaces the fixture's mode and sets the colour back to 15, the value looked for on the
  // circle.
  ASSERT_TRUE(InitGraph(kDriverEGA, 1));
  int xasp = 0, yasp = 0;
  GetAspectRatio(xasp, yasp);
  // On a 4:3 picture the ratio is (350 * 4) / (640 * 3) = 0.729, and integer division of ten times
  // that leaves 7.
  EXPECT_EQ(xasp * 10 / yasp, 7);  // 640x350 pixels are taller than wide
  Circle(100, 100, 20);
  EXPECT_EQ(Px(120, 100), 15);
  EXPECT_EQ(Px(100, 100 - 15), 15);  // 20 * 0.729 = 14.6
  // The top of the circle is row 85, so rows 70 to 84 must be empty; a circle that ignored the
  // aspect would reach row 80.
  EXPECT_EQ(gfxtest::CountSet(80, 70, 120, 84), 0);
}

TEST_F(Primitives, FloodFillStopsAtTheBorderAndNotThroughDiagonalGaps) {
  // A closed box with a diagonal joint in its wall, and a second area outside.
  const Rows wall = {
      "##########", "#........#", "#...######", "#..#......", "#.#.......", "##........",
  };
  for (int y = 0; y < static_cast<int>(wall.size()); ++y) {
    for (int x = 0; x < 10; ++x) {
      if (wall[y][x] == '#') PutPixel(x, y, 8);
    }
  }
  SetFillStyle(kSolidFill, 14);
  // The inner pixel (3, 2) and the outer pixel (4, 3) touch only at a corner, between wall pixels
  // (4, 2) and (3, 3). A fill that also stepped diagonally would leak out there.
  FloodFill(2, 1, 8);
  EXPECT_EQ(Art(0, 0, 9, 5), (Rows{
                                 "8888888888",
                                 "8EEEEEEEE8",
                                 "8EEE888888",
                                 "8EE8......",
                                 "8E8.......",
                                 "88........",
                             }));
  // Seeds on the border do nothing; a patterned fill uses the screen grid.
  FloodFill(0, 0, 8);
  EXPECT_EQ(Px(0, 0), 8);
  SetViewPort(0, 0, 11, 7, true);  // the fill stays inside the viewport
  SetFillStyle(kInterleaveFill, 2);
  // This seed lies outside the box, where no wall bounds the area, so only the viewport holds the
  // fill: column 12 and row 8 stay empty. The fill also has to carry on across the gaps of its own
  // pattern, pixels that remain 0, to reach everything up to those edges.
  FloodFill(6, 4, 8);
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  EXPECT_EQ(Art(0, 0, 12, 8), (Rows{
                                  "8888888888...",
                                  "8EEEEEEEE822.",
                                  "8EEE888888...",
                                  "8EE8..22..22.",
                                  "8E8.22..22...",
                                  "8822..22..22.",
                                  "22..22..22...",
                                  "..22..22..22.",
                                  ".............",
                              }));
}

TEST_F(Primitives, FloodFillOfTheWholeScreenNeedsNoRecursion) {
  // A maze of single-pixel corridors, worst case for recursive fills.
  SetColor(8);
  // The comparison counts as 1 or 0. Walls at x 1, 5, 9 run from the top and leave the bottom
  // pixel open; those at 3, 7, 11 leave the top one open. The only way on is down column 0, up
  // column 2, down column 4 and so forth, a path about as long as the screen has free pixels.
  for (int x = 1; x < GetMaxX(); x += 2) Line(x, x % 4 == 1 ? 0 : 1, x, GetMaxY() - (x % 4 == 1));
  SetFillStyle(kSolidFill, 4);
  FloodFill(0, 0, 8);
  // This is the first turn of the path. The two pixels on the right can be reached only after
  // going through the whole maze.
  EXPECT_EQ(Px(0, GetMaxY()), 4);
  EXPECT_EQ(Px(GetMaxX(), GetMaxY()), 4);
  EXPECT_EQ(Px(GetMaxX() - 1, 0), 4);
}

TEST_F(Primitives, ImagesRoundTripWithEachPutMode) {
  // Source 2x2 image: colours 0, 5, 10, 15; background under it: 3, 3, 12, 0.
  PutPixel(1, 0, 5);
  PutPixel(0, 1, 10);
  PutPixel(1, 1, 15);
  Image img;
  // Both corners are included, so 0 to 1 means two pixels each way. The pixels are stored row by
  // row, one byte for each.
  GetImage(0, 0, 1, 1, img);
  ASSERT_EQ(img.width, 2);
  ASSERT_EQ(img.height, 2);
  EXPECT_EQ(img.pixels, (std::vector<uint8_t>{0, 5, 10, 15}));
  struct Case {
    int op;
    std::vector<uint8_t> expect;
  } cases[] = {
      {kCopyImage, {0, 5, 10, 15}}, {kXorImage, {3, 6, 6, 15}},  {kOrImage, {3, 7, 14, 15}},
      {kAndImage, {0, 1, 8, 0}},    {kNotImage, {15, 10, 5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    // The background is drawn again for each mode because the put before it changed these pixels.
    // With 3 under 5, XOR gives 6, OR gives 7 and AND gives 1; NOT ignores the background and
    // gives ~5 & 15 = 10.
    PutPixel(20, 20, 3);
    PutPixel(21, 20, 3);
    PutPixel(20, 21, 12);
    PutPixel(21, 21, 0);
    PutImage(20, 20, img, c.op);
    Image out;
    GetImage(20, 20, 21, 21, out);
    EXPECT_EQ(out.pixels, c.expect);
  }
  // Wide rows (drawn eight pixels at a time) give the same per-pixel results.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    Image wide;
    // Rows of 21 pixels are two groups of eight and five left over, so both the grouped and the
    // single-pixel drawing are used. The picture also starts at column 50, which is not a multiple
    // of eight.
    wide.width = 21;
    wide.height = 3;
    // The factors 7 and 5 are odd, so image and background each run through all sixteen colours
    // within any 16 pixels in a row, paired differently along the way.
    for (int i = 0; i < 63; ++i) wide.pixels.push_back(static_cast<uint8_t>((i * 7 + 3) & 15));
    for (int i = 0; i < 63; ++i) PutPixel(50 + i % 21, 50 + i / 21, (i * 5 + 1) & 15);
    PutImage(50, 50, wide, c.op);
    for (int i = 0; i < 63; ++i) {
      // The old background is worked out again from its formula, since PutImage has already
      // overwritten it on the screen.
      const int d = (i * 5 + 1) & 15, src = wide.pixels[i];
      const int want = c.op == kCopyImage  ? src
                       : c.op == kXorImage ? d ^ src
                       : c.op == kOrImage  ? d | src
                       : c.op == kAndImage ? d & src
                                           : ~src & 15;
      ASSERT_EQ(Px(50 + i % 21, 50 + i / 21), want) << i;
    }
  }
  // XOR twice restores; NOT twice gives the image back.
  const std::vector<uint8_t> before = gfxtest::Snapshot();
  PutImage(0, 5, img, kXorImage);
  PutImage(0, 5, img, kXorImage);
  EXPECT_EQ(gfxtest::Snapshot(), before);
  Image inverted;
  PutImage(30, 30, img, kNotImage);
  GetImage(30, 30, 31, 31, inverted);
  PutImage(40, 40, inverted, kNotImage);
  Image back;
  GetImage(40, 40, 41, 41, back);
  EXPECT_EQ(back.pixels, img.pixels);
}

TEST_F(Primitives, ImagesOffScreenReadZeroAndPutsAreClipped) {
  SetFillStyle(kSolidFill, 6);
  Bar(0, 0, 3, 3);
  Image img;
  // The box is 4 x 2. Its first row is above the screen and so are two pixels of the second to the
  // left of it; only the last two read the bar.
  GetImage(-2, -1, 1, 0, img);  // half off screen
  EXPECT_EQ(img.pixels, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 6, 6}));
  SetViewPort(10, 10, 12, 12, true);
  // The image lands on columns 9 to 12 and rows 11 and 12. Column 9 is left of the viewport and is
  // cut off, and the two pixels of colour 6 come out at columns 11 and 12 of row 12.
  PutImage(-1, 1, img, kCopyImage);
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  EXPECT_EQ(Art(8, 10, 13, 13), (Rows{
                                    "......",
                                    "......",
                                    "...66.",
                                    "......",
                                }));
  // The image box is viewport-relative and not clipped to the viewport.
  SetViewPort(2, 2, 3, 3, true);
  // With the viewport at (2, 2), this box is (0, 0) to (3, 1) on the screen, wholly inside the bar
  // though partly outside the viewport.
  GetImage(-2, -2, 1, -1, img);
  EXPECT_EQ(img.pixels, (std::vector<uint8_t>{6, 6, 6, 6, 6, 6, 6, 6}));
  // A broken image is ignored; a huge box is cut.
  Image bad;
  // The size calls for 10000 pixels and the vector holds none, so drawing by the size alone would
  // read past its end.
  bad.width = 100;
  bad.height = 100;
  PutImage(0, 0, bad, kCopyImage);
  // Uncut, four rows of more than a thousand million pixels would need over 4 GB at one byte each.
  GetImage(0, 0, 1 << 30, 3, img);
  EXPECT_EQ(img.width, 2048);
}

TEST_F(Primitives, SaveAndRestoreDrawStateCoversEverySetting) {
  const DrawState initial = SaveDrawState();
  SetViewPort(10, 10, 100, 100, false);
  SetColor(3);
  SetWriteMode(kXorPut);
  SetLineStyle(kUserBitLn, 0x1234, kThickWidth);
  SetFillStyle(kHatchFill, 5);
  SetTextStyle(kSmallFont, kVertDir, 5);
  SetTextJustify(kCenterText, kBottomText);
  MoveTo(7, 8);
  const DrawState changed = SaveDrawState();
  // The second state was saved before this call and must not change with it, since it is put back
  // further down.
  RestoreDrawState(initial);
  EXPECT_EQ(GetColor(), 15);
  EXPECT_EQ(GetViewPort().right, GetMaxX());
  EXPECT_EQ(GetWriteMode(), kCopyPut);
  EXPECT_EQ(GetLineSettings().thickness, kNormWidth);
  EXPECT_EQ(GetTextSettings().font, kDefaultFont);
  RestoreDrawState(changed);
  EXPECT_EQ(GetViewPort().left, 10);
  EXPECT_FALSE(GetViewPort().clip);
  EXPECT_EQ(GetLineSettings().pattern, 0x1234);
  EXPECT_EQ(GetFillSettings().pattern, kHatchFill);
  EXPECT_EQ(GetTextSettings().vert, kBottomText);
  EXPECT_EQ(GetX(), 7);
  EXPECT_EQ(GetY(), 8);
}

// Every setting of the drawing state, as one comparable row.
std::vector<int> Settings() {
  const DrawState d = SaveDrawState();
  std::vector<int> v = {d.viewport.left, d.viewport.top, d.viewport.right, d.viewport.bottom,
                        d.viewport.clip, d.color,        d.bkcolor,        d.write_mode,
                        d.line.style,    d.line.pattern, d.line.thickness, d.fill.pattern,
                        d.fill.color,    d.text.font,    d.text.direction, d.text.size,
                        d.text.horiz,    d.text.vert,    d.cp_x,           d.cp_y};
  for (uint8_t row : d.fill.user) v.push_back(row);
  return v;
}

// Changes every setting (a different set for each `which`).
void ChangeEverything(int which) {
  SetViewPort(10 + which, 10, 100, 100 + which, which % 2 == 0);
  SetColor(3 + which);
  SetBkColor(1 + which);
  SetWriteMode(which % 2 == 0 ? kXorPut : kCopyPut);
  SetLineStyle(kUserBitLn, static_cast<uint16_t>(0x1234 + which), kThickWidth);
  const uint8_t pattern[8] = {1, 2, 3, 4, 5, 6, 7, static_cast<uint8_t>(which)};
  SetFillPattern(pattern, 5 + which);
  SetTextStyle(kSmallFont, kVertDir, 4 + which);
  SetTextJustify(kCenterText, kBottomText);
  MoveTo(7 + which, 8);
}

// A guard puts everything back on each way out of its scope, and guards
// nest: the inner one returns to what the outer one had changed.
TEST_F(Primitives, ScopedDrawStatePutsEverythingBackOnEveryWayOut) {
  SetColor(9);
  MoveTo(4, 5);
  const std::vector<int> before = Settings();
  auto early_return = [](bool leave) {
    // The guard needs a name: an unnamed one would be destroyed at the end of this line and
    // restore the state before anything had changed.
    const ScopedDrawState guard;
    ChangeEverything(1);
    if (leave) return;
    ChangeEverything(2);
  };
  early_return(true);
  EXPECT_EQ(Settings(), before) << "return in the middle";
  early_return(false);
  EXPECT_EQ(Settings(), before) << "the end of the scope";
  // Each turn makes and destroys its own guard. Turn 0 ends normally and turn 1 leaves by break,
  // so both ways out are taken and turn 2 is not reached.
  for (int i = 0; i < 3; ++i) {
    const ScopedDrawState guard;
    ChangeEverything(i);
    if (i == 1) break;
  }
  EXPECT_EQ(Settings(), before) << "a loop left by break";

  {
    const ScopedDrawState outer;
    ChangeEverything(3);
    const std::vector<int> changed = Settings();
    {
      const ScopedDrawState inner;
      ChangeEverything(4);
      // This makes sure the inner changes took effect; otherwise the comparison after the inner
      // scope would hold even if the guard did nothing.
      EXPECT_NE(Settings(), changed);
    }
    EXPECT_EQ(Settings(), changed) << "the inner guard";
  }
  EXPECT_EQ(Settings(), before) << "the outer guard";
}

// The pen of most drawing: solid and one pixel wide whatever style was set,
// in its colour and write mode.
TEST_F(Primitives, SolidPenDrawsWholeLinesInItsColourAndMode) {
  // Both the pattern and the width start out wrong, so SetSolidPen has to replace them both.
  SetLineStyle(kDottedLn, 0, kThickWidth);
  SetSolidPen(12, kCopyPut);
  Line(0, 1, 5, 1);
  SetSolidPen(12, kXorPut);
  // XOR of 12 over 12 is 0, so columns 3 to 5 are erased and three pixels remain. A pen still in
  // copy mode would leave all six, and a thick one would mark rows 0 and 2.
  Line(3, 1, 5, 1);
  EXPECT_EQ(Art(0, 0, 6, 2), (Rows{
                                 ".......",
                                 "CCC....",
                                 ".......",
                             }));
}

}  // namespace
