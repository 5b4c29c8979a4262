// clock — the host's clock, monotonic or virtual (clock.h).
//
// LIMITATIONS: see clock.h.
// DEPENDENCIES: replay.h, std::chrono, std::this_thread.
#include "platform/clock.h"

#include <chrono>
#include <thread>

#include "platform/replay.h"

namespace {

using Clock = std::chrono::steady_clock;

// Set during static initialisation; monotonic readings count from here.
const Clock::time_point start = Clock::now();
bool useVirtual = false;
std::uint64_t virtualTicks = 0;

// Ticks of the monotonic clock since start, exact to the nanosecond.
std::uint64_t MonotonicTicks() {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    auto u = static_cast<std::uint64_t>(ns < 0 ? 0 : ns);
    // Whole seconds and the remainder are scaled apart, since nanoseconds times the rate would
    // overflow 64 bits after about seven hours. 1.5 s gives 709379 + 354689 = 1064068.
    return u / 1000000000u * HostClockTicksPerSecond +
           u % 1000000000u * HostClockTicksPerSecond / 1000000000u;
}

std::uint64_t Ticks() {
    return useVirtual ? virtualTicks : MonotonicTicks();
}

} // namespace

std::uint64_t HostClock_Read() {
    return HostReplay_Clock(Ticks());
}

void HostClock_UseVirtual(bool on) {
    // Without this, switching on twice would restart the virtual count from the monotonic clock.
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

void HostClock_Wait(std::uint32_t seconds, std::uint32_t microseconds) {
    if (useVirtual) {
        // Widened before multiplying, as the product can exceed 32 bits. Fractions of a tick are
        // dropped: 20000 microseconds add 14187.
        virtualTicks += std::uint64_t(seconds) * HostClockTicksPerSecond +
                        std::uint64_t(microseconds) * HostClockTicksPerSecond / 1000000u;
        return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds) +
                                std::chrono::microseconds(microseconds));
}
