// timer.device — the EClock counter and the delay request.
//
// LIMITATIONS: only UNIT_VBLANK-style delays (TR_ADDREQUEST) and ReadEClock.
// The EClock ticks at the PAL rate of 709379 per second: it is the host's
// clock (platform/clock.h), monotonic or virtual.
// DEPENDENCIES: exec.h.
#pragma once

#include "amiga/exec.h"

constexpr ULONG UNIT_MICROHZ = 0;
constexpr ULONG UNIT_VBLANK = 1;
constexpr UWORD TR_ADDREQUEST = 9;
constexpr ULONG EClockFrequency = 709379;

// exec's struct timeval, renamed: the C library's own timeval (seconds and
// microseconds as tv_sec, tv_usec) is visible everywhere the host is.
struct TimeVal {
    ULONG tv_secs;
    ULONG tv_micro;
};

struct timerequest {
    IORequest tr_node;
    TimeVal tr_time;
};

struct EClockVal {
    ULONG ev_hi;
    ULONG ev_lo;
};

// The device base taken from an opened timer request (io_Device).
extern Device* TimerBase;

// Reads the free-running counter into dest; returns ticks per second
// (EClockFrequency). Called by the frame timing, once per frame.
ULONG ReadEClock(EClockVal* dest);
