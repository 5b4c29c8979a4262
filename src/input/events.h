// Window events: draining the display window's port into the input object.
#pragma once

#include "display/chunky_display.h"

// The display's HandleEvents operation, installed by the engine once it has
// made the display (engine/main.cpp), and by tests that drive a display's
// window: takes every queued window message and applies it to myic; pauses
// while the window is inactive. signals is unused. Called by the display after
// every swap.
void Screen_HandleIDCMP(ChunkyDisplay* display, ULONG signals);

// Adds a mouse motion to myic.
void UpdateMouse(LONG dx, LONG dy);
// Applies one mouse button transition (SELECTDOWN ... MIDDLEUP) to myic.
void UpdateMouseButtons(UWORD code);
