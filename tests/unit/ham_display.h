// A HAM8 display record of the engine's 320 × 256 screen in memory, for the
// tests and benchmarks of the conversion and of the screen's set-up: the
// geometry C2PH_New gives (106 RGB pixels in rows of 320 bytes, the whole
// display as the view), both bitmaps from C2PH_CreateBitMaps with the control
// pattern in planes 6 and 7, and chunky pixels of its own; no screen, no
// window. Everything is released at destruction.
//
//   HamDisplay ham;          // ham.Made: the bitmaps were had
//   GoC2P(&ham.d);           // converts ham.chunky into ham.d's planes
#pragma once

#include <vector>

#include "display/c2p.h"
#include "system/system.h"

struct HamDisplay {
    ChunkyDisplay d{};
    std::vector<UBYTE> chunky = std::vector<UBYTE>(320 * 256);
    bool Made = false;

    HamDisplay() {
        // C2PH_CreateBitMaps reads the screen's size from Width × Height.
        d.Width = 320;
        d.Height = 256;
        Made = C2PH_CreateBitMaps(&d) == 1;
        d.PlanarWidth = 320;
        d.PlanarHeight = 256;
        d.BytesPerPixel = 3;
        d.XScale = d.YScale = 1;
        d.Width = 106;
        d.BytesPerRow = 320;
        d.Modulo = 2;
        d.ViewRight = 106;
        d.ViewBottom = 256;
        d.Pixels = chunky.data();
        if (Made) {
            C2PH_FillHAMPlanes(&d.BitMaps[0]);
            C2PH_FillHAMPlanes(&d.BitMaps[1]);
        }
    }
    ~HamDisplay() {
        C2PH_FreeBitMaps(&d);
        if (d.BlankPointer) Free(d.BlankPointer);
    }
    HamDisplay(const HamDisplay&) = delete;
    HamDisplay& operator=(const HamDisplay&) = delete;
};
