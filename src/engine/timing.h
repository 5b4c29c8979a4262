// Frame timing from the EClock through timer.device.
#pragma once

#include "amiga/exec.h"
#include "amiga/timer.h"

struct TimingRecord {
    MsgPort* Port;
    timerequest* Request;
    EClockVal Last;
    EClockVal Now;
    ULONG Frequency;
};

extern TimingRecord TimingContext;
// Duration of the previous frame in 1/1024 s, at most 256.
extern LONG DeltaTime;

LONG Timing_Setup();
void Timing_Cleanup();
void Timing_Restart();
ULONG Timing_Elapsed(ULONG scale);
void Timing_Delay(ULONG seconds, ULONG microseconds);
