// The program confined to its directory, as the scenario tests and the
// random runs run it: the file chooser has no parent entry at that root and
// cannot leave it, typed names and links that lead out are refused as files
// that cannot be used (a load ignores them, a save says "file error"), and
// Print-Screen sends nothing to a printer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "e2e_util.h"
#include "objects/slots.h"
#include "platform/files.h"
#include "platform/state_dump.h"
#include "shell/desktop.h"
#include "ui/messages.h"

namespace {

namespace fs = std::filesystem;
using M = ui::MsgId;

class Confined : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = e2e::FreshDir("confined");
    outside_ = dir_ + "_outside";  // beside it, as the links below lead
    fs::remove_all(outside_);
    fs::create_directories(outside_);
    std::ofstream(outside_ + "/out.dsk", std::ios::binary) << "outside";
    fs::create_directories(dir_ + "/sub");
    fs::create_directory_symlink(outside_, dir_ + "/link-out");
    fs::create_symlink(outside_ + "/out.dsk", dir_ + "/link-out.dsk");
    e2e::WithEmptyDesktop(dir_);
    ASSERT_TRUE(d.Start(e2e::Options({"VGA"}, dir_)));
  }
  void TearDown() override {
    d.Stop();
    EXPECT_EQ(Outside(), std::vector<std::string>{"out.dsk outside"});
    EXPECT_EQ(platform::RootDirectory(), "");  // the driver lets go of the root
    fs::remove_all(dir_);
    fs::remove_all(outside_);
  }
  std::vector<std::string> Outside() {
    std::vector<std::string> entries;
    for (const auto& e : fs::directory_iterator(outside_)) {
      std::ifstream in(e.path(), std::ios::binary);
      entries.push_back(e.path().filename().string() + " " +
                        std::string(std::istreambuf_iterator<char>(in), {}));
    }
    return entries;
  }
  // The chooser's section of the state dump.
  std::string Chooser() {
    const std::string s = d.State();
    const size_t at = s.find("\"file_chooser\":");
    return at == std::string::npos ? "" : s.substr(at, s.find('}', at) - at);
  }
  std::string Shown() {
    const std::string c = Chooser();
    const size_t at = c.find("\"shown\":");
    return at == std::string::npos ? "" : c.substr(at + 8);
  }
  bool Drawn(size_t mark, std::string_view utf8) {
    for (const auto& t : d.TextsSince(mark))
      if (t.text.find(utf8) != std::string::npos) return true;
    return false;
  }
  std::string dir_, outside_;
  driver::Driver d;
};

TEST_F(Confined, TheChooserStaysInsideItsRoot) {
  ASSERT_TRUE(d.Key("F3"));
  const std::string name_entry = platform::JsonString(ui::Msg(M::kChooserNameEntry));
  const std::string root_listing =
      "[" + name_entry + ",\"\\\\LINK-OUT\",\"\\\\SUB\",\"link-out.dsk\",\"talx1.dsk\"]";
  EXPECT_EQ(Shown(), root_listing);  // no parent entry
  // The link that leads out is listed but cannot be entered.
  ASSERT_TRUE(d.Key("Right"));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(Chooser().find("\"error\":0"), std::string::npos) << Chooser();
  EXPECT_EQ(Shown(), root_listing);
  // Into the subdirectory, which has its parent entry, and back.
  ASSERT_TRUE(d.Key("Right"));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(Shown(), "[" + name_entry + ",\"\\\\..\"]");
  ASSERT_TRUE(d.Key("Right"));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(Shown(), root_listing);
  // The linked desktop outside cannot be opened: ignored as such a file is.
  ASSERT_TRUE(d.Key("Down"));  // the fourth entry: row 1, column 0
  const int loads = shell::Desktop().loads;
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(shell::Desktop().loads, loads);
  EXPECT_EQ(shell::Desktop().current_name, "");
  EXPECT_EQ(platform::CurrentDir(), dir_);
}

TEST_F(Confined, SavesOutsideAreRefusedAsFileErrors) {
  ASSERT_TRUE(d.Key("F4"));
  ASSERT_TRUE(d.Type("SIN(X)"));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(d.Key("Enter"));
  ASSERT_NE(objects::SlotObject(1), nullptr);
  const std::string base = fs::path(outside_).filename().string();
  for (const std::string& name : {outside_ + "/x.dsk", "../" + base + "/x.dsk",
                                  std::string("link-out/x.dsk"), std::string("link-out.dsk")}) {
    SCOPED_TRACE(name);
    // "Переписать": the chooser, then the name typed into its first entry.
    e2e::ChooseMenu(d, 0, 5);
    ASSERT_TRUE(d.Key("Enter"));
    ASSERT_TRUE(d.Type(name));
    const size_t mark = d.Mark();
    ASSERT_TRUE(d.Key("Enter"));
    EXPECT_TRUE(Drawn(mark, ui::MsgUtf8(M::kFileError)));
    ASSERT_TRUE(d.Key("Enter"));
    ASSERT_NE(objects::SlotObject(1), nullptr);
  }
  // A name inside is saved as before.
  e2e::ChooseMenu(d, 0, 5);
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Type("sub/in.dsk"));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_TRUE(fs::is_regular_file(dir_ + "/sub/in.dsk"));
  EXPECT_EQ(shell::Desktop().current_name, dir_ + "/sub/in.dsk");
}

TEST_F(Confined, PrintScreenWritesItsStreamBesideThePicture) {
  ASSERT_TRUE(d.Key("PrintScreen"));
  int pngs = 0, prns = 0;
  for (const auto& e : fs::directory_iterator(dir_)) {
    pngs += e.path().extension() == ".png";
    prns += e.path().extension() == ".prn";
  }
  EXPECT_EQ(pngs, 1);
  EXPECT_EQ(prns, 1);
}

}  // namespace
