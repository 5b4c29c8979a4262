// The display module: creating the chunky display object, and its operations.
#pragma once

#include "display/chunky_display.h"

// Creates the display object for a screen of width × height screen pixels
// (the width cut to a multiple of 64); null on any failure.
ChunkyDisplay* C2PH_New(LONG width, LONG height);
void C2PH_Cleanup(ChunkyDisplay* display);
void C2PH_HidePointer(ChunkyDisplay* display);
void C2PH_ShowPointer(ChunkyDisplay* display);

// The enhanced mode's display object: a true-colour screen of width × height
// pixels, one chunky pixel each, three bytes a pixel, shown without
// conversion. Null on any failure or for a size outside 1 .. the maximum.
// Called once by the engine's entry point instead of C2PH_New; released
// through its Dispose.
ChunkyDisplay* TrueColour_New(LONG width, LONG height);
void TrueColour_Cleanup(ChunkyDisplay* display);
// A 24-bit bitmap's rows are counted in a UWORD, and so are its bytes a row.
constexpr LONG TrueColourMaxWidth = 65535 / 3;
constexpr LONG TrueColourMaxHeight = 65535;
