// graphics — our stand-in for the graphics.library records and calls the
// display module uses: bitmaps, display modes, a view port's colour registers,
// the double-buffer record, SetRGB32 and WaitBlit.
//
// LIMITATIONS: no blitter (WaitBlit returns at once), no copper; a view port
// is only its 256 colour registers and display mode.
// DEPENDENCIES: exec.h.
#pragma once

#include "amiga/exec.h"

using PLANEPTR = UBYTE*;

// Display modes (a view port's Modes, a screen's SA_DisplayID).
constexpr ULONG HAM_KEY = 0x800; // low resolution, hold-and-modify
// A graphics card's 24-bit mode: the bitmap's Planes[0] holds the picture as
// red, green, blue bytes, BytesPerRow = 3 × width, Depth TrueColourDepth.
constexpr ULONG TRUECOLOUR_KEY = 0x50001000;
constexpr UBYTE TrueColourDepth = 24;

// The hold-and-modify control pattern of eight-plane displays: every row of
// plane 6 and plane 7 holds these three bytes repeated from the row's start,
// so that planes 7 and 6 give modify-red (10), -green (11), -blue (01) for the
// columns 0, 1, 2 of every group of three. The display module writes it
// once (C2PH_FillHAMPlanes); the video emulation recognises it.
constexpr UBYTE HamPlane6Pattern[3] = {0x6D, 0xB6, 0xDB};
constexpr UBYTE HamPlane7Pattern[3] = {0xDB, 0x6D, 0xB6};

// A planar bitmap: Depth planes of BytesPerRow × Rows bytes each, every plane
// row stored most significant bit (leftmost pixel) first.
struct BitMap {
    UWORD BytesPerRow;
    UWORD Rows;
    UBYTE Flags;
    UBYTE Depth;
    UWORD pad;
    PLANEPTR Planes[8];
};

// The colour registers (0x00RRGGBB, eight bits a component) and display mode
// of a screen.
struct ViewPort {
    ULONG Modes;
    ULONG Colours[256];
};

// Double-buffering messages of one screen buffer: the safe message is sent to
// its reply port once the previously shown bitmap may be drawn into; the
// display message (never given a reply port here) when the new one is shown.
struct DBufInfo {
    APTR dbi_Link1;
    ULONG dbi_Count1;
    Message dbi_SafeMessage;
    APTR dbi_UserData1;
    APTR dbi_Link2;
    ULONG dbi_Count2;
    Message dbi_DispMessage;
    APTR dbi_UserData2;
};

// Sets colour register n of the view port; components are 32-bit fractions,
// of which the top eight bits are kept. Called by the screen set-up.
void SetRGB32(ViewPort* viewport, ULONG n, ULONG red, ULONG green, ULONG blue);
// Waits until the blitter is idle. Called before screen buffers are freed.
void WaitBlit();
