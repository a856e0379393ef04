// F1 in every place the learner types or chooses something opens the help
// topic about that place, in the edition of this test binary: the file
// chooser and its name field, the text editor, an object's formula, the
// interval and number prompts, the formula windows of the commands and
// their pop-ups. After Esc the place waits as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "e2e_util.h"
#include "ui/help.h"

namespace {

// Topics of the help file (46 of them): the last four belong to the text
// editor, the menu bar, the formula editor and the file chooser.
enum Topic {
  kNewObject = 1,
  kEditParameters = 3,
  kCircle = 9,
  kInequality = 15,
  kPolylineLength = 21,
  kDistance = 22,
  kTransform = 23,
  kIntegral = 24,
  kAreaByPoints = 30,
  kScale = 33,
  kPlotPoints = 34,
  kPearson = 39,
  kCalculator = 41,
  kTextEditor = 43,
  kFormulaEditor = 45,
  kFileChooser = 46,
};

// A step: a key name, "type TEXT", or "menu M R" (pull-down M, row R).
using Steps = std::vector<std::string>;

bool RunSteps(driver::Driver& d, const Steps& steps) {
  for (const std::string& s : steps) {
    if (s.rfind("type ", 0) == 0) {
      if (!d.Type(s.substr(5))) return false;
    } else if (s.rfind("menu ", 0) == 0) {
      e2e::ChooseMenu(d, s[5] - '0', s[7] - '0');
    } else if (!d.Key(s)) {
      return false;
    }
  }
  return true;
}

// The desktop every place starts from: slot 1 the density y = 1/4 on
// [0, 4], slot 2 a sample of eight values on [0, 4] in four intervals, slot
// 3 a closed square polyline; slots 4 and 5 empty. Made once by the program.
const std::string& Desktop() {
  static const std::string bytes = [] {
    const std::string dir = e2e::WithEmptyDesktop(e2e::FreshDir("help_desktop"));
    driver::Driver d;
    Steps make = {"Alt-X", "F4", "type 1/4", "Enter", "type 0", "Enter", "type 4", "Enter"};
    make.insert(make.end(), {"Alt-S", "F4", "Enter"});
    for (const char* v : {"0.5", "1.5", "1.5", "2.5", "2.5", "2.5", "3.5", "3.5"})
      make.insert(make.end(), {std::string("type ") + v, "Enter"});
    make.back() = "F2";
    make.insert(make.end(), {"type 0", "Enter", "type 4", "Enter", "type 4", "Enter"});
    make.insert(make.end(), {"Alt-B", "F4", "Enter", "Enter"});
    for (const char* p : {"0 0", "1 0", "1 1", "0 1"})
      make.insert(make.end(), {std::string("type ") + p, "Enter"});
    make.back() = "F2";
    if (!d.Start(e2e::Options({"VGA"}, dir)) || !RunSteps(d, make)) return std::string();
    d.Stop();  // the desktop is written at the end
    std::ifstream in(dir + "/TALX1.DSK", std::ios::binary);
    std::string got{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove_all(dir);
    return got;
  }();
  return bytes;
}

int Depth(driver::Driver& d) {
  const std::string s = d.State();
  const size_t at = s.find("\"windows\":{\"depth\":");
  return at == std::string::npos ? -1 : std::stoi(s.substr(at + 19));
}

struct Place {
  const char* name;
  Steps steps;  // from the main screen to the place
  int topic;
};

TEST(HelpPlaces, F1OpensTheTopicAboutThePlace) {
  ASSERT_GT(Desktop().size(), 12u);
  const Place places[] = {
      {"file chooser of F3", {"F3"}, kFileChooser},
      {"its name field", {"F3", "Enter"}, kFileChooser},
      {"file chooser of a new name", {"menu 0 5"}, kFileChooser},
      {"file chooser of a data file",
       {"Alt-S", "F4", "Down", "Down", "Down", "Enter"},
       kFileChooser},
      {"text editor of a new sample", {"Alt-S", "F4", "Enter"}, kTextEditor},
      {"text editor of the frequency table", {"Alt-2", "menu 5 1"}, kTextEditor},
      {"formula of a new function", {"Alt-X", "F4"}, kFormulaEditor},
      {"interval of a new function", {"Alt-X", "F4", "Enter"}, kNewObject},
      {"interval of a function changed", {"Alt-1", "menu 0 2"}, kEditParameters},
      {"intervals of a sample", {"Alt-2", "menu 0 2"}, kEditParameters},
      {"plotting points", {"menu 4 2"}, kPlotPoints},
      {"user scale by Alt-U", {"Alt-U"}, kScale},
      {"limits of F10", {"F10"}, kIntegral},
      {"level of the Pearson test", {"menu 5 3"}, kPearson},
      {"point numbers of a polyline", {"Alt-3", "menu 2 7"}, kPolylineLength},
      {"deformation factors", {"Alt-3", "menu 2 9", "Enter"}, kTransform},
      {"sign of an inequality", {"menu 2 1", "Down"}, kInequality},
      {"its number a", {"menu 2 1", "Enter"}, kInequality},
      {"way of a circle", {"menu 0 8"}, kCircle},
      {"centre and radius of a circle", {"menu 0 8", "Up", "Enter"}, kCircle},
      {"way of the distance point", {"menu 2 8", "Down"}, kDistance},
      {"weight of the area by points",
       {"menu 3 6", "Enter", "Shift-Right", "Shift-Down", "Enter", "Esc"},
       kAreaByPoints},
      {"calculator", {"Alt-C"}, kCalculator},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.name);
    const std::string dir = e2e::FreshDir("help_places");
    std::ofstream(dir + "/TALX1.DSK", std::ios::binary) << Desktop();
    driver::Driver d;
    ASSERT_TRUE(d.Start(e2e::Options({"VGA"}, dir)));
    ASSERT_TRUE(RunSteps(d, p.steps));
    const int depth = Depth(d);
    ASSERT_GT(depth, 0) << "the place is open";
    ASSERT_TRUE(d.Key("F1"));
    EXPECT_EQ(ui::HelpRequestLog().shown_topic, p.topic);
    ASSERT_TRUE(d.Key("Esc"));
    EXPECT_EQ(ui::HelpRequestLog().shown_topic, 0);
    EXPECT_EQ(Depth(d), depth) << "the place waits again";
    d.Stop();
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
