// The engine's spine: set-up, main loop, frame pipeline and clean-up.
#pragma once

#include <span>

#include "amiga/exec.h"

// The values of EngineState. It is 0 until the display start sets 1; while
// running only the global keys change it, and any state can follow any other.
enum EngineStates : LONG {
    EngineStopped = 0,          // the pass draws nothing and the loop ends
    EngineDriving = 1,          // driving with the chase camera
    EngineDrivingDepthView = 2, // driving, the depth buffer shown
    EngineFlying = 3,
};

// Written by MainLoop (the start) and the global keys (engine/keys.cpp); read
// by DrawFrame, HandleInput and the window title (platform/guide.cpp).
extern LONG EngineState;
// Written by the global keys; read by the view rectangle and the border.
extern LONG DisplaySize;     // view border step 0..10 (starts at 4)
extern LONG DisplayVolatile; // frames still to convert over the whole display

// The engine's entry point; the host's start-up code (platform/startup.cpp)
// calls it once, after reading the start-up options, with no engine state
// made yet. Returns the process exit status; everything it set up is given
// back before it returns.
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
// One pass of the main loop: keys, the frame, its sound, Show. 0 when the loop ends
// (Esc seen, or EngineState 0).
LONG Main_Pass();
// Releases whatever exists; safe after a set-up that stopped at any step.
void Main_Cleanup();
// One pass's frame pipeline for the current EngineState, into mycb's chunky
// buffer; a stopped engine draws nothing. Called by Main_Pass once a pass.
void DrawFrame();

// One step of a frame pipeline, by the name the engine gives it.
struct PipelineStep {
    const char* Name;
    void (*Run)();
};
// The steps DrawFrame runs in the given engine state, in order; none for a
// state that draws nothing.
std::span<const PipelineStep> FramePipeline(LONG state);
// The first step of every pipeline: reads the frame time into DeltaTime
// (at most 256), advances the wave phase, then runs the
// vehicle's input for the state and the colour balance's keys.
void HandleInput();
// Forgets every key held or latched in myic, as the loop's start does, so
// that keys pressed before it do not act on the next frame.
void FlushInput();
