// timer.device — our stand-in for the EClock counter and the delay request.
//
// LIMITATIONS: the counter is the host's clock (clock.h), 64 bits wide from 0
// at program start, at the PAL EClock rate of 709379 ticks per second.
// DEPENDENCIES: platform/clock.h.
#include "amiga/timer.h"

#include "platform/clock.h"

static_assert(EClockFrequency == HostClockTicksPerSecond, "the EClock is the host's clock");

Device* TimerBase = nullptr;

ULONG ReadEClock(EClockVal* dest) {
    const std::uint64_t now = HostClock_Read();
    dest->ev_hi = static_cast<ULONG>(now >> 32);
    dest->ev_lo = static_cast<ULONG>(now);
    return EClockFrequency;
}
