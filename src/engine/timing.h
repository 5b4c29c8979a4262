// Frame timing from the EClock through timer.device.
#pragma once

#include "amiga/exec.h"
#include "amiga/timer.h"
#include "render/frame_time.h"

struct TimingRecord {
    MsgPort* Port;
    timerequest* Request;
    EClockVal Last;
    EClockVal Now;
    ULONG Frequency;
};

// Owned by the functions below; nothing else writes it.
extern TimingRecord TimingContext;
// DeltaTime, the frame time that HandleInput writes from Timing_Elapsed,
// is declared in render/frame_time.h for the readers below the engine.

// Called by Main_Setup before the track loads: opens timer.device's VBLANK
// unit through its own port and request, waits 200 microseconds, and starts
// the interval. 1 on success; 0 leaves what was made for Timing_Cleanup.
LONG Timing_Setup();
// Called by Main_Cleanup; gives back the device, request and port, whichever
// exist. Safe after any failed set-up and twice.
void Timing_Cleanup();
// Starts a new interval at the current EClock count.
void Timing_Restart();
// The time since the previous call (or Timing_Restart) in units of 1/scale
// second: 1024 gives 1/1024 s, 1000 milliseconds. scale and the EClock
// frequency are quartered before the product, and the product wraps modulo
// 2^32 after 2^24 EClock ticks (23.65 s at scale 1024), as the engine
// does. Starts the next interval. Needs a successful Timing_Setup.
// With Enhanced.CarryFrameFraction the division is exact in 64 bits and its
// remainder is carried into the next call (Timing_Restart drops it), so the
// results add up to the time that passed at any frame rate.
ULONG Timing_Elapsed(ULONG scale);
// Waits the given time on the timer request; needs a successful Timing_Setup.
void Timing_Delay(ULONG seconds, ULONG microseconds);
