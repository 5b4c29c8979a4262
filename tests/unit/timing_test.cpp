/*
 * Tests the EClock interval timer on a virtual clock that the tests move by hand, so the results
 * do not depend on real time. The interval tests call Timing_Setup, put the previous reading in
 * place with StartIntervalAt, advance the clock and take the interval with Timing_Elapsed, which
 * also begins the next one. All of them share TimingContext, and some overwrite its Frequency. The
 * FrameRates tests carry the result on into DeltaTime and HandleInput_Flying and compare the
 * distances flown.
 */
#include <gtest/gtest.h>

#include "amiga/raw_keys.h"
#include "amiga/test_hooks.h"
#include "amiga/timer.h"
#include "engine/timing.h"
#include "input/input.h"
#include "input/input_setup.h"
#include "platform/clock.h"
#include "render/enhanced.h"
#include "render/view.h"
#include "vehicles/vehicles.h"

namespace {

class Timing : public ::testing::Test {
  protected:
    void SetUp() override {
        ports = HostHook_LivePorts();
        open = HostHook_OpenLibraries();
        HostClock_UseVirtual(true);
    }
    void TearDown() override {
        // Cleanup has to run before the counts are compared with those taken in SetUp. Every test
        // thus also checks that the timer gives back what it took, even after a Timing_Setup that
        // failed halfway.
        Timing_Cleanup();
        HostClock_UseVirtual(false);
        HostHook_Reset();
        EXPECT_EQ(HostHook_LivePorts(), ports);
        EXPECT_EQ(HostHook_OpenLibraries(), open);
        EXPECT_EQ(TimingContext.Port, nullptr);
        EXPECT_EQ(TimingContext.Request, nullptr);
    }
    // Puts the counter reading of the previous interval at low word `low`.
    void StartIntervalAt(ULONG low) {
        EClockVal now;
        ReadEClock(&now);
        // The clock is only moved forward, so the distance is taken modulo 2^32, in ULONG, before
        // it widens to 64 bits. From a low word of 1000 to a low of 5 that is 4294966301 ticks.
        HostClock_Advance(std::uint64_t(ULONG(low - now.ev_lo)));
        Timing_Restart();
        ASSERT_EQ(TimingContext.Last.ev_lo, low);
    }
    long ports = 0;
    long open = 0;
};

TEST_F(Timing, SetupOpensTheTimerWaitsOnceAndStartsAnInterval) {
    EClockVal before;
    ReadEClock(&before);
    ASSERT_EQ(Timing_Setup(), 1);
    EXPECT_NE(TimingContext.Port, nullptr);
    ASSERT_NE(TimingContext.Request, nullptr);
    EXPECT_EQ(TimerBase, TimingContext.Request->tr_node.io_Device);
    EXPECT_EQ(TimingContext.Request->tr_node.io_Unit->unit_Number, UNIT_VBLANK);
    EXPECT_EQ(TimingContext.Frequency, 709379u);
    // The product is 141875800, which fits in 32 bits, and the quotient 141.9 rounds down to 141
    // ticks. Last is that far on only if the interval starts after the wait.
    EXPECT_EQ(TimingContext.Last.ev_lo - before.ev_lo, 709379u * 200 / 1000000)
        << "the 200 µs wait";
    EXPECT_EQ(HostHook_OpenLibraries(), open + 1);
}

TEST_F(Timing, SetupWithoutTheDeviceFailsLeavingOnlyThePort) {
    HostHook_SetMissing("timer.device");
    EXPECT_EQ(Timing_Setup(), 0);
    // A failed setup does not undo its first step, so Timing_Cleanup is needed after a result of 0
    // too.
    EXPECT_NE(TimingContext.Port, nullptr) << "released by Timing_Cleanup";
    EXPECT_EQ(TimingContext.Request, nullptr);
    EXPECT_EQ(HostHook_LivePorts(), ports + 1);
}

TEST_F(Timing, OneSecondIs1024ForAnyFrequencyAbove3072) {
    ASSERT_EQ(Timing_Setup(), 1);
    const ULONG frequencies[] = {3073, 3076, 50000, 709379, 1000000, 3579545, 16777212};
    for (ULONG frequency : frequencies) {
        StartIntervalAt(1000);
        // This replaces the 709379 that Timing_Setup stored. At 3073 the quarter frequency rounds
        // down to 768, and 3073 × 256 / 768 = 1024.3 still gives 1024. At 16777212 one second
        // times 256 is 4294966272, just below 2^32.
        TimingContext.Frequency = frequency;
        HostClock_Advance(frequency);
        EXPECT_EQ(Timing_Elapsed(1024), 1024u) << "one second at " << frequency << " Hz";
        HostClock_Advance(frequency / 2);
        EXPECT_EQ(Timing_Elapsed(1024), 512u) << "half a second at " << frequency << " Hz";
    }
}

TEST_F(Timing, ElapsedQuartersScaleAndFrequencyBeforeDividing) {
    ASSERT_EQ(Timing_Setup(), 1);
    struct Case {
        ULONG frequency, ticks, scale, expected;
    };
    // The result is ticks × (scale / 4) / (frequency / 4) in whole numbers: 14188 × 256 / 177344 =
    // 20.48 gives 20. 692 × 256 = 177152 falls just short of 177344, while 693 × 256 = 177408
    // reaches it.
    const Case cases[] = {
        {709379, 14188, 1024, 20},                            // one PAL frame
        {709379, 0, 1024, 0},         {709379, 692, 1024, 0}, // under 1/1024 s rounds down
        {709379, 693, 1024, 1},       {7, 7, 1024, 1792},     // frequency 7 quarters to 1: 256 × 7
        {709379, 709379, 3, 0},                               // scale 3 quarters to 0
        {709379, 709379, 1000, 1000},
    };
    for (const Case& c : cases) {
        StartIntervalAt(5);
        TimingContext.Frequency = c.frequency;
        HostClock_Advance(c.ticks);
        EXPECT_EQ(Timing_Elapsed(c.scale), c.expected)
            << c.ticks << " ticks at " << c.frequency << " Hz, scale " << c.scale;
    }
}

TEST_F(Timing, TheLowWordWrapsBetweenReadingsAndTheHighWordIsIgnored) {
    ASSERT_EQ(Timing_Setup(), 1);
    StartIntervalAt(0xFFFFFF00u);
    HostClock_Advance(709379);
    // Now reads 709123, less than Last, but the unsigned difference is still 709379.
    EXPECT_EQ(Timing_Elapsed(1024), 1024u);
    EXPECT_LT(TimingContext.Now.ev_lo, 709379u) << "the low word wrapped";
    EXPECT_EQ(TimingContext.Last.ev_lo, TimingContext.Now.ev_lo) << "the next interval starts now";
    EXPECT_EQ(TimingContext.Last.ev_hi, TimingContext.Now.ev_hi);
}

TEST_F(Timing, IntervalsOf2To24TicksOverflowTheProduct) {
    ASSERT_EQ(Timing_Setup(), 1);
    struct Case {
        ULONG ticks, expected;
    };
    // The product has 32 bits: (2^24 - 1) × 256 = 4294967040 just fits, and divided by 177344 it
    // gives 24218. A longer interval reads as a much shorter one.
    const Case cases[] = {
        {(1u << 24) - 1, 24218},     // the last interval without overflow: 23.65 s
        {1u << 24, 0},               // 256 × 2^24 wraps to 0
        {(1u << 24) + 709379, 1024}, // reads as the one second beyond the wrap
    };
    for (const Case& c : cases) {
        StartIntervalAt(77);
        HostClock_Advance(c.ticks);
        EXPECT_EQ(Timing_Elapsed(1024), c.expected) << c.ticks << " ticks";
    }
}

// Flying forward for a number of seconds at a steady frame rate, each frame's
// DeltaTime from the timer as the engine's HandleInput takes it.
class FrameRates : public Timing {
  protected:
    void SetUp() override {
        Timing::SetUp();
        ViewSpec = ViewRecord{};
        input = Input_Create();
        ASSERT_NE(input, nullptr);
        saved = myic;
        myic = input;
        input->StoreKey(input, RawKeyCursorUp); // forward, held throughout
    }
    void TearDown() override {
        Enhanced = EnhancedSettings{};
        // The global pointer goes back before the input it points to is disposed of.
        myic = saved;
        input->Dispose(input);
        Timing::TearDown();
    }
    // The distance flown along +X in fps × seconds frames; the frames end
    // on the EClock ticks nearest below k / fps seconds.
    LONG Fly(bool carry, long fps, long seconds) {
        Enhanced.CarryFrameFraction = carry;
        ViewSpec.X = ViewSpec.Y = 0;
        StartIntervalAt(1000);
        std::uint64_t previous = 0;
        for (long k = 1; k <= fps * seconds; ++k) {
            // Working each tick out from k keeps rounding from building up: at 200 fps the first
            // two frames end at 3546 and 7093. The product needs 64 bits, as 10000 frames at 2000
            // fps exceed 2^32.
            const std::uint64_t tick = std::uint64_t(k) * EClockFrequency / fps;
            HostClock_Advance(tick - previous);
            previous = tick;
            const ULONG elapsed = Timing_Elapsed(1024);
            // At 50 fps or more a frame is about 21 units at most, so the cap does not act in
            // these tests.
            DeltaTime = elapsed > 256 ? 256 : LONG(elapsed);
            HandleInput_Flying();
        }
        return ViewSpec.X;
    }
    InputContext* input = nullptr;
    InputContext* saved = nullptr;
};

constexpr LONG UnitsPerDelta = 50 * 32; // forward flight per 1/1024 s

TEST_F(FrameRates, TheCarriedFractionFliesAsFarAtAnyFrameRate) {
    ASSERT_EQ(Timing_Setup(), 1);
    const long seconds = 5;
    const LONG atFifty = Fly(true, 50, seconds);
    EXPECT_NEAR(atFifty, seconds * 1024 * UnitsPerDelta, UnitsPerDelta) << "the time that passed";
    for (long fps : {60L, 144L, 200L, 1000L, 2000L}) {
        // One frame at this rate flies 1024 / fps units of time.
        const LONG oneFrame = LONG(1024 / fps + 1) * UnitsPerDelta;
        // At 144 fps the slack is 8 units of time. Rounding each of the 720 frames from 7.11 down
        // to 7 would lose about 80, too much to hide in it.
        EXPECT_NEAR(Fly(true, fps, seconds), atFifty, oneFrame) << fps << " fps";
    }
}

TEST_F(FrameRates, WithoutTheCarryEveryFrameRoundsDown) {
    ASSERT_EQ(Timing_Setup(), 1);
    const long seconds = 5;
    const LONG carried = Fly(true, 200, seconds);
    // A 200 fps frame lasts 5.12 units and gives 5 without the carry, so 1000 frames make 5000
    // units instead of about 5120. At 2000 fps, 355 ticks × 256 = 90880 stays below 177344 and
    // gives 0.
    EXPECT_LT(Fly(false, 200, seconds), carried) << "each 200 fps frame loses its fraction";
    // Frames shorter than 1/1024 s read as no time at all: nothing moves.
    EXPECT_EQ(Fly(false, 2000, seconds), 0);
}

} // namespace
