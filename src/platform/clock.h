// clock — the host's clock: ticks since the program started, at the PAL
// EClock rate, so that timer.device's counter is this clock read as it is.
//
// LIMITATIONS: 64 bits of ticks, starting at 0 when the program starts. Real
// runs read the monotonic clock; with the virtual clock installed it moves only
// when the host advances it (the headless back-end, one PAL frame per shown
// frame) or when a wait is asked for, so such runs are reproducible to the bit.
// DEPENDENCIES: replay.h (a replay records or replaces every reading),
// std::chrono (steady_clock), std::this_thread::sleep_for.
#pragma once

#include <cstdint>

// Ticks a second: the PAL EClock's rate (timer.h's EClockFrequency).
constexpr std::uint32_t HostClockTicksPerSecond = 709379;

// The clock as the engine reads it (ReadEClock, once a frame): the clock's
// ticks, recorded while a replay records, the recorded reading while one plays.
std::uint64_t HostClock_Read();

// The virtual clock: when installed, the clock reads it instead of the
// monotonic clock and waits advance it instead of sleeping. The start-up code
// installs it for headless runs, the headless back-end advances it one PAL
// frame per shown frame, tests install and advance it by hand. Switching it on
// starts it from the monotonic reading; switching it off goes back to the
// monotonic clock.
void HostClock_UseVirtual(bool on);
bool HostClock_IsVirtual();
void HostClock_Advance(std::uint64_t ticks);
// Waits the given time: sleeps on the monotonic clock, or advances the virtual
// clock by as many ticks. Called by timer.device's TR_ADDREQUEST and by Delay.
void HostClock_Wait(std::uint32_t seconds, std::uint32_t microseconds);
