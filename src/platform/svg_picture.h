// The picture of one screen rectangle as vector graphics: while the
// rectangle is recorded, every drawing call that reaches it is noted as it is
// drawn (lines with their styles, pixels, bars, arcs, fills, texts, screen
// rectangles put back), and at any moment the rectangle can be written as an
// SVG picture in the palette's colours, one SVG unit a screen pixel.
//
// Lines become thin bands that cover exactly the pixels of the screen's line
// (rendered without anti-aliasing at one unit a pixel the picture matches
// the screen), circles and arcs true SVG arcs, fill patterns SVG patterns,
// texts the rectangles of their pixels. Exclusive-or drawing is written as
// what it left on the screen; drawn twice it cancels out of the record.
// Clearing the whole rectangle starts the record afresh, and a screen
// rectangle put back over a dialog removes what the dialog drew. Should the
// record and the screen ever disagree, the picture is mended with the
// screen's own pixels where they differ.
//
// Recording costs a few stores per drawing call; nothing is recorded outside
// the rectangle.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Starts recording the screen rectangle (absolute, inclusive) from its pixels
// as they are now. A rectangle not wholly on the screen stops the recording;
// so does every start of a mode.
void RecordArea(int left, int top, int right, int bottom);
void StopRecording();
bool Recording();

struct SvgStats {
  size_t ops = 0;              // drawing calls in the record
  size_t repaired_pixels = 0;  // pixels taken from the screen where the record differed
};
// The recorded rectangle as an SVG document (UTF-8); "" while nothing is
// recorded. The screen and the drawing state are not changed.
std::string RecordedSvg(SvgStats* stats = nullptr);
// Drawing calls in the record now.
size_t RecordedOps();

}  // namespace platform
