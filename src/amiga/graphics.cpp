// graphics — SetRGB32 and WaitBlit.
//
// LIMITATIONS: there is no blitter, so WaitBlit has nothing to wait for.
// DEPENDENCIES: graphics.h.
#include "amiga/graphics.h"

void SetRGB32(ViewPort* viewport, ULONG n, ULONG red, ULONG green, ULONG blue) {
    if (!viewport || n > 255) return;
    viewport->Colours[n] = ((red >> 24) << 16) | ((green >> 24) << 8) | (blue >> 24);
}

void WaitBlit() {}
