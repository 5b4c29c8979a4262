// The steps the display objects of this folder (chunky_display.cpp,
// true_colour.cpp) build their records with.
#pragma once

#include "display/chunky_display.h"

// A cleared record with its geometry factors (1 × 1, three bytes a pixel) and
// the pointer operations every display has; null without memory.
ChunkyDisplay* NewDisplayRecord();
// The cleared chunky buffer of the geometry set (BytesPerRow × Height);
// false without memory.
bool AllocDisplayPixels(ChunkyDisplay* display);
