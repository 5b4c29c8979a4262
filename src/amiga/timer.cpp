// timer.device — our stand-in for the EClock counter and the delay request.
//
// LIMITATIONS: the counter is 64 bits wide and starts at 0 when the program
// starts; it ticks at the PAL EClock rate of 709379 per second. Real runs
// derive it from the monotonic clock; with the virtual clock installed it
// moves only when the host advances it (one PAL frame per shown frame, by the
// headless display) or when a delay is requested, so such runs are
// reproducible to the bit.
// DEPENDENCIES: std::chrono (steady_clock), std::this_thread::sleep_for.
#include "amiga/timer.h"

#include <chrono>
#include <thread>

#include "platform/replay.h"

Device* TimerBase = nullptr;

namespace {

using Clock = std::chrono::steady_clock;

const Clock::time_point start = Clock::now();
bool useVirtual = false;
std::uint64_t virtualTicks = 0;

// Ticks of the monotonic clock since start, exact to the nanosecond.
std::uint64_t MonotonicTicks() {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    auto u = static_cast<std::uint64_t>(ns < 0 ? 0 : ns);
    return u / 1000000000u * EClockFrequency + u % 1000000000u * EClockFrequency / 1000000000u;
}

std::uint64_t Ticks() {
    return useVirtual ? virtualTicks : MonotonicTicks();
}

} // namespace

ULONG ReadEClock(EClockVal* dest) {
    std::uint64_t now = HostReplay_Clock(Ticks());
    dest->ev_hi = static_cast<ULONG>(now >> 32);
    dest->ev_lo = static_cast<ULONG>(now);
    return EClockFrequency;
}

void HostClock_UseVirtual(bool on) {
    if (on == useVirtual) return;
    if (on) virtualTicks = MonotonicTicks();
    useVirtual = on;
}

bool HostClock_IsVirtual() {
    return useVirtual;
}

void HostClock_Advance(std::uint64_t ticks) {
    virtualTicks += ticks;
}

void HostClock_Wait(ULONG seconds, ULONG microseconds) {
    if (useVirtual) {
        virtualTicks += std::uint64_t(seconds) * EClockFrequency +
                        std::uint64_t(microseconds) * EClockFrequency / 1000000u;
        return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds) +
                                std::chrono::microseconds(microseconds));
}
