// Text output: glyphs, sizes, justification, direction, clipping, the
// stroked font and the transcript.
#include <gtest/gtest.h>

#include <set>

#include "graphics_test_util.h"
#include "platform/codepage.h"
#include "platform/graphics.h"

using namespace platform;
using gfxtest::Art;
using gfxtest::Mask;
using Rows = std::vector<std::string>;

namespace {

class Text : public gfxtest::Screen {};

// Bounding box of the non-zero pixels in the rectangle.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Box Bounds(int l, int t, int r, int b) {
  Box box;
  const Rows rows = Art(l, t, r, b);
  for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
      if (rows[y][x] == '.') continue;
      box.left = std::min(box.left, l + x);
      box.right = std::max(box.right, l + x);
      box.top = std::min(box.top, t + y);
      box.bottom = std::max(box.bottom, t + y);
    }
  }
  return box;
}

TEST_F(Text, BitmapGlyphsAreDrawnInTheColourOverWhatIsThere) {
  SetFillStyle(kSolidFill, 1);
  Bar(0, 0, 9, 9);
  SetColor(14);
  SetWriteMode(kXorPut);  // bitmap text ignores the write mode
  OutTextXY(1, 1, "A");
  EXPECT_EQ(Art(0, 0, 9, 9), (Rows{
                                 "1111111111",
                                 "111EEE1111",
                                 "11EE1EE111",
                                 "1EE111EE11",
                                 "1EEEEEEE11",
                                 "1EE111EE11",
                                 "1EE111EE11",
                                 "1EE111EE11",
                                 "1111111111",
                                 "1111111111",
                             }));
}

TEST_F(Text, EveryCodeButTheBlanksHasAGlyph) {
  // One character per 8x8 cell; the blanks are 0x00, 0x20 and 0xFF.
  std::set<std::vector<std::string>> shapes;
  for (int code = 0; code < 256; ++code) {
    const int x = (code % 64) * 8, y = (code / 64) * 8;
    OutTextXY(x, y, std::string(1, static_cast<char>(code)));
    const int n = gfxtest::CountSet(x, y, x + 7, y + 7);
    if (code == 0 || code == 0x20 || code == 0xFF) {
      EXPECT_EQ(n, 0) << code;
    } else {
      EXPECT_GT(n, 0) << "code " << code;
    }
    shapes.insert(Mask(x, y, x + 7, y + 7));
  }
  // All distinct, but for the three blanks and the capital Ukrainian I,
  // which is the Latin capital I.
  EXPECT_EQ(shapes.size(), 253u);
}

TEST_F(Text, TheCapitalUkrainianIHasNoDot) {
  OutTextXY(0, 0, "I");
  OutTextXY(8, 0, "\xF6");   // І
  OutTextXY(16, 0, "\xF7");  // і
  EXPECT_EQ(Mask(8, 0, 15, 7), Mask(0, 0, 7, 7));
  EXPECT_EQ(Mask(8, 0, 15, 7), (Rows{
                                   "..####..",
                                   "...##...",
                                   "...##...",
                                   "...##...",
                                   "...##...",
                                   "...##...",
                                   "..####..",
                                   "........",
                               }));
  EXPECT_NE(Mask(16, 0, 23, 7), Mask(0, 0, 7, 7));
}

TEST_F(Text, SizeTwoDoublesEachPixel) {
  const std::string text = ToCp1125("Ґі▓");
  OutTextXY(0, 0, text);
  SetTextStyle(kDefaultFont, kHorizDir, 2);
  OutTextXY(0, 20, text);
  const Rows small = Mask(0, 0, 23, 7), big = Mask(0, 20, 47, 35);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 48; ++x) ASSERT_EQ(big[y][x], small[y / 2][x / 2]) << x << "," << y;
  }
  EXPECT_EQ(TextWidth(text), 48);
  EXPECT_EQ(TextHeight(text), 16);
}

