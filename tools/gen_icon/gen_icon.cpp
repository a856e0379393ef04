// Draws the program's icon from the art of its title picture: the histogram
// in the slot colours under the bell curve, the dotted grid and the axes with
// arrows, on a light grey card in the screen palette. One list of shapes is
// written both as an SVG and as RGBA PNGs (4 x 4 samples a pixel).
//
//   talx1-gen-icon OUTPUT_DIR      writes talx1.svg, talx1-48.png, talx1-128.png
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The icon is drawn on a square of kUnits units.
constexpr double kUnits = 128;

struct Point {
  double x, y;
};

// The colours of the program's screen palette the art uses.
constexpr uint32_t kBlack = 0x000000, kDarkBlue = 0x000055, kGreen = 0x00AA00, kDarkGrey = 0x555555,
                   kLightGrey = 0xAAAAAA, kWhite = 0xFFFFFF;
constexpr uint32_t kSlotColours[5] = {0x55FFFF, 0xAA00AA, 0x55FF55, 0xFF0000, 0xFFFFAA};

enum class Kind { kRoundRect, kCircle, kPolygon, kStroke };

// A filled shape, or a polyline stroked with round joins and ends.
struct Shape {
  Kind kind;
  uint32_t rgb;
  std::vector<Point> points;  // round rect: two corners; circle: the centre
  double size = 0;            // corner or circle radius, stroke width
};

// Axes at (kOx, kOy); the bell curve over the histogram's bars.
constexpr double kOx = 64, kOy = 94, kSigma = 20, kPeak = 56;

double Bell(double x) {
  const double d = x - kOx;
  return kOy - kPeak * std::exp(-d * d / (2 * kSigma * kSigma));
}

std::vector<Shape> IconShapes() {
  std::vector<Shape> s;
  // The card: its frame dark, as the picture's lower and right edges, and a
  // white bevel above the grey face.
  s.push_back({Kind::kRoundRect, kDarkGrey, {{6, 6}, {122, 122}}, 18});
  s.push_back({Kind::kRoundRect, kWhite, {{9, 9}, {119, 119}}, 15});
  s.push_back({Kind::kRoundRect, kLightGrey, {{11, 11}, {119, 119}}, 14});
  for (int y = 22; y <= 110; y += 12)
    for (int x = 16; x <= 112; x += 12)
      s.push_back({Kind::kCircle, kDarkGrey, {{x + 0.0, y + 0.0}}, 1.6});
  // Six bars of the histogram, in the slot colours as the picture has them.
  constexpr double kBar = 13;
  for (int i = -3; i < 3; ++i) {
    const double x0 = kOx + i * kBar, x1 = x0 + kBar;
    const double top = Bell(x0 + kBar / 2) + 3;
    s.push_back({Kind::kPolygon,
                 kSlotColours[(i + 4) % 5],
                 {{x0 + 1, top}, {x1 - 1, top}, {x1 - 1, kOy}, {x0 + 1, kOy}}});
  }
  // The axes with their arrows.
  s.push_back({Kind::kStroke, kBlack, {{16, kOy}, {108, kOy}}, 4});
  s.push_back({Kind::kPolygon, kBlack, {{106, kOy - 7}, {118, kOy}, {106, kOy + 7}}});
  s.push_back({Kind::kStroke, kBlack, {{kOx, 112}, {kOx, 26}}, 4});
  s.push_back({Kind::kPolygon, kBlack, {{kOx - 7, 28}, {kOx, 16}, {kOx + 7, 28}}});
  // The density of the normal law over the bars.
  Shape bell{Kind::kStroke, kBlack, {}, 5};
  for (double x = 18; x <= 110; x += 2) bell.points.push_back({x, Bell(x)});
  s.push_back(bell);
  // The picture's sine wave on the left and its parabola on the right.
  Shape sine{Kind::kStroke, kDarkBlue, {}, 4};
  for (double x = 17; x <= 45; x += 1)
    sine.points.push_back({x, 34 - 9 * std::sin((x - 17) / 4.5)});
  s.push_back(sine);
  Shape parabola{Kind::kStroke, kGreen, {}, 4};
  for (double x = 88; x <= 112; x += 1)
    parabola.points.push_back({x, 24 + (x - 100) * (x - 100) / 5.0});
  s.push_back(parabola);
  return s;
}

// ---- The SVG.

std::string Hex(uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFFu);
  return text;
}

std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  std::string t = text;
  while (t.back() == '0') t.pop_back();
  if (t.back() == '.') t.pop_back();
  return t;
}

