/*
 * Passes the shell's start-up, drawing and shutdown calls on to the modules that do the work,
 * adding only a test for an empty help path and a count of title-screen and about-box calls.
 */
#include "shell/hooks.h"

#include "objects/scale.h"
#include "objects/slots.h"
#include "shell/desktop.h"
#include "shell/shell_state.h"
#include "shell/title_screen.h"
#include "ui/help.h"

namespace shell {

void OpenHelpFile(const std::string& path) {
  // The ui:: prefix is essential, since the bare name would call this function itself.
  if (!path.empty()) ui::OpenHelpFile(path);
}
void CloseHelpFile() {
  ui::CloseHelpFile();
}

void LoadStartupDesktop() {
  LoadDesktopAtStart();
}
bool SaveDesktop() {
  return SaveDesktopAtShutdown();
}
void DestroySlots() {
  objects::DestroySlots();
}

void DrawStatusArea() {
  objects::DrawStatusSlots(true);
  objects::ShowObjectPanel();
  objects::DrawKindSelector();
}
void ShowScaleAndFileName() {
  objects::ShowScaleMode(DesktopNameLine());
}
void ClearPicture() {
  objects::ClearPicture();
}

void ShowTitleScreen() {
  ++Shell().title_screen_calls;
  TitleScreen();
}
void ShowAboutBox() {
  ++Shell().about_box_calls;
  AboutBox();
}

}  // namespace shell