TEST_F(Text, JustificationMovesTheBlockByItsSizeOrHalfOfIt) {
  // Three full blocks: 24 x 8 pixels, drawn around (100, 100).
  const std::string blocks(3, '\xDB');
  struct Case {
    int h, v, left, top;
  } cases[] = {
      {kLeftText, kTopText, 100, 100},   {kCenterText, kTopText, 88, 100},
      {kRightText, kTopText, 76, 100},   {kLeftText, kCenterText, 100, 96},
      {kRightText, kBottomText, 76, 92}, {kCenterText, kBottomText, 88, 92},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.h << "/" << c.v);
    ClearDevice();
    SetTextJustify(c.h, c.v);
    OutTextXY(100, 100, blocks);
    const Box b = Bounds(60, 80, 140, 120);
    EXPECT_EQ(b.left, c.left);
    EXPECT_EQ(b.top, c.top);
    EXPECT_EQ(b.right - b.left + 1, 24);
    EXPECT_EQ(b.bottom - b.top + 1, 8);
  }
}

TEST_F(Text, VerticalTextIsTheHorizontalTextTurnedCounterClockwise) {
  const std::string text = ToCp1125("Ж1y");
  OutTextXY(0, 0, text);
  SetTextStyle(kDefaultFont, kVertDir, 1);
  OutTextXY(50, 50, text);  // top-left justified: the block is 8 wide, 24 high
  const Rows h = Mask(0, 0, 23, 7), v = Mask(50, 50, 57, 73);
  // Turning counter-clockwise takes (x, y) of the horizontal text to (y, 23 - x).
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 24; ++x) ASSERT_EQ(v[23 - x][y], h[y][x]) << x << "," << y;
  }
  EXPECT_EQ(gfxtest::CountSet(40, 40, 70, 49) + gfxtest::CountSet(58, 50, 70, 80), 0);
}

TEST_F(Text, CharactersThatDoNotFitTheViewportAreLeftOut) {
  const std::string blocks(4, '\xDB');
  SetViewPort(10, 10, 37, 30, true);
  OutTextXY(6, 0, blocks);  // cells at 16, 24, 32 and 40 on the screen
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  const Box b = Bounds(0, 0, 60, 40);
  EXPECT_EQ(b.left, 16);
  EXPECT_EQ(b.right, 31);  // blocks at 16 and 24; the one at 32..39 passes 37
  // Partly above the viewport: left out too; with clipping off, drawn whole.
  ClearDevice();
  SetViewPort(10, 10, 100, 30, true);
  OutTextXY(0, -1, blocks);
  EXPECT_EQ(gfxtest::CountSet(0, 0, 120, 40), 0);
  SetViewPort(10, 10, 100, 30, false);
  OutTextXY(0, -1, blocks);
  EXPECT_EQ(gfxtest::CountSet(0, 0, 120, 40), 32 * 8);
}

TEST_F(Text, OutTextAdvancesOnlyForLeftJustifiedHorizontalText) {
  SetViewPort(20, 30, 300, 200, true);
  MoveTo(5, 6);
  OutText("ab");
  EXPECT_EQ(GetX(), 21);
  EXPECT_EQ(GetY(), 6);
  SetTextJustify(kCenterText, kTopText);
  OutText("cd");
  EXPECT_EQ(GetX(), 21);
  SetTextJustify(kLeftText, kTopText);
  SetTextStyle(kDefaultFont, kVertDir, 1);
  OutText("ef");
  EXPECT_EQ(GetX(), 21);
  SetTextStyle(kSmallFont, kHorizDir, 4);
  OutText("Stat");
  EXPECT_EQ(GetX(), 21 + TextWidth("Stat"));
}

TEST_F(Text, TheTranscriptHoldsEveryCallWithItsScreenPosition) {
  const size_t mark = TranscriptMark();
  SetViewPort(10, 20, 300, 200, true);
  SetColor(4);
  OutTextXY(1, 2, "Min=");
  MoveTo(7, 8);
  SetColor(15);
  SetTextJustify(kRightText, kBottomText);
  OutText(ToCp1125("Выход"));
  const std::vector<DrawnText> t = TranscriptSince(mark);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].x, 11);
  EXPECT_EQ(t[0].y, 22);
  EXPECT_EQ(t[0].color, 4);
  EXPECT_EQ(t[0].text, "Min=");
  EXPECT_EQ(t[1].x, 17);
  EXPECT_EQ(t[1].y, 28);
  EXPECT_EQ(t[1].color, 15);
  EXPECT_EQ(ToUtf8(t[1].text), "Выход");
  EXPECT_TRUE(TranscriptSince(TranscriptMark()).empty());
}

