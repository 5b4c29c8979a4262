// video — our stand-in for the AGA display chips in eight-plane
// hold-and-modify mode: turns the shown bitmap into the RGB picture a monitor
// would show, colour fringes included.
//
// LIMITATIONS: HAM8 only (eight planes, no sprites, no scrolling); the whole
// bitmap is one screen, one bitmap pixel per screen pixel.
// DEPENDENCIES: graphics.h (BitMap).
#pragma once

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
