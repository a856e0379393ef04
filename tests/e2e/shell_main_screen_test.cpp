// The main screen in the four display modes: start-up words, text line
// height, the frames and zones at their places, and whole-screen goldens.
// TALX1_UPDATE_GOLDEN=1 rewrites the golden PNGs instead of comparing.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "e2e_util.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/screen_layout.h"

namespace {

using e2e::Options;
const std::string kEdition(ui::Edition());

// Reads a PNG as 8-bit RGB rows; false when it cannot be read.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  rgb.assign(PNG_IMAGE_SIZE(image), 0);
  const bool ok = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return ok;
}

std::string TempDir(const std::string& name) {
  return e2e::FreshDir("shell_" + name);
}

struct Mode {
  const char* word;
  int driver, max_x, max_y, cell_height;
  bool colour;
};
// Test names and failure messages show the mode by its word, not its bytes.
void PrintTo(const Mode& m, std::ostream* os) {
  *os << m.word;
}
constexpr Mode kModes[] = {
    {"VGA", 9, 639, 479, 14, true},
    {"EGA", 3, 639, 349, 12, true},
    {"CGA", 1, 639, 199, 9, false},
    {"HERC", 7, 719, 347, 12, false},
};

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

class MainScreen : public ::testing::TestWithParam<Mode> {};

TEST_P(MainScreen, MatchesItsGolden) {
  const Mode& m = GetParam();
  driver::Driver d;
  ASSERT_TRUE(d.Start(Options({m.word}, e2e::WithEmptyDesktop(TempDir(m.word)))));
  const std::string state = d.State();
  EXPECT_TRUE(Contains(state, "\"driver\":" + std::to_string(m.driver))) << state;
  EXPECT_TRUE(Contains(state, "\"cell_height\":" + std::to_string(m.cell_height))) << state;

  const std::string name = "main_" + Lower(m.word) + "_" + std::string(kEdition) + ".png";
  const std::string golden = std::string(TALX1_SOURCE_DIR) + "/tests/golden/" + name;
  const std::string shot = TempDir(std::string(m.word) + "_shot") + "/" + name;
  ASSERT_TRUE(d.Shot(shot));
  if (const char* update = std::getenv("TALX1_UPDATE_GOLDEN"); update && *update == '1') {
    std::filesystem::copy_file(shot, golden, std::filesystem::copy_options::overwrite_existing);
    GTEST_SKIP() << "golden written: " << golden;
  }
  int gw = 0, gh = 0, sw = 0, sh = 0;
  std::vector<uint8_t> want, got;
  ASSERT_TRUE(ReadPng(golden, gw, gh, want)) << golden;
  ASSERT_TRUE(ReadPng(shot, sw, sh, got));
  ASSERT_EQ(sw, gw);
  ASSERT_EQ(sh, gh);
  EXPECT_EQ(sw, m.max_x + 1);
  EXPECT_EQ(sh, m.max_y + 1);
  size_t differing = 0, first = want.size();
  for (size_t i = 0; i < want.size(); ++i)
    if (want[i] != got[i]) {
      ++differing;
      if (first == want.size()) first = i;
    }
  EXPECT_EQ(differing, 0u) << "first difference at x=" << (first / 3) % gw
                           << " y=" << (first / 3) / gw << "; the screen is in " << shot;
  EXPECT_TRUE(d.Stop());
}

