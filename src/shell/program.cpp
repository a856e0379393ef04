#include "shell/program.h"

#include "platform/graphics.h"
#include "platform/input.h"

namespace shell {

// Placeholder until the shell lands: a blank screen until a key or the window's close.
int RunProgram(const ProgramOptions& options) {
  (void)options;
  int16_t driver = 0, mode = 0;
  platform::DetectGraph(driver, mode);
  if (!platform::InitGraph(driver, mode)) return 0;
  platform::SetColor(7);
  platform::Bar(0, 0, platform::GetMaxX(), platform::GetMaxY());
  platform::WaitForInput();
  platform::CloseGraph();
  return 0;
}

}  // namespace shell
