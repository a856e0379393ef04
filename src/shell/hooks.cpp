#include "shell/hooks.h"

#include "shell/shell_state.h"

namespace shell {

void OpenHelpFile(const std::string&) {}
void CloseHelpFile() {}

void LoadStartupDesktop() {}
void SaveDesktop() {}
void DestroySlots() {}

void DrawStatusArea() {}
void ShowScaleAndFileName() {}
void ClearPicture() {}

void ShowTitleScreen() {
  ++Shell().title_screen_calls;
}
void ShowAboutBox() {
  ++Shell().about_box_calls;
}

}  // namespace shell
