// The depth buffer and the view rectangle: MakeZBuffer and SetDisplaySize,
// called when the display starts (Main_StartDisplay), SetDisplaySize again by
// the main loop and the view-size keys (engine/keys.cpp); and ShowZBuffer,
// the step of engine state 2 after the objects, which paints the depths as a
// false-colour picture.
#include "render/zbuffer.h"

#include <algorithm>
#include <cstdint>

#include "render/enhanced.h"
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

// The part of the display that stands for the designed screen: all of it,
// or in the enhanced mode (square pixels of any render size) the largest
// rectangle of the designed screen's shape, centred.
ScreenArea DesignedScreenArea(const ChunkyDisplay* display) {
    if (!Enhanced.On || Enhanced.OwnRenderer) return {0, 0, display->Width, display->Height};
    const LONG width =
        std::min<LONG>(display->Width,
                       LONG(int64_t(display->Height) * DesignedScreenWidth / DesignedScreenHeight));
    const LONG height =
        std::min<LONG>(display->Height,
                       LONG(int64_t(display->Width) * DesignedScreenHeight / DesignedScreenWidth));
    return {(display->Width - width) / 2, (display->Height - height) / 2, width, height};
}

void SetDisplaySize(ChunkyDisplay* display, LONG size) {
    const ScreenArea area = DesignedScreenArea(display);
    const LONG left = area.Width * size / ViewSizeSteps;
    const LONG top = area.Height * size / ViewSizeSteps;
    display->ViewLeft = area.Left + left;
    display->ViewRight = area.Left + area.Width - left;
    display->ViewTop = area.Top + top;
    display->ViewBottom = area.Top + area.Height - top;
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
