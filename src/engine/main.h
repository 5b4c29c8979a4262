// The engine's spine: set-up, main loop, frame pipeline and clean-up.
#pragma once

#include "host/exec.h"

extern LONG EngineState;     // 0 stop, 1 driving, 2 driving with depth view, 3 flying
extern LONG DisplaySize;     // view border step 0..10 (starts at 4)
extern LONG DisplayVolatile; // frames still to convert over the whole display

// The engine's entry point; the host's start-up code calls it after reading
// the start-up options. Returns the process exit status.
int EngineMain();

LONG Main_Setup();
void Main_Cleanup();
void DrawFrame();
void HandleInput();
void FlushInput();
