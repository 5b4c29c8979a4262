// The display module: creating the chunky display object, and its operations.
#pragma once

#include "display/chunky_display.h"

// Creates the display object for a screen of width × height screen pixels
// (the width cut to a multiple of 64); null on any failure.
ChunkyDisplay* C2PH_New(LONG width, LONG height);
void C2PH_Cleanup(ChunkyDisplay* display);
// A display in memory only, for the tools, tests, benchmarks and fuzzers that
// draw without a screen: the geometry C2PH_New gives a width × height screen
// (width / 3 RGB pixels a row, rows of width bytes; the width is not cut) and
// the whole display as the view, but no bitmaps, screen or window. A width of
// 3 × n gives a true-colour display of n × height pixels with no modulo.
// The chunky buffer is a cleared one of its own, or the caller's pixels (width
// × height bytes, kept by the caller). Show and the pointer operations do
// nothing; Dispose frees the record and a buffer of its own. The caller owns
// the display (it does not become mycb), makes the depth buffer (MakeZBuffer)
// and sets the view size (SetDisplaySize) as it needs. Null on a negative
// size or no memory.
ChunkyDisplay* C2PH_NewMemory(LONG width, LONG height, UBYTE* pixels = nullptr);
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
