// The on-screen display: loads the glyph sheet "rdata/OSD.cbm" (OSD_Setup,
// called by the main set-up) and draws the colour-balance glyph and bar
// (DrawOSD, the last drawing step of every frame pipeline), counting
// down the time the colour-balance keys (colour/colour_balance.cpp) set.
#include "render/osd.h"

#include "display/chunky_display.h"
#include "render/frame_time.h"
#include "render/view.h"
#include "system/system.h"
#include "track/track.h"

UBYTE* OSDImage = nullptr;
LONG OSDCounter = 0;
LONG OSDGraphic = 0;

namespace {

constexpr LONG GlyphCells = 8;

// Cells of the display: px = view width / 44, py = view height / 41; the
// glyph's top-left corner is 2 cells in from the view's left edge and 10 up
// from its bottom edge.
constexpr LONG CellsAcross = 44;
constexpr LONG CellsDown = 41;
constexpr LONG OriginRight = 2;
constexpr LONG OriginUp = 10;

// What each setting's bar shows: the setting times a scale, plus 128, on
// 0..255, one block per 16. Contrast steps by 16; brightness and gamma step
// by 4 and are shown four times larger, so every key press moves one block.
struct BarScale {
    WORD ViewRecord::*Setting;
    LONG Scale;
};
constexpr BarScale BarScales[] = {
    {&ViewRecord::Contrast, 1},   // OSDGraphic 0
    {&ViewRecord::Brightness, 4}, // OSDGraphic 1
    {&ViewRecord::Gamma, 4},      // OSDGraphic 2
};

LONG BarBlocks() {
    const BarScale& bar = BarScales[OSDGraphic];
    LONG value = ViewSpec.*bar.Setting * bar.Scale + 128;
    value = value < 0 ? 0 : value > 255 ? 255 : value;
    return value >> 4;
}

// Writes count pixels of green (red 0, green 255, blue 0).
void PaintGreen(UBYTE* pixel, LONG count) {
    for (LONG i = 0; i < count; ++i, pixel += 3) {
        pixel[0] = 0;
        pixel[1] = 255;
        pixel[2] = 0;
    }
}

} // namespace

LONG OSD_Setup() {
    // Drawing reads all seven rows: a shorter sheet counts as missing.
    OSDImage = KeepIfWhole(LoadFile("rdata/OSD.cbm", 0), "rdata/OSD.cbm", SheetSize);
    return OSDImage ? 1 : 0;
}

void OSD_Cleanup() {
    if (OSDImage) {
        Free(OSDImage);
        OSDImage = nullptr;
    }
}

// At most 7 × 6 rows of 8 + 30 cells of at most 2 pixels: a few hundred
// pixel writes a frame, only while the counter runs.
void DrawOSD() {
    ChunkyDisplay* display = mycb;
    const LONG px = (display->ViewRight - display->ViewLeft) / CellsAcross;
    const LONG py = (display->ViewBottom - display->ViewTop) / CellsDown;
    const LONG blocks = BarBlocks();
    if (px == 0 || py == 0) return;
    if (OSDCounter == 0) return;
    OSDCounter = OSDCounter > DeltaTime ? OSDCounter - DeltaTime : 0;

    const LONG cell = px * display->BytesPerPixel;
    UBYTE* row = display->Pixels + (display->ViewBottom - OriginUp * py) * display->BytesPerRow +
                 (display->ViewLeft + OriginRight * px) * display->BytesPerPixel;
    const UBYTE* glyph = OSDImage + GlyphCells * OSDGraphic;
    for (ULONG r = 0; r < GlyphRows; ++r) {
        const UBYTE* cells = glyph + r * SheetBytesPerRow;
        for (LONG repeat = 0; repeat < py; ++repeat, row += display->BytesPerRow) {
            UBYTE* pixel = row;
            for (LONG c = 0; c < GlyphCells; ++c, pixel += cell)
                if (cells[c] != 0) PaintGreen(pixel, px);
            // The bar runs beside glyph rows 1 to 5: a block, then a gap.
            if (r == 0 || r == GlyphRows - 1) continue;
            for (LONG b = 0; b < blocks; ++b, pixel += 2 * cell)
                PaintGreen(pixel, px);
        }
    }
}
