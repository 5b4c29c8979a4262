// The chunky display object: the 24-bit buffer every renderer draws into,
// its geometry, and the bitmaps, screen and window behind it.
#include "display/chunky_display.h"

#include <cstdlib>
#include <cstring>

#include "amiga/intuition.h"
#include "display/c2p.h"
#include "display/display.h"
#include "display/display_record.h"
#include "display/screen.h"
#include "system/system.h"

ChunkyDisplay* mycb = nullptr;

namespace {
constexpr ULONG AnyCleared = MEMF_ANY | MEMF_CLEAR;

// From a screen of width × height pixels to the chunky geometry (one RGB
// pixel takes three screen pixels, a row as many bytes as the screen has
// pixels) with the whole display as the view.
void SetGeometry(ChunkyDisplay* display, LONG width, LONG height) {
    display->PlanarWidth = width;
    display->PlanarHeight = height;
    display->Width = display->PlanarWidth / (display->BytesPerPixel * display->XScale);
    display->Height = display->PlanarHeight / display->YScale;
    display->ViewLeft = 0;
    display->ViewTop = 0;
    display->ViewRight = display->Width;
    display->ViewBottom = display->Height;
    display->BytesPerRow = display->PlanarWidth / display->XScale;
    display->Modulo = display->BytesPerRow - display->BytesPerPixel * display->Width;
}

void ShowNothing(ChunkyDisplay*) {}

void FreeMemoryDisplay(ChunkyDisplay* display) {
    if (display->Pixels) Free(display->Pixels);
    std::free(display);
}

// For a display on the caller's buffer.
void FreeMemoryRecord(ChunkyDisplay* display) {
    std::free(display);
}

} // namespace

bool AllocDisplayPixels(ChunkyDisplay* display) {
    display->Pixels = static_cast<UBYTE*>(
        Alloc(static_cast<ULONG>(display->BytesPerRow) * static_cast<ULONG>(display->Height),
              AnyCleared));
    return display->Pixels != nullptr;
}

ChunkyDisplay* NewDisplayRecord() {
    auto* display = static_cast<ChunkyDisplay*>(std::malloc(sizeof(ChunkyDisplay)));
    if (!display) return nullptr;
    std::memset(display, 0, sizeof *display);
    display->HidePointer = C2PH_HidePointer;
    display->ShowPointer = C2PH_ShowPointer;
    display->XScale = 1;
    display->YScale = 1;
    display->BytesPerPixel = 3;
    return display;
}

ChunkyDisplay* C2PH_New(LONG width, LONG height) {
    // 1-3. The record and its operations.
    ChunkyDisplay* display = NewDisplayRecord();
    if (!display) return nullptr;
    display->Dispose = C2PH_Cleanup;
    display->Show = SwapScreenBuffers;

    // 4-5. The bitmaps, for the screen size with the width cut to a multiple of 64.
    display->Width = static_cast<LONG>(static_cast<ULONG>(width) & ~63u);
    display->Height = height;
    if (!C2PH_CreateBitMaps(display)) {
        display->Dispose(display);
        return nullptr;
    }

    // 6-10. The chunky geometry and buffer.
    SetGeometry(display, display->Width, display->Height);
    if (!AllocDisplayPixels(display)) {
        display->Dispose(display);
        return nullptr;
    }

    // 11. Screen, buffers and window; the failure text is not shown.
    if (Screen_Setup(display)) {
        display->Dispose(display);
        return nullptr;
    }

    // 12. The fixed control planes of both bitmaps.
    C2PH_FillHAMPlanes(&display->BitMaps[0]);
    C2PH_FillHAMPlanes(&display->BitMaps[1]);
    return display;
}

ChunkyDisplay* C2PH_NewMemory(LONG width, LONG height, UBYTE* pixels) {
    if (width < 0 || height < 0) return nullptr;
    ChunkyDisplay* display = NewDisplayRecord();
    if (!display) return nullptr;
    display->Show = ShowNothing;
    SetGeometry(display, width, height);
    if (pixels) {
        display->Dispose = FreeMemoryRecord;
        display->Pixels = pixels;
    } else {
        display->Dispose = FreeMemoryDisplay;
        if (!AllocDisplayPixels(display)) {
            display->Dispose(display);
            return nullptr;
        }
    }
    return display;
}

void C2PH_Cleanup(ChunkyDisplay* display) {
    if (display->Pixels) {
        Free(display->Pixels);
        display->Pixels = nullptr;
    }
    Screen_Cleanup(display);
    C2PH_FreeBitMaps(display);
    if (display->BlankPointer) Free(display->BlankPointer);
    std::free(display);
}

void C2PH_HidePointer(ChunkyDisplay* display) {
    if (display->BlankPointer)
        SetPointer(display->Window, reinterpret_cast<UWORD*>(display->BlankPointer), 1, 16, 0, 0);
}

void C2PH_ShowPointer(ChunkyDisplay* display) {
    ClearPointer(display->Window);
}
