// The depth buffer and the view rectangle: MakeZBuffer and SetDisplaySize,
// called when the display starts (Main_StartDisplay), SetDisplaySize again by
// the main loop and the view-size keys (engine/keys.cpp); and ShowZBuffer,
// the step of engine state 2 after the objects, which paints the depths as a
// false-colour picture.
#include "render/zbuffer.h"

#include "system/system.h"

LONG* ZBuffer;

namespace {

// Each step of the view size takes 1/22 of the width and of the height from
// every side of the display.
constexpr LONG ViewSizeSteps = 22;

// A triangle wave over 0..511: rises to 255, then falls back to 0.
inline UBYTE Fold(LONG x) {
    return static_cast<UBYTE>(x <= 255 ? x : 511 - x);
}

} // namespace

LONG MakeZBuffer(ChunkyDisplay* display) {
    if (ZBuffer) Free(ZBuffer);
    ULONG entries = ULONG(display->Height) * ULONG(display->Width);
    ZBuffer = static_cast<LONG*>(Alloc(entries * 4, 0));
    return ZBuffer ? 1 : 0;
}

void SetDisplaySize(ChunkyDisplay* display, LONG size) {
    display->ViewLeft = display->Width * size / ViewSizeSteps;
    display->ViewRight = display->Width - display->ViewLeft;
    display->ViewTop = display->Height * size / ViewSizeSteps;
    display->ViewBottom = display->Height - display->ViewTop;
}

// Per pixel: three shifts, three masks, three folds; sky (the far value) is
// black. Red repeats every 512 map cells of depth, green twice and blue four
// times as often.
void ShowZBuffer() {
    ChunkyDisplay* display = mycb;
    LONG vw = display->ViewRight - display->ViewLeft;
    LONG vh = display->ViewBottom - display->ViewTop;
    UBYTE* pixel = display->Pixels + display->ViewTop * display->BytesPerRow +
                   display->ViewLeft * display->BytesPerPixel;
    const LONG* depth = ZBuffer + display->ViewTop * display->Width + display->ViewLeft;
    LONG pixelSkip = display->Modulo + display->BytesPerPixel * (display->Width - vw);
    LONG depthSkip = display->Width - vw;

    for (LONG row = 0; row < vh; ++row) {
        for (LONG column = 0; column < vw; ++column) {
            LONG z = *depth++;
            if (z == SkyDepth) {
                pixel[0] = pixel[1] = pixel[2] = 0;
            } else {
                pixel[0] = Fold((z >> 14) & 511);
                pixel[1] = Fold((z >> 13) & 511);
                pixel[2] = Fold((z >> 12) & 511);
            }
            pixel += 3;
        }
        pixel += pixelSkip;
        depth += depthSkip;
    }
}
