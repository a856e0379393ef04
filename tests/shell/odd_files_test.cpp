// Every reader of outside data takes only a regular file: a FIFO, a socket,
// a device, a directory, or a link to one, is refused at once as a file that
// cannot be read. (A FIFO used to block the open for ever, a device to read
// for ever.)
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "../odd_files.h"
#include "../work_dir.h"
#include "formula/evaluator.h"
#include "objects/default_formulas.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "shell/desktop.h"
#include "shell/title_screen.h"
#include "stats/polyline.h"
#include "stats/sample.h"
#include "stats/value_table.h"
#include "ui/help.h"
#include "ui/text_editor.h"

namespace {

// Answers every wait with Esc: a reader's refusal box closes at once.
struct EscapeBackend final : platform::Backend {
  bool Open() override { return true; }
  void Close() override {}
  void Pump(bool wait) override {
    if (wait) platform::PostKey(platform::KeyWord(27, 1));
  }
  void Delay(int) override {}
  uint32_t TicksMs() override { return ++ms; }
  uint32_t ms = 0;
};

class NotRegularFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    work_.Enter("odd");  // the objects' scratch files go there
    formula::InitEvaluator();
    ASSERT_TRUE(objects::InitDefaultFormulas());
    stats::RegisterTableKinds();
    char tmpl[] = "/tmp/talx1-sp-XXXXXX";  // short enough for a socket's name
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    platform::ResetInput();
    platform::SetBackend(&backend_);
    ASSERT_TRUE(platform::InitGraph(platform::kDriverVGA, 2));
  }
  void TearDown() override {
    platform::CloseGraph();
    platform::SetBackend(nullptr);
    platform::ResetInput();
    std::filesystem::remove_all(dir_);
    work_.Leave();
  }
  testutil::WorkDir work_;
  EscapeBackend backend_;
  std::string dir_;
};

TEST_F(NotRegularFiles, EveryReaderRefusesThemAtOnce) {
  struct Reader {
    const char* name;
    std::function<bool(const std::string&)> reads;  // true when the reader took the file
  } readers[] = {
      {"desktop",
       [](const std::string& p) {
         shell::DesktopContents c;
         return shell::ReadDesktopFile(p, c) != shell::DesktopError::kNotDesktop;
       }},
      {"sample",
       [](const std::string& p) {
         stats::SampleObject s(11);
         s.inputFileName.Assign(p);
         return s.ReadVariantsFile();
       }},
      {"value table",
       [](const std::string& p) {
         stats::TableObject t(11);
         t.inputFileName.Assign(p);
         return t.ReadTableFile();
       }},
      {"polyline",
       [](const std::string& p) {
         stats::PolylineObject l(11);
         l.inputFileName.Assign(p);
         return l.ReadTableFile();
       }},
      {"editor's file", [](const std::string& p) { return !ui::LinesOfFile(p).empty(); }},
      {"help file", [](const std::string& p) { return ui::OpenHelpFile(p); }},
      {"title picture", [](const std::string& p) { return shell::DrawTitlePicture(p, 0, 0); }},
  };
  for (testutil::OddFile kind : testutil::AllOddFiles()) {
    const std::string name = testutil::OddFileName(kind);
    if (!testutil::MakeOddFile(dir_, name, kind)) continue;  // a device needs root
    for (const Reader& r : readers) {
      SCOPED_TRACE(name + " read as " + r.name);
      EXPECT_FALSE(r.reads(dir_ + "/" + name));
    }
  }
  // A link to a good data file is read through by the data-file readers.
  std::ofstream(dir_ + "/data.txt") << "1 1 2 4 3 9 4 16 5 25 6 36";
  std::filesystem::create_symlink("data.txt", dir_ + "/link.txt");
  for (size_t i : {1u, 2u, 3u, 4u})
    EXPECT_TRUE(readers[i].reads(dir_ + "/link.txt")) << readers[i].name;
  ui::CloseHelpFile();
}

}  // namespace
