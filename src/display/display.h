// The display module: creating the chunky display object, and its operations.
#pragma once

#include "display/chunky_display.h"

// Creates the display object for a screen of width × height screen pixels
// (the width cut to a multiple of 64); null on any failure.
ChunkyDisplay* C2PH_New(LONG width, LONG height);
void C2PH_Cleanup(ChunkyDisplay* display);
void C2PH_HidePointer(ChunkyDisplay* display);
void C2PH_ShowPointer(ChunkyDisplay* display);