TEST_F(Text, StrokedLabelsFitTheKindSelectorCells) {
  // The kind selector writes its labels at y = 0 in cells 28 x 9 pixels.
  SetTextStyle(kSmallFont, kHorizDir, 4);
  EXPECT_EQ(TextHeight("y(X)"), 9);
  for (const char* label : {"y(X)", "r(F)", "y(T)", "Stat", "Poly", "Gxy", "Brok"}) {
    SCOPED_TRACE(label);
    ClearDevice();
    SetViewPort(100, 50, 127, 58, true);
    OutTextXY(1, 0, label);
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    const int inside = gfxtest::CountSet(100, 50, 127, 58);
    EXPECT_GT(inside, 10);
    // Nothing was cut: the same label without the viewport has the same pixels.
    ClearDevice();
    OutTextXY(101, 50, label);
    EXPECT_EQ(gfxtest::CountSet(90, 40, 140, 70), inside);
    EXPECT_LE(TextWidth(label), 26);
  }
  // Size 5 is larger; widths add up.
  SetTextStyle(kSmallFont, kHorizDir, 5);
  EXPECT_EQ(TextHeight("X"), 12);
  EXPECT_GT(TextWidth("Min="), TextWidth("Min"));
}

TEST_F(Text, StrokedTextInXorModeIsErasedByDrawingItAgain) {
  SetTextStyle(kSmallFont, kHorizDir, 5);
  SetColor(15);
  OutTextXY(10, 10, "X+\x7FX");
  const Rows copy = Mask(0, 0, 60, 30);
  ClearDevice();
  SetFillStyle(kCloseDotFill, 6);
  Bar(0, 0, 60, 30);
  const std::vector<uint8_t> before = gfxtest::Snapshot();
  SetWriteMode(kXorPut);
  SetColor(9);
  OutTextXY(10, 10, "X+\x7FX");
  // Every pixel of the text XORed once: where strokes meet there are no holes.
  const Rows art = Art(0, 0, 60, 30);
  for (int y = 0; y <= 30; ++y) {
    for (int x = 0; x <= 60; ++x) {
      const uint8_t was = before[y * ScreenWidth() + x];
      const char want = copy[y][x] == '#' ? "0123456789ABCDEF"[was ^ 9] : (was ? '6' : '.');
      ASSERT_EQ(art[y][x], want) << x << "," << y;
    }
  }
  OutTextXY(10, 10, "X+\x7FX");
  EXPECT_EQ(gfxtest::Snapshot(), before);
}

TEST_F(Text, StrokedTextTurnsAndJustifiesLikeBitmapText) {
  SetTextStyle(kSmallFont, kHorizDir, 5);
  const int w = TextWidth("Gxy"), h = TextHeight("Gxy");
  SetTextJustify(kRightText, kBottomText);
  OutTextXY(200, 100, "Gxy");
  Box b = Bounds(100, 50, 300, 150);
  // Strokes may reach one pixel past the advance of the last glyph.
  EXPECT_LE(b.right, 200);
  EXPECT_GE(b.left, 200 - w);
  EXPECT_EQ(b.bottom, 99);  // the descender of y on the last row
  EXPECT_GE(b.top, 100 - h);
  ClearDevice();
  SetTextJustify(kLeftText, kTopText);
  SetTextStyle(kSmallFont, kVertDir, 5);
  OutTextXY(200, 100, "Gxy");
  b = Bounds(100, 50, 300, 200);
  EXPECT_GE(b.left, 200);
  EXPECT_LE(b.right, 200 + h - 1);
  EXPECT_GE(b.top, 99);
  EXPECT_LE(b.bottom, 100 + w);
  EXPECT_GT(b.bottom - b.top, b.right - b.left);  // reads upwards: taller than wide
}

}  // namespace
