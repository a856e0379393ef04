// The SVG picture against the screen: renders an SVG document with the
// Debian renderer rsvg-convert (librsvg2-bin, installed by tools/setup.sh)
// without anti-aliasing at one pixel a screen pixel (a picture of a screen
// whose pixels are not square is drawn to that size), and counts the pixels
// that differ from the screen's rectangle under it. The files stay in the test's own
// directory: name.svg, name.png (the rendering) and, when pixels differ,
// name.diff.png (differing pixels red over a dimmed copy of the screen) and
// name.screen.png (the whole screen).
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace svgtest {

struct Comparison {
  bool rendered = false;  // the renderer ran and its picture has the rectangle's size
  size_t pixels = 0;      // of the rectangle
  size_t differ = 0;
  std::string rendering;  // the PNG's path
};

inline Comparison CompareWithScreen(const std::string& svg, const std::string& dir,
                                    const std::string& name, int left, int top, int right,
                                    int bottom) {
  Comparison c;
  const std::string svg_path = dir + "/" + name + ".svg", css = dir + "/crisp.css";
  c.rendering = dir + "/" + name + ".png";
  std::ofstream(svg_path, std::ios::binary) << svg;
  std::ofstream(css) << "* { shape-rendering: crispEdges; }\n";
  const std::string command =
      "rsvg-convert -s '" + css + "' -w " + std::to_string(right - left + 1) + " -h " +
      std::to_string(bottom - top + 1) + " -o '" + c.rendering + "' '" + svg_path + "'";
  if (std::system(command.c_str()) != 0) return c;
  int w = 0, h = 0;
  std::vector<uint32_t> rgb;
  if (!platform::LoadPngRgb(c.rendering, w, h, rgb)) return c;
  if (w != right - left + 1 || h != bottom - top + 1) return c;
  c.rendered = true;
  const uint8_t* fb = platform::FrameBuffer();
  const int sw = platform::ScreenWidth();
  std::vector<uint32_t> diff(rgb.size());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t want = platform::ColorRGB(fb[(top + y) * sw + left + x]) & 0xFFFFFF;
      const size_t at = static_cast<size_t>(y) * w + x;
      const bool same = (rgb[at] & 0xFFFFFF) == want;
      c.differ += !same;
      diff[at] = same ? (want >> 2) & 0x3F3F3F : 0xFF0000;
    }
  }
  c.pixels = static_cast<size_t>(w) * h;
  if (c.differ > 0) {
    platform::SavePngRgb(dir + "/" + name + ".diff.png", w, h, diff);
    platform::SavePng(dir + "/" + name + ".screen.png");
  }
  return c;
}

}  // namespace svgtest