// The frames stand where the layout says in every mode: inside the graph
// window its background, left of the frames the screen background; the hint
// panel only with lines taller than 9 pixels; on the 720-pixel Hercules
// screen the right-hand frames reach x = 708 while the slot and mark zones
// still end at 626.
TEST_P(MainScreen, FramesAndZonesAtTheirPlaces) {
  const Mode& m = GetParam();
  driver::Driver d;
  const size_t start = d.Mark();
  ASSERT_TRUE(d.Start(Options({m.word}, e2e::WithEmptyDesktop(TempDir(m.word)))));
  const ui::ScreenLayout l = ui::ComputeLayout(m.max_x, m.max_y, m.cell_height);
  const int h = m.cell_height;
  EXPECT_EQ(l.MenuBarFrame, (ui::Rect{6, 4, m.max_x - 11, h + 4}));
  EXPECT_EQ(l.SelectionFrame.x2, m.max_x - 11);
  EXPECT_EQ(l.SlotRowZone, (ui::Rect{431, h + 26, 626, 2 * h + 26}));
  EXPECT_EQ(l.MarkRowZone, (ui::Rect{431, 2 * h + 27, 626, 2 * h + 30}));
  EXPECT_EQ(l.GraphZone, (ui::Rect{49, h + 37, 410, m.max_y - 25}));
  EXPECT_EQ(l.ToolbarZone, (ui::Rect{6, h + 14, 32, h + 194}));
  EXPECT_EQ(l.HasHintPanel, h > 9);
  if (std::string(m.word) == "HERC") {
    EXPECT_EQ(l.SelectionFrame.x2, 708);
  }

  // Colour indices as drawn: on the two-colour screens every colour but 0 is 1.
  const int graph = m.colour ? 1 : 0, screen = m.colour ? 7 : 1, panel = m.colour ? 15 : 0,
            status = m.colour ? 3 : 0;
  // Inside the graph window, left of the plotting area: its background.
  EXPECT_EQ(d.Pixel(l.GraphFrame.x1 + 2, (l.PlotArea.y1 + l.PlotArea.y2) / 2), graph);
  // Between the toolbar and the graph window, and below the frames: screen background.
  EXPECT_EQ(d.Pixel(40, m.max_y / 2), screen);
  EXPECT_EQ(d.Pixel(m.max_x / 2, m.max_y - 2), screen);
  // The hint panel with its title only when lines are taller than 9 pixels.
  bool status_title = false;
  for (const platform::DrawnText& t : d.TextsSince(start))
    status_title = status_title || t.text == ui::MsgUtf8(ui::MsgId::kMainTitleStatus);
  EXPECT_EQ(status_title, h > 9);
  if (l.HasHintPanel) {
    EXPECT_EQ(d.Pixel(520, (l.HintArea.y1 + l.HintArea.y2) / 2 + 10), panel);
  }
  // The selection window reaches max_x - 11 (its inside ends one pixel
  // before its bevel), right of the slot area's end at 626.
  EXPECT_EQ(d.Pixel(m.max_x - 12, l.SelectionFrame.y1 + 20), status);
  EXPECT_EQ(d.Pixel(m.max_x - 2, l.SelectionFrame.y1 + 20), screen);
  EXPECT_TRUE(d.Stop());
}

INSTANTIATE_TEST_SUITE_P(Modes, MainScreen, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                           return std::string(info.param.word);
                         });

TEST(StartUp, WordsChooseTheModeInAnyCaseAndTheLastWins) {
  struct {
    std::vector<std::string> words;
    int driver, cell_height;
  } cases[] = {
      {{"vga"}, 9, 14},
      {{"EGA", "CGA"}, 1, 9},
      {{"hello", "-f"}, 9, 14},  // other words change nothing: the detected VGA
      {{"cga", "Herc"}, 7, 12},
  };
  for (const auto& c : cases) {
    driver::Driver d;
    ASSERT_TRUE(d.Start(Options(c.words, TempDir("words"))));
    const std::string state = d.State();
    EXPECT_TRUE(Contains(state, "\"driver\":" + std::to_string(c.driver))) << state;
    EXPECT_TRUE(Contains(state, "\"cell_height\":" + std::to_string(c.cell_height))) << state;
    EXPECT_TRUE(d.Stop());
    EXPECT_EQ(d.ExitCode(), 0);
  }
}

// The title screen is shown on first use only: not when a desktop file exists.
TEST(StartUp, TitleScreenOnlyWithoutDesktopFile) {
  const std::string dir = TempDir("title");
  {
    driver::Driver d;
    ASSERT_TRUE(d.Start(Options({}, dir)));
    EXPECT_TRUE(Contains(d.State(), "\"title_screen_calls\":1"));
    EXPECT_TRUE(d.Stop());
  }
  // A desktop of five empty slots: the header alone (its name in lower case on disk).
  const unsigned char empty_desktop[12] = {0, 255};
  std::FILE* f = std::fopen((dir + "/talx1.dsk").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(empty_desktop, 1, sizeof empty_desktop, f), sizeof empty_desktop);
  std::fclose(f);
  driver::Driver d;
  ASSERT_TRUE(d.Start(Options({}, dir)));
  EXPECT_TRUE(Contains(d.State(), "\"title_screen_calls\":0")) << d.State();
  EXPECT_TRUE(d.Stop());
}

}  // namespace
