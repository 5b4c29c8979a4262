// Window events: draining the display window's port into the input object.
#pragma once

#include "display/screen.h" // Screen_HandleIDCMP, defined here

// Adds a mouse motion to myic.
void UpdateMouse(LONG dx, LONG dy);
// Applies one mouse button transition (SELECTDOWN ... MIDDLEUP) to myic.
void UpdateMouseButtons(UWORD code);
