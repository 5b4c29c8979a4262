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
// Sets the view rectangle from the view-size step 0..10.
void SetDisplaySize(ChunkyDisplay* display, LONG size);
// Engine state 2: paints the depth buffer as a false-colour picture.
void ShowZBuffer();
