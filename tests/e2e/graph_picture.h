// Print-Screen's SVG picture of the graph window against the screen: a
// scenario presses the key where it stands, and the picture written beside
// the PNG, rendered without anti-aliasing at one unit a pixel, matches the
// screen's graph window (the plotting area with its scale labels) in at
// least 99 % of its pixels; the record it was written from agrees with the
// screen everywhere.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../svg_util.h"
#include "driver/driver.h"
#include "platform/svg_picture.h"
#include "shell/print_screen.h"
#include "ui/screen_layout.h"

namespace e2e {

inline void ExpectGraphPictureMatches(driver::Driver& d, const std::string& dir,
                                      const std::string& name) {
  shell::SetPrinterSink([](const std::vector<uint8_t>&) { return true; });
  ASSERT_TRUE(d.Key("PrintScreen"));
  shell::SetPrinterSink({});
  std::vector<std::filesystem::path> svgs;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".svg") svgs.push_back(e.path());
  ASSERT_EQ(svgs.size(), 1u) << "one picture beside the screen's PNG";
  std::ifstream in(svgs[0], std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string svg = text.str();
  std::filesystem::remove(svgs[0]);
  platform::SvgStats stats;
  EXPECT_EQ(platform::RecordedSvg(&stats), svg);
  EXPECT_EQ(stats.repaired_pixels, 0u) << "the record differs from the screen";
  const ui::Rect f = ui::Layout().LabelFrame;
  const svgtest::Comparison c = svgtest::CompareWithScreen(svg, dir, name, f.x1, f.y1, f.x2, f.y2);
  ASSERT_TRUE(c.rendered) << "rsvg-convert did not render " << dir << "/" << name << ".svg";
  EXPECT_LE(c.differ * 100, c.pixels)
      << c.differ << " of " << c.pixels << " pixels differ (" << dir << "/" << name << ".diff.png)";
  ::testing::Test::RecordProperty("svg_bytes", static_cast<int>(svg.size()));
  ::testing::Test::RecordProperty("svg_ops", static_cast<int>(stats.ops));
  ::testing::Test::RecordProperty("svg_differing_pixels", static_cast<int>(c.differ));
}

}  // namespace e2e
