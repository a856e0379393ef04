// What the scenario tests of pointing at the graph share: the program on the
// VGA screen with an empty desktop, typing objects in (functions and
// relations), the menus, the texts of the coordinate strip and the graph
// area's pixels.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "driver/driver.h"
#include "e2e_util.h"
#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "objects/graph_object.h"
#include "objects/kinds.h"
#include "objects/scale.h"
#include "objects/slots.h"
#include "shell/shell_state.h"
#include "ui/screen_layout.h"

namespace e2e {

using formula::Real;

inline constexpr int kH = 14;  // CellHeight on the VGA screen

class Pointing : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = FreshDir("pointing");
    std::ofstream(dir_ + "/TALX1.DSK", std::ios::binary)
        .write("\x00\xff\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12);
    ASSERT_TRUE(d.Start(Options({"VGA"}, dir_)));
  }
  void TearDown() override { d.Stop(); }

  void NewFunction(const std::string& y, const std::string& a = "", const std::string& b = "") {
    ASSERT_TRUE(d.Key("F4"));
    Answer(y);
    Answer(a);
    Answer(b);
  }
  // A relation G(x, y) = 0 typed in (kind G(x,y)=0, F4) on the default domain.
  void NewRelation(const std::string& g) {
    ASSERT_TRUE(d.Key("Alt-G"));
    ASSERT_TRUE(d.Key("F4"));
    Answer(g);
    for (int i = 0; i < 4; ++i) Answer("");
    ASSERT_NE(objects::CurrentSlotObject(), nullptr);
    ASSERT_EQ(objects::CurrentSlotObject()->KindCode(), objects::kKindRelation);
  }
  void Answer(const std::string& text) { e2e::Answer(d, text); }
  // Opens pull-down `menu` from the bar and chooses row `row`.
  void Menu(int menu, int row) { e2e::ChooseMenu(d, menu, row); }
  // The screen pixel of graph-area pixel (column, row).
  static int ScreenXOf(int column) { return kPlot.x1 + column; }
  static int ScreenYOf(int row) { return kPlot.y1 + row; }

  // The texts of the coordinate strip drawn since the mark, in order.
  std::vector<std::string> StripTexts(size_t mark) {
    std::vector<std::string> out;
    for (const auto& t : d.TextsSince(mark))
      if (t.x == 50 && t.y == kH + 17 && t.color == 0) out.push_back(t.text);
    return out;
  }
  // The last strip text after the key (or "" when none was written).
  std::string StripAfter(const std::string& key) {
    const size_t mark = d.Mark();
    EXPECT_TRUE(d.Key(key)) << key;
    const auto texts = StripTexts(mark);
    return texts.empty() ? "" : texts.back();
  }
  std::string StripAfterClick(int x, int y) {
    const size_t mark = d.Mark();
    EXPECT_TRUE(d.Click(x, y));
    const auto texts = StripTexts(mark);
    return texts.empty() ? "" : texts.back();
  }
  // The pixels of the graph area and the strip above it.
  std::vector<int> Picture() {
    std::vector<int> p;
    for (int y = kH + 16; y <= kPlot.y2; ++y)
      for (int x = kPlot.x1; x <= kPlot.x2; ++x) p.push_back(d.Pixel(x, y));
    return p;
  }
  int CountInGraph(int colour) {
    int n = 0;
    for (int y = kPlot.y1; y <= kPlot.y2; ++y)
      for (int x = kPlot.x1; x <= kPlot.x2; ++x) n += d.Pixel(x, y) == colour;
    return n;
  }
  // The texts drawn by a key (the boxes it opened among them), as UTF-8.
  std::vector<std::string> TextsAfter(const std::string& key) {
    const size_t mark = d.Mark();
    EXPECT_TRUE(d.Key(key)) << key;
    std::vector<std::string> out;
    for (const auto& t : d.TextsSince(mark)) out.push_back(t.text);
    return out;
  }
  static bool Has(const std::vector<std::string>& texts, std::string_view s) {
    return std::find(texts.begin(), texts.end(), s) != texts.end();
  }
  static bool HasPrefix(const std::vector<std::string>& texts, std::string_view s) {
    for (const auto& t : texts)
      if (t.rfind(s, 0) == 0) return true;
    return false;
  }
  bool Drew(size_t mark, std::string_view utf8) {
    for (const auto& t : d.TextsSince(mark))
      if (t.text == utf8) return true;
    return false;
  }

  static inline const ui::Rect kPlot = ui::ComputeLayout(639, 479, kH).PlotArea;
  objects::ScaleState& Scale() { return objects::Scale(); }
  objects::GraphObject* Slot(int n) { return objects::SlotObject(n); }

  std::string dir_;
  driver::Driver d;
};

}  // namespace e2e
