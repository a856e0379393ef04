// A small program for the headless driver: a VGA screen with the toolkit
// initialised, then the dialog under test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/driver.h"
#include "formula/evaluator.h"
#include "platform/graphics.h"
#include "ui/formula_window.h"
#include "ui/help.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/method_window.h"
#include "ui/windows.h"

namespace uitest {

inline void StartScreen(int16_t driver = platform::kDriverVGA, int16_t mode = 2) {
  platform::InitGraph(driver, mode);
  ui::InitLook();
  ui::SetupLookForScreen();
  ui::InitInput();
  ui::MouseReset();
  ui::InitWindows();
  ui::InitFormulaWindow();
  ui::InitHelp();
  ui::InitMethodWindow();
  formula::InitEvaluator();
  platform::SetFillStyle(platform::kSolidFill, ui::Colours().ScreenBack);
  platform::Bar(0, 0, platform::GetMaxX(), platform::GetMaxY());
}

// Runs body inside the driver's program; the test then drives it.
inline bool StartDialog(driver::Driver& d, std::function<void()> body) {
  driver::DriverOptions options;
  options.timeout_ms = 20000;
  options.program = [body] {
    StartScreen();
    body();
    return 0;
  };
  return d.Start(options);
}

// One step of input: a key name, "type:TEXT", "click:X,Y" or "rclick:X,Y".
inline bool Step(driver::Driver& d, const std::string& step) {
  if (step.rfind("type:", 0) == 0) return d.Type(step.substr(5));
  const bool right = step.rfind("rclick:", 0) == 0;
  if (right || step.rfind("click:", 0) == 0) {
    const size_t colon = step.find(':'), comma = step.find(',');
    const int x = std::stoi(step.substr(colon + 1, comma - colon - 1));
    const int y = std::stoi(step.substr(comma + 1));
    return right ? d.RightClick(x, y) : d.Click(x, y);
  }
  return d.Key(step);
}

inline bool Drawn(const std::vector<platform::DrawnText>& texts, std::string_view text) {
  for (const auto& t : texts)
    if (t.text == text) return true;
  return false;
}

inline std::string Utf8(ui::MsgId id) {
  return std::string(ui::MsgUtf8(id));
}

}  // namespace uitest
