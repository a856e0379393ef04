// The graph cursor for the kinds and commands beside the analysis layer that
// owns it (value tables, polylines, their transformations): the shell hands
// the cursor over at start-up, and they run it through here. The strip shows
// x and y only.
#pragma once

#include <cstdint>

#include "ui/input.h"

namespace objects {

using CursorRunner = void (*)(int& column, int& row, const ui::ByteSet& stop_keys, int help_context,
                              uint8_t& key);

void SetCursorRunner(CursorRunner runner);
// Runs the cursor from (column, row) of the graph area until a stop key
// (Enter 13, a left click inside 17, Esc 27 ...); false, with key 27, when no
// cursor was handed over.
bool RunCursor(int& column, int& row, const ui::ByteSet& stop_keys, int help_context, uint8_t& key);

}  // namespace objects
