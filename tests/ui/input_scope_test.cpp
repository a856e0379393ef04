// Modal loops opened inside one another: each saves the input settings it
// changes and puts them back on every way out, so the outer loop goes on in
// its own mode (zone mode, zones, page steps, help context, key-only exits).
#include <string>
#include <vector>

#include "ui/help_context.h"
#include "ui_fixture.h"

namespace {

// Settings an outer viewer-like loop would hold: none of them the defaults.
ui::InputSettings OuterSettings() {
  ui::InputSettings s;
  s.zone_mode = ui::kZoneModeViewer;
  s.column_step = 3;
  s.row_step = 5;
  s.help_context = ui::kHelpTextEditor;
  s.exit_on_keys_only = true;
  s.save_button = {500, 400, 540, 412};
  s.viewer_zones[1] = {100, 100, 200, 120};
  s.current_menu = 4;
  return s;
}

TEST(InputScope, AnInnerModalLoopLeavesTheOuterOneItsSettings) {
  struct Inner {
    const char* what;
    std::function<void()> run;
    std::vector<std::string> steps;  // the inner loop's input, ending it
    int zone_mode_inside;            // while the inner loop waits
  };
  formula::FormulaCode f;
  int choice = 0;
  std::vector<ui::MenuItem> items(2);
  items[0].text = "a";
  items[1].text = "b";
  ui::Real value = 1;
  const std::vector<Inner> inners = {
      {"formula window, accepted",
       [&] {
         ui::OpenFormulaWindow(' ', "");
         uint8_t key = 0;
         bool ok = false;
         ui::EditFormula("x=", f, false, key, ok);
         ui::CloseWindow();
       },
       {"type:2", "Enter"},
       ui::kZoneModeFormula},
      {"formula window, cancelled",
       [&] {
         ui::OpenFormulaWindow(' ', "");
         uint8_t key = 0;
         bool ok = false;
         ui::EditFormula("x=", f, false, key, ok);
         ui::CloseWindow();
       },
       {"Esc"},
       ui::kZoneModeFormula},
      {"pop-up menu",
       [&] {
         ui::OpenWindow(10, 10, 50, 50, 7, "");  // the pop-up closes one more
         ui::PopupMenu(300, 100, 80, 1, items.data(), choice);
       },
       {"Down", "Enter"},
       ui::kZoneModeMenu},
      {"number prompt, refused value",
       [&] {
         ui::OpenWindow(10, 10, 50, 50, 7, "");  // the prompt closes one more
         ui::PromptNumber("n=", "", value, 0, 10);
       },
       {"type:99", "Enter", "Enter"},  // the message box after it
       ui::kZoneModeFormula},
  };
  for (const Inner& inner : inners) {
    driver::Driver d;
    ui::InputSettings after;
    ASSERT_TRUE(uitest::StartDialog(d, [&] {
      ui::RestoreInputSettings(OuterSettings());
      inner.run();
      after = ui::SaveInputSettings();
    })) << inner.what;
    EXPECT_EQ(ui::MouseZoneMode(), inner.zone_mode_inside) << inner.what;
    for (const std::string& step : inner.steps) ASSERT_TRUE(uitest::Step(d, step)) << inner.what;
    ASSERT_TRUE(d.Finished()) << inner.what;
    EXPECT_TRUE(after == OuterSettings()) << inner.what;
  }
}

}  // namespace
