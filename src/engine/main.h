// The engine's spine: set-up, main loop, frame pipeline and clean-up.
#pragma once

#include <span>

#include "amiga/exec.h"

extern LONG EngineState;     // 0 stop, 1 driving, 2 driving with depth view, 3 flying
extern LONG DisplaySize;     // view border step 0..10 (starts at 4)
extern LONG DisplayVolatile; // frames still to convert over the whole display

// The engine's entry point; the host's start-up code calls it after reading
// the start-up options. Returns the process exit status.
int EngineMain();

// 1 when every set-up step succeeded, 0 at the first failure; the caller runs
// Main_Cleanup in either case.
LONG Main_Setup();
// With the display object mycb made: hides the pointer, makes the depth
// buffer, draws the border, runs frames until Esc or EngineState 0, then
// disposes mycb. 0 when the depth buffer could not be made.
LONG MainLoop();
// The display start before the first frame: hides the pointer, makes the
// depth buffer, draws the border, sets the view and the first state. 0 when
// the depth buffer could not be made.
LONG Main_StartDisplay();
// One pass of the main loop: keys, the frame, Show. 0 when the loop ends
// (Esc seen, or EngineState 0).
LONG Main_Pass();
// Releases whatever exists; safe after a set-up that stopped at any step.
void Main_Cleanup();
void DrawFrame();

// One step of a frame pipeline, by the name the engine gives it.
struct PipelineStep {
    const char* Name;
    void (*Run)();
};
// The steps DrawFrame runs in the given engine state, in order; none for a
// state that draws nothing.
std::span<const PipelineStep> FramePipeline(LONG state);
void HandleInput();
void FlushInput();
