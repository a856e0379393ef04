/*
 * Holds the look in one module-wide state that the getters read and the setters overwrite.
 * InitLook resets the whole state, so it has to run before SetupLookForScreen, or the screen's
 * line height and monochrome roles would be lost again. The bevel dark colour is copied aside at
 * that reset, so BevelColours does not follow later role changes.
 */
#include "ui/look.h"

#include "platform/graphics.h"

namespace ui {
namespace {

struct LookState {
  int cell_height = 14;
  ColourRoles colours;
  int bevel_dark_at_init = 9;  // the pairs are fixed from this value
};
LookState state;

constexpr uint8_t kTitlePattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};

}  // namespace

void InitLook() {
  state = LookState{};
  state.bevel_dark_at_init = state.colours.BevelDark;
}

// Both bounds are strict: 479 gives 14, 351 and 349 give 12, and 201 and 199 give 9.
int CellHeightForScreen(int max_y) {
  if (max_y > 351) return 14;
  if (max_y > 201) return 12;
  return 9;
}

void SetupLookForScreen() {
  state.cell_height = CellHeightForScreen(platform::GetMaxY());
  if (platform::GetMaxColor() > 1) {
    platform::SetPalette(12, 7);
    platform::SetPalette(4, 100);
    platform::SetPalette(13, 55);
    platform::SetPalette(9, 72);
    platform::SetPalette(6, 127);
    platform::SetPalette(14, 127);
    platform::SetPalette(1, 0);
  } else {
    SetMonochromeColours();
  }
}

int CellHeight() {
  return state.cell_height;
}
void SetCellHeight(int height) {
  state.cell_height = height;
}
// The reference is to the live state, so a caller that keeps it sees the monochrome values once
// they are set.
const ColourRoles& Colours() {
  return state.colours;
}

void SetMonochromeColours() {
  ColourRoles& c = state.colours;
  c.GraphBack = 0;
  c.StatusBack = 0;
  c.ResultWindow = 0;
  c.MessageBack = 0;
  c.LabelBack = 0;
  c.ScreenBack = 15;
  c.Marking = 1;
  c.WindowText = 15;
  c.FormulaWindow = 0;
  c.Panel = 0;
  c.PanelText = 15;
  c.DisabledText = 15;
  c.EditFrame = 15;
  c.EditBack = 0;
  c.HelpBack = 0;
  c.EditTextArea = 0;
  // FrontArc and BackArc keep their values.
  c.BevelDark = 15;
  c.TitlePattern = 1;
  c.KeyFrame = 15;
  c.EditText = 15;
  c.StatusLines = 0;
}

// A background outside the listed ones, such as 2, gives {0, 0}.
BevelPair BevelColours(int background) {
  const int dark = state.bevel_dark_at_init;
  switch (background) {
    case 0:
    case 1:
    case 3:
    case 6:
    case 7:
    case 8:
      return {15, dark};
    case 4:
      return {15, 13};
    case 15:
      return {13, dark};
    default:
      return {0, 0};
  }
}

const uint8_t* TitleBarPattern() {
  return kTitlePattern;
}

}  // namespace ui
