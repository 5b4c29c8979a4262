// The true-colour display object: the same chunky record as the
// hold-and-modify one, of any size, shown on a 24-bit screen as it stands.
// Both screen buffers show the one chunky buffer; showing it hands the
// pixels over at once, so drawing the next frame may begin when Show returns.
#include <cstdlib>

#include "amiga/intuition.h"
#include "display/display.h"
#include "display/display_record.h"
#include "display/screen.h"
#include "system/system.h"

namespace {

constexpr ULONG AnyCleared = MEMF_ANY | MEMF_CLEAR;
constexpr ULONG BlankPointerSize = 12; // an empty 16 × 1 pointer image

void SetUpTrueColourBitMap(BitMap* bitmap, ChunkyDisplay* display) {
    bitmap->BytesPerRow = static_cast<UWORD>(display->BytesPerRow);
    bitmap->Rows = static_cast<UWORD>(display->Height);
    bitmap->Depth = TrueColourDepth;
    bitmap->Planes[0] = display->Pixels;
}

// Show: no conversion; the buffer not on display goes on display.
void ShowTrueColour(ChunkyDisplay* display) {
    const int back = display->BackBuffer ? 1 : 0;
    SwapScreenBuffers68k(display, display->ScreenBuffers[back]);
}

} // namespace

ChunkyDisplay* TrueColour_New(LONG width, LONG height) {
    if (width < 1 || height < 1 || width > TrueColourMaxWidth || height > TrueColourMaxHeight)
        return nullptr;
    ChunkyDisplay* display = NewDisplayRecord();
    if (!display) return nullptr;
    display->Dispose = TrueColour_Cleanup;
    display->Show = ShowTrueColour;

    // One pixel of the screen per chunky pixel, rows without a gap.
    display->Width = width;
    display->Height = height;
    display->PlanarWidth = width;
    display->PlanarHeight = height;
    display->ViewRight = width;
    display->ViewBottom = height;
    display->BytesPerRow = width * display->BytesPerPixel;
    display->Modulo = 0;
    const bool pixels = AllocDisplayPixels(display);
    display->BlankPointer = static_cast<UBYTE*>(Alloc(BlankPointerSize, AnyCleared));
    if (!pixels) {
        display->Dispose(display);
        return nullptr;
    }
    SetUpTrueColourBitMap(&display->BitMaps[0], display);
    SetUpTrueColourBitMap(&display->BitMaps[1], display);
    if (Screen_Setup(display)) {
        display->Dispose(display);
        return nullptr;
    }
    return display;
}

void TrueColour_Cleanup(ChunkyDisplay* display) {
    Screen_Cleanup(display);
    if (display->Pixels) Free(display->Pixels);
    if (display->BlankPointer) Free(display->BlankPointer);
    std::free(display);
}
