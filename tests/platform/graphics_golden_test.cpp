// One picture with every primitive and both fonts, compared with
// tests/golden/primitives.png (TALX1_UPDATE_GOLDEN=1 rewrites it).
#include <gtest/gtest.h>

#include <string>

#include "../golden_util.h"
#include "platform/codepage.h"
#include "platform/graphics.h"

using namespace platform;

namespace {

// Draws one fixed scene through the graphics module and compares the screen with a stored picture,
// so a changed pixel in a primitive or font shows up. The strings are written in UTF-8 and pass
// through this helper, which converts them to the code page bytes that OutTextXY draws. Colour,
// font, line style, write mode and viewport stay set from one call to the next, so the parts of
// the scene depend on their order and put back what the following ones rely on. Moving or adding a
// call can therefore change pixels far from it.
void Text(int x, int y, const char* utf8) {
  OutTextXY(x, y, ToCp1125(utf8));
}

void DrawPrimitivesScene() {
  // The program's palette changes.
  SetPalette(12, 7);
  SetPalette(4, 100);
  SetPalette(13, 55);
  SetPalette(9, 72);
  SetPalette(6, 127);
  SetPalette(14, 127);
  SetPalette(1, 0);

  // Swatches of the 16 colours.
  for (int c = 0; c < 16; ++c) {
    SetFillStyle(kSolidFill, c);
    // Each bar is 18 pixels wide in a step of 20, which leaves a gap of 2; the last ends at 325,
    // inside the frame's right edge at 327.
    Bar(8 + c * 20, 4, 8 + c * 20 + 17, 17);
  }
  SetColor(15);
  Rectangle(6, 2, 8 + 16 * 20 - 1, 19);

  // Bitmap font, size 1: ASCII, Cyrillic, Ukrainian, arrows, box drawing.
  SetColor(15);
  Text(8, 26, " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`");
  Text(8, 36, "abcdefghijklmnopqrstuvwxyz{|}~ ↑↓→← ►◄ ⌂ Ёё №");
  SetColor(11);
  Text(8, 46, "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ абвгдежзийклмнопрстуфхцчшщъыьэюя");
  SetColor(14);
  Text(8, 56, "Ґґ Єє Іі Її: Виберiть потрiбне меню");
  SetColor(10);
  Text(8, 68, "┌──┬──┐ ╔══╦══╗ ░░▒▒▓▓██");
  Text(8, 76, "│  │  │ ║  ║  ║ ▄▄▀▀▌▐");
  Text(8, 84, "├──┼──┤ ╠══╬══╣ ╒═╕╓─╖");
  Text(8, 92, "└──┴──┘ ╚══╩══╝ ╘═╛╙─╜");
  // Size 2.
  SetTextStyle(kDefaultFont, kHorizDir, 2);
  SetColor(13);
  Text(8, 104, "Ґ ґ Є є І і Ї ї  ЖЩЯ жщя  Ab1");
  SetTextStyle(kDefaultFont, kHorizDir, 1);

  // Stroked font, sizes 4 and 5.
  SetColor(15);
  SetTextStyle(kSmallFont, kHorizDir, 4);
  for (int i = 0; i < 7; ++i) {
    static const char* const kKinds[] = {"y(X)", "r(F)", "y(T)", "Stat", "Poly", "Gxy", "Brok"};
    Text(8 + 28 * i + 1, 124, kKinds[i]);
  }
  Image cell;
  // Takes the cell of the fourth label, Stat, x 92 to 119, and puts it back inverted in the same
  // place.
  GetImage(8 + 28 * 3, 124, 8 + 28 * 3 + 27, 124 + 8, cell);
  PutImage(8 + 28 * 3, 124, cell, kNotImage);
  Text(210, 124, "Min=-1.25E+03 Max=0.5 X=2 Y=-7");
  SetTextStyle(kSmallFont, kHorizDir, 5);
  // A hex escape runs on over any hex digits that follow; X and Y are none, so each escape stays
  // the single byte 7F.
  Text(8, 138, "0123456789 X+\x7FX Y+\x7FY ABCDEFGHIJKLM abcdefghijklm");
  Text(8, 154, "NOPQRSTUVWXYZ nopqrstuvwxyz ()[]{}<>=+-*/^.,:;!?");

  // Lines: a fan of slopes, the styles, thick lines.
  SetTextStyle(kDefaultFont, kHorizDir, 1);
  SetColor(14);
  // The first fan ends along the top and gives the steep slopes, the second ends along the right
  // side and gives the shallow ones.
  for (int i = 0; i <= 8; ++i) Line(20, 250, 20 + i * 8, 180);
  for (int i = 0; i <= 8; ++i) Line(20, 250, 90, 250 - i * 8);
  const int styles[] = {kSolidLn, kDottedLn, kCenterLn, kDashedLn, kUserBitLn};
  for (int i = 0; i < 5; ++i) {
    SetColor(9 + i);
    SetLineStyle(styles[i], 0xAAAA, kNormWidth);
    Line(110, 180 + i * 6, 250, 180 + i * 6);
    SetLineStyle(styles[i], 0xAAAA, kThickWidth);
    Line(110, 214 + i * 8, 250, 214 + i * 8);
  }
  SetLineStyle(kSolidLn, 0, kNormWidth);

  // Rectangles and XOR drawing.
  SetColor(2);
  Rectangle(270, 180, 330, 250);
  SetColor(15);
  SetWriteMode(kXorPut);
  Rectangle(280, 190, 340, 240);
  Line(270, 180, 340, 240);
  // Without this the bars and curves below would be XORed with what is under them.
  SetWriteMode(kCopyPut);

  // Bars with every fill pattern.
  const uint8_t checker[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
  // The last round takes the checker pattern in place of a numbered style. Six bars fit in a row:
  // p = 7 lands at x = 404, y = 220.
  for (int p = 0; p <= kUserFill; ++p) {
    if (p == kUserFill) {
      SetFillPattern(checker, 15);
    } else {
      SetFillStyle(p, 1 + p % 15);
    }
    const int x = 360 + (p % 6) * 44, y = 180 + (p / 6) * 40;
    Bar(x, y, x + 39, y + 35);
    SetColor(7);
    Rectangle(x - 1, y - 1, x + 40, y + 36);
  }

  // Circles, arcs and ellipses.
  SetColor(11);
  Circle(60, 320, 40);
  Circle(60, 320, 3);
  SetColor(12);
  Arc(160, 320, 0, 90, 40);
  SetColor(13);
  Arc(160, 320, 180, 300, 30);
  SetColor(14);
  Ellipse(260, 320, 110, 300, 20, 40);
  SetColor(8);
  // The angles run on through 0, from 300 round to 110, and complete the ellipse begun above.
  Ellipse(260, 320, 300, 110, 20, 40);
  SetColor(10);
  Ellipse(360, 320, 0, 360, 50, 20);
  SetLineStyle(kSolidLn, 0, kThickWidth);
  SetColor(15);
  Circle(460, 320, 30);
  SetLineStyle(kSolidLn, 0, kNormWidth);

  // Flood fill of a shape with a gap-free border, solid and patterned.
  SetColor(8);
  Rectangle(520, 280, 630, 360);
  // The diagonal splits the rectangle into two triangles, and both fills stop at colour 8. The
  // point (600, 300) lies above the diagonal, (540, 340) below it.
  Line(520, 280, 630, 360);
  SetFillStyle(kSolidFill, 14);
  FloodFill(600, 300, 8);
  SetFillStyle(kHatchFill, 4);
  FloodFill(540, 340, 8);

  // Justification around cross marks, and vertical text.
  struct J {
    int h, v;
  } justs[] = {{kLeftText, kTopText},    {kCenterText, kTopText},    {kRightText, kTopText},
               {kLeftText, kCenterText}, {kCenterText, kCenterText}, {kRightText, kCenterText},
               {kLeftText, kBottomText}, {kCenterText, kBottomText}, {kRightText, kBottomText}};
  for (int i = 0; i < 9; ++i) {
    // A grid of three by three: i = 4 gives the anchor (200, 418), which the cross marks.
    const int x = 90 + (i % 3) * 110, y = 390 + (i / 3) * 28;
    SetColor(4);
    Line(x - 4, y, x + 4, y);
    Line(x, y - 4, x, y + 4);
    SetColor(15);
    SetTextJustify(justs[i].h, justs[i].v);
    Text(x, y, "Justify");
  }
  SetTextJustify(kLeftText, kTopText);
  SetColor(7);
  SetTextStyle(kDefaultFont, kVertDir, 1);
  Text(420, 380, "Вертикаль");
  SetTextStyle(kSmallFont, kVertDir, 4);
  Text(440, 380, "Stat Gxy");
  SetTextStyle(kDefaultFont, kHorizDir, 1);

  // A viewport with clipping: a line, a circle and text cut at its edges.
  SetViewPort(470, 380, 630, 470, true);
  SetFillStyle(kSolidFill, 3);
  // Coordinates now count from the viewport's corner, so this bar fills it exactly, from (470,
  // 380) to (630, 470).
  Bar(0, 0, 160, 90);
  SetColor(15);
  Rectangle(0, 0, 160, 90);
  SetColor(10);
  Line(-50, 80, 200, 10);
  Circle(150, 80, 30);
  SetColor(15);
  Text(100, 40, "Clipped text");
  SetTextStyle(kSmallFont, kHorizDir, 5);
  Text(110, 60, "Stroked clip");
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
}

TEST(GraphicsGolden, PrimitivesScene) {
  ASSERT_TRUE(InitGraph(kDriverVGA, 2));
  DrawPrimitivesScene();
  EXPECT_TRUE(golden::MatchesGolden("primitives"));
  CloseGraph();
}

}  // namespace
