// The VGA screen and the modules a benchmark of drawing or plotting needs,
// set up once per process.
#pragma once

#include "formula/evaluator.h"
#include "objects/default_formulas.h"
#include "objects/selection.h"
#include "platform/graphics.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/windows.h"

namespace bench {

inline void InitScreenOnce() {
  if (platform::GraphActive()) return;
  platform::InitGraph(platform::kDriverVGA, 2);
  ui::InitLook();
  ui::SetupLookForScreen();
  ui::InitInput();
  ui::InitWindows();
  formula::InitEvaluator();
  objects::InitSelection();
  objects::InitDefaultFormulas();
}

}  // namespace bench
