// graphics — our stand-in for the graphics.library records and calls the
// display module uses.
// DEPENDENCIES: exec.h.
#pragma once

#include "host/exec.h"

using PLANEPTR = UBYTE*;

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
