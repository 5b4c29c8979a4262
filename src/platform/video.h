// video — our stand-in for the AGA display chips in eight-plane
// hold-and-modify mode: turns the shown bitmap into the RGB picture a monitor
// would show, colour fringes included.
//
// LIMITATIONS: HAM8 only (eight planes, no sprites, no scrolling); the whole
// bitmap is one screen, one bitmap pixel per screen pixel.
// DEPENDENCIES: graphics.h (BitMap).
#pragma once

#include <array>
#include <vector>

#include "amiga/graphics.h"

// Decodes bitmap (eight planes) into rgb: Rows rows of stride bytes, each
// starting with BytesPerRow × 8 RGB triples. colours holds the 256 colour
// registers as 0x00RRGGBB. Called by ChangeScreenBuffer for every shown frame
// and by the screenshot writer; the caller owns both buffers.
void HostVideo_DecodeHAM8(const BitMap* bitmap, const ULONG colours[256], UBYTE* rgb, ULONG stride);

// The same picture computed pixel by pixel as the chips do, with no shortcut.
// The reference the faster decode is tested against.
void HostVideo_DecodeHAM8Reference(const BitMap* bitmap, const ULONG colours[256], UBYTE* rgb,
                                   ULONG stride);

// Chooses the forms the decode and the change marks use: the AVX2 ones where
// the processor has them (the default), or the plain ones. Returns whether
// the AVX2 forms are in use afterwards. For tests and benchmarks.
bool HostVideo_UseVectorForm(bool on);

// What a picture shows: a copy of the planes (eight, one after another) and
// the colour registers it was decoded from, and per row whether it holds the
// display module's control pattern; empty before the first decode.
struct HostVideoShown {
    std::vector<UBYTE> Planes;
    std::vector<UBYTE> FixedRows;
    std::array<ULONG, 256> Colours{};
    std::vector<UBYTE> Changes; // working space: a bit per span of 32 pixels, set if it changed
    UWORD BytesPerRow = 0, Rows = 0;
};

// Brings rgb from the picture of shown to the picture of bitmap, as
// HostVideo_DecodeHAM8 would decode it whole, decoding only the spans of 32
// pixels whose plane bytes changed (the whole picture when the colour
// registers or the geometry changed); shown then holds bitmap. Called by
// ChangeScreenBuffer for every shown frame: the border of the view is
// unchanged in most frames.
void HostVideo_DecodeHAM8Changes(const BitMap* bitmap, const ULONG colours[256], UBYTE* rgb,
                                 ULONG stride, HostVideoShown& shown);
