// The depth buffer and the view rectangle: what the renderers write and the
// objects test against, and the rectangle of the display the renderers draw
// into. Owned here; made and sized by the engine's set-up and view-size keys.
#pragma once

#include "display/chunky_display.h"

// The depth of a pixel that shows the sky: farther than any terrain.
constexpr LONG SkyDepth = 0x7FFFFFFF;

// One int32 per chunky pixel, Width per row: distance along the viewing axis
// in world units; SkyDepth means sky. Null until MakeZBuffer.
extern LONG* ZBuffer;

LONG MakeZBuffer(ChunkyDisplay* display);
// Sets the view rectangle from the view-size step 0..10: each step takes
// 1/22 of the designed screen's area from each side.
void SetDisplaySize(ChunkyDisplay* display, LONG size);

// The designed screen, 320 × 256 pixels (a chunky pixel is three of them
// wide), shown with square pixels: the shape the view keeps at any render size.
constexpr LONG DesignedScreenWidth = 320;
constexpr LONG DesignedScreenHeight = 256;
struct ScreenArea {
    LONG Left, Top, Width, Height;
};
// Where the designed screen lies on the display: the whole display, or in
// the enhanced mode the largest centred rectangle of the designed shape (the
// whole display again for the enhanced renderer, whose view takes any shape).
ScreenArea DesignedScreenArea(const ChunkyDisplay* display);
// Engine state 2: paints the depth buffer as a false-colour picture.
void ShowZBuffer();
