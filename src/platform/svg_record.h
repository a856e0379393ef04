// The record behind the SVG picture (svg_record.cpp keeps it, svg_write.cpp
// writes it); nothing outside src/platform includes this.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics_internal.h"

namespace platform::svg {

enum class OpKind : uint8_t {
  kPixel,      // a: x, b: y (absolute), color
  kLine,       // Line(a, b, c, d)
  kRectangle,  // Rectangle(a, b, c, d)
  kBar,        // Bar(a, b, c, d)
  kStrokes,    // DrawStrokes of `count` strokes from `data`, color: the dots' colour
  kArc,        // Ellipse(a, b, c, d, e, f)
  kFlood,      // `count` spans from `data`, painted with the fill
  kText,       // OutTextXY(a, b, `count` bytes from `data`)
  kPixels,     // the pixels of `box`, row by row, `count` bytes from `data`
  kClear,      // `box` set to colour 0
};

// One drawing call as it was made: its arguments in its drawing state.
struct Op {
  OpKind kind = OpKind::kPixel;
  bool xor_op = false;  // changes pixels only by exclusive-or: drawn twice it is gone
  uint8_t color = 0;
  uint32_t state = 0;  // index into Record::states
  int32_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
  uint32_t data = 0, count = 0;
  gfx::Rect box;  // the pixels it may have changed, inside the area
};

// A screen rectangle saved while the record held `index` ops.
struct SavePoint {
  int64_t x = 0, y = 0;
  int width = 0, height = 0;
  uint64_t hash = 0;
  size_t index = 0;
};

struct Record {
  gfx::Rect area;  // empty: not recording
  std::vector<DrawState> states;
  std::vector<Op> ops;
  std::vector<Stroke> strokes;
  std::vector<gfx::SpanRow> spans;
  std::vector<uint8_t> bytes;
  std::vector<SavePoint> saves;  // oldest first
};

const Record& TheRecord();

}  // namespace platform::svg
