// The command line through the real program: --help and --version answer in
// the edition's language and end it at once with 0, before any window or
// file; every other word keeps its meaning (a display mode, or nothing).
#include <gtest/gtest.h>

#include <filesystem>

#include "driver/driver.h"
#include "e2e_util.h"
#include "platform/graphics.h"
#include "shell/command_line.h"
#include "ui/messages.h"

namespace {

using M = ui::MsgId;

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = e2e::FreshDir("cli"); }
  void TearDown() override {
    d.Stop();
    std::filesystem::remove_all(dir_);
  }
  // Runs the program on the words; what it printed on standard output.
  std::string Run(const std::vector<std::string>& words) {
    testing::internal::CaptureStdout();
    const bool started = d.Start(e2e::Options(words, dir_));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(started);
    return out;
  }
  driver::Driver d;
  std::string dir_;
};

TEST_F(CommandLine, HelpAndVersionAnswerAndEndAtOnce) {
  const struct {
    std::vector<std::string> words;
    std::string text;
  } cases[] = {
      {{"--help"}, shell::HelpText()},
      {{"--version"}, shell::VersionText()},
      {{"EGA", "--version", "--help"}, shell::VersionText()},  // the first of them counts
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.words), c.text) << c.words.back();
    EXPECT_TRUE(d.Finished());
    EXPECT_EQ(d.ExitCode(), 0);
    EXPECT_FALSE(platform::GraphActive()) << "no window was opened";
    d.Stop();
    EXPECT_TRUE(std::filesystem::is_empty(dir_)) << "no desktop written";
  }
  // In the edition's language, with its words, files and keys.
  const std::string help = shell::HelpText();
  for (M id : {M::kCliIntro, M::kCliWords, M::kCliFiles, M::kCliKeys, M::kCliGraph})
    EXPECT_NE(help.find(ui::MsgUtf8(id)), std::string::npos) << static_cast<int>(id);
  EXPECT_NE(help.find(std::string(ui::MsgUtf8(M::kCliCommand)) + " [EGA|CGA|VGA|HERC]"),
            std::string::npos);
  EXPECT_NE(help.find(std::string(ui::MsgUtf8(M::kHelpFileName)) + "\n"), std::string::npos)
      << "the help file's path";
  EXPECT_NE(shell::VersionText().find(ui::MsgUtf8(M::kCliEdition)), std::string::npos);
}

TEST_F(CommandLine, OtherWordsKeepTheirMeaning) {
  const struct {
    std::vector<std::string> words;
    int height;
  } cases[] = {
      {{"-h"}, 480},
      {{"help", "--HELP", "--versions"}, 480},
      {{"--help=1", "ega"}, 350},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.words), "");
    EXPECT_FALSE(d.Finished());
    EXPECT_EQ(platform::ScreenHeight(), c.height);
    d.Stop();
  }
}

}  // namespace