std::string PointList(const std::vector<Point>& points) {
  std::string out;
  for (const Point& p : points) out += (out.empty() ? "" : " ") + Num(p.x) + "," + Num(p.y);
  return out;
}

std::string Svg(const std::vector<Shape>& shapes) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kUnits) + "\" height=\"" +
         Num(kUnits) + "\" viewBox=\"0 0 " + Num(kUnits) + " " + Num(kUnits) + "\">\n";
  for (const Shape& s : shapes) {
    const std::string fill = Hex(s.rgb);
    switch (s.kind) {
      case Kind::kRoundRect: {
        const Point a = s.points[0], b = s.points[1];
        out += "  <rect x=\"" + Num(a.x) + "\" y=\"" + Num(a.y) + "\" width=\"" + Num(b.x - a.x) +
               "\" height=\"" + Num(b.y - a.y) + "\" rx=\"" + Num(s.size) + "\" fill=\"" + fill +
               "\"/>\n";
        break;
      }
      case Kind::kCircle:
        out += "  <circle cx=\"" + Num(s.points[0].x) + "\" cy=\"" + Num(s.points[0].y) +
               "\" r=\"" + Num(s.size) + "\" fill=\"" + fill + "\"/>\n";
        break;
      case Kind::kPolygon:
        out += "  <polygon points=\"" + PointList(s.points) + "\" fill=\"" + fill + "\"/>\n";
        break;
      case Kind::kStroke:
        out += "  <polyline points=\"" + PointList(s.points) + "\" fill=\"none\" stroke=\"" + fill +
               "\" stroke-width=\"" + Num(s.size) +
               "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
        break;
    }
  }
  return out + "</svg>\n";
}

// ---- The raster.

double SegmentDistance(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool Covers(const Shape& s, Point p) {
  switch (s.kind) {
    case Kind::kRoundRect: {
      const Point a = s.points[0], b = s.points[1];
      const double r = s.size;
      const double cx = std::clamp(p.x, a.x + r, b.x - r), cy = std::clamp(p.y, a.y + r, b.y - r);
      return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y &&
             std::hypot(p.x - cx, p.y - cy) <= r;
    }
    case Kind::kCircle:
      return std::hypot(p.x - s.points[0].x, p.y - s.points[0].y) <= s.size;
    case Kind::kPolygon: {  // even-odd rule
      bool inside = false;
      const size_t n = s.points.size();
      for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point a = s.points[i], b = s.points[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
          inside = !inside;
      }
      return inside;
    }
    case Kind::kStroke:
      for (size_t i = 0; i + 1 < s.points.size(); ++i)
        if (SegmentDistance(p, s.points[i], s.points[i + 1]) <= s.size / 2) return true;
      return false;
  }
  return false;
}

// RGBA bytes of the icon at size x size pixels: each sample takes the colour
// of the last shape over it; samples outside every shape are transparent.
std::vector<uint8_t> Raster(const std::vector<Shape>& shapes, int size) {
  constexpr int kSamples = 4;
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
  const double unit = kUnits / size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Point p{(x + (sx + 0.5) / kSamples) * unit, (y + (sy + 0.5) / kSamples) * unit};
          const Shape* top = nullptr;
          for (const Shape& s : shapes)
            if (Covers(s, p)) top = &s;
          if (!top) continue;
          r += (top->rgb >> 16) & 0xFF;
          g += (top->rgb >> 8) & 0xFF;
          b += top->rgb & 0xFF;
          a += 1;
        }
      }
      uint8_t* px = &rgba[(static_cast<size_t>(y) * size + x) * 4];
      if (a > 0) {  // straight (not premultiplied) alpha
        px[0] = static_cast<uint8_t>(std::lround(r / a));
        px[1] = static_cast<uint8_t>(std::lround(g / a));
        px[2] = static_cast<uint8_t>(std::lround(b / a));
      }
      px[3] = static_cast<uint8_t>(std::lround(255.0 * a / (kSamples * kSamples)));
    }
  }
  return rgba;
}

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int size) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  const bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  const std::vector<Shape> shapes = IconShapes();
  bool ok = WriteText(dir + "/talx1.svg", Svg(shapes));
  for (int size : {48, 128})
    ok =
        WritePng(dir + "/talx1-" + std::to_string(size) + ".png", Raster(shapes, size), size) && ok;
  if (!ok) std::fprintf(stderr, "%s: cannot write the icon into %s\n", argv[0], dir.c_str());
  return ok ? 0 : 1;
}
