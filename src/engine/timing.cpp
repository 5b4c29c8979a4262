// Frame timing: the EClock counter through timer.device.
#include "engine/timing.h"

#include <cstdint>

#include "render/enhanced.h"

TimingRecord TimingContext = {};

namespace {

constexpr ULONG TimerUnit = UNIT_VBLANK;

// What the last interval left over below one unit, in units of
// 1/(scale × Frequency) s: carried into the next interval when frame times
// keep their fraction.
std::uint64_t CarriedFraction = 0;

// The interval with its fraction kept: exact in 64 bits, the remainder
// carried, so that the results add up to the time that passed at any frame
// rate.
ULONG ElapsedCarryingFraction(ULONG scale, ULONG ticks) {
    const std::uint64_t frequency = TimingContext.Frequency;
    if (frequency == 0) return 0;
    const std::uint64_t total = std::uint64_t(scale) * ticks + CarriedFraction;
    CarriedFraction = total % frequency;
    return ULONG(total / frequency);
}

} // namespace

LONG Timing_Setup() {
    TimingContext.Port = CreateMsgPort();
    if (!TimingContext.Port) return 0;
    TimingContext.Request =
        reinterpret_cast<timerequest*>(CreateIORequest(TimingContext.Port, sizeof(timerequest)));
    if (!TimingContext.Request) return 0;
    if (OpenDevice("timer.device", TimerUnit, &TimingContext.Request->tr_node, 0) != 0) {
        DeleteIORequest(&TimingContext.Request->tr_node);
        TimingContext.Request = nullptr;
        return 0;
    }
    TimerBase = TimingContext.Request->tr_node.io_Device;
    Timing_Delay(0, 200);
    Timing_Restart();
    return 1;
}

void Timing_Cleanup() {
    if (TimingContext.Request) {
        CloseDevice(&TimingContext.Request->tr_node);
        DeleteIORequest(&TimingContext.Request->tr_node);
        TimingContext.Request = nullptr;
        TimerBase = nullptr;
    }
    if (TimingContext.Port) {
        DeleteMsgPort(TimingContext.Port);
        TimingContext.Port = nullptr;
    }
}

void Timing_Restart() {
    TimingContext.Frequency = ReadEClock(&TimingContext.Last);
    CarriedFraction = 0;
}

ULONG Timing_Elapsed(ULONG scale) {
    ReadEClock(&TimingContext.Now);
    // Only the low words count; the subtraction wraps modulo 2^32, and so does
    // the product: scale and frequency are quartered first, which fixes the
    // rounding.
    ULONG ticks = TimingContext.Now.ev_lo - TimingContext.Last.ev_lo;
    ULONG result = Enhanced.CarryFrameFraction
                       ? ElapsedCarryingFraction(scale, ticks)
                       : ((scale >> 2) * ticks) / (TimingContext.Frequency >> 2);
    TimingContext.Last = TimingContext.Now;
    return result;
}

void Timing_Delay(ULONG seconds, ULONG microseconds) {
    timerequest* request = TimingContext.Request;
    request->tr_node.io_Command = TR_ADDREQUEST;
    request->tr_time.tv_secs = seconds;
    request->tr_time.tv_micro = microseconds;
    DoIO(&request->tr_node);
}
