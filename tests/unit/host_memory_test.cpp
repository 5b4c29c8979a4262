/*
 * Checks the host's PowerUp memory calls and its E-clock. Blocks are tested for size, alignment,
 * clearing and the count of live ones, and a hook makes a chosen allocation fail. The hooks and
 * the clock's mode outlast a single test, so the fixture resets the hooks and the virtual clock
 * test switches back to the real clock at its end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "amiga/powerup.h"
#include "amiga/test_hooks.h"
#include "amiga/timer.h"
#include "platform/clock.h"

namespace {

class PowerUp : public ::testing::Test {
  protected:
    // Forgets a failure still pending from HostHook_FailAllocation, which would otherwise hit an
    // allocation of a later test.
    void TearDown() override { HostHook_Reset(); }
};

TEST_F(PowerUp, BlocksKnowTheirSizeAreAlignedAndClearedOnRequest) {
    const ULONG kinds[] = {MEMF_CLEAR, MEMF_CLEAR | MEMF_PUBLIC, MEMF_CLEAR | MEMF_CHIP};
    for (ULONG kind : kinds) {
        // Dirty some heap first so that a cleared block is not zero by chance.
        APTR dirty = PPCAllocVec(4096, MEMF_ANY);
        std::memset(dirty, 0xAB, 4096);
        PPCFreeVec(dirty);
        // 4093 is no multiple of 16, so a size rounded up for alignment would show in PPCVecSize.
        auto* block = static_cast<UBYTE*>(PPCAllocVec(4093, kind));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(PPCVecSize(block), 4093u);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
        int nonZero = 0;
        for (int i = 0; i < 4093; i++)
            nonZero += block[i] != 0;
        EXPECT_EQ(nonZero, 0) << "kind 0x" << std::hex << kind;
        PPCFreeVec(block);
    }
}

// Blocks of a megabyte or more start just past a 2 MiB boundary (their
// header before it), so that huge pages can back them whole; smaller ones
// keep the 16-byte alignment. Either kind is written end to end, freed and
// counted.
TEST_F(PowerUp, BlocksOfAMegabyteOrMoreStartOnAHugePage) {
    // The sizes lie around the limit: 1048575 bytes is one short of a megabyte, 1048576 is exactly
    // one, and 1280 * 1024 * 4 is 5242880.
    const struct {
        ULONG Size;
        bool OnHugePage;
    } cases[] = {{(1u << 20) - 1, false}, {1u << 20, true}, {1280 * 1024 * 4, true}};
    const long live = HostHook_LiveAllocations();
    for (const auto& c : cases) {
        auto* block = static_cast<UBYTE*>(PPCAllocVec(c.Size, MEMF_CLEAR));
        ASSERT_NE(block, nullptr) << c.Size;
        EXPECT_EQ(PPCVecSize(block), c.Size);
        EXPECT_EQ(block[c.Size - 1], 0) << c.Size;
        // The block's header takes the 16 bytes before it. It is the header that sits on the 2 MiB
        // boundary, which leaves the block itself 16 bytes past it and still aligned to 16.
        const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(block) - 16;
        if (c.OnHugePage) {
            EXPECT_EQ(start % (2u << 20), 0u) << c.Size;
        }
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << c.Size;
        std::memset(block, 0x5A, c.Size);
        PPCFreeVec(block);
    }
    EXPECT_EQ(HostHook_LiveAllocations(), live);
}

TEST_F(PowerUp, SizeZeroAndNullAreHandled) {
    EXPECT_EQ(PPCAllocVec(0, MEMF_ANY), nullptr);
    EXPECT_EQ(PPCVecSize(nullptr), 0u);
    PPCFreeVec(nullptr); // ignored
}

TEST_F(PowerUp, TheNthAllocationFailsOnceAndLiveBlocksAreCounted) {
    // Counts are compared with this value and not with 0, since other blocks may be live already.
    long live = HostHook_LiveAllocations();
    // Counting starts at the next allocation: a and b succeed, c gets null and d succeeds again.
    // The failed one is not counted as live, which is why the count rises by 3 for four calls.
    HostHook_FailAllocation(3);
    APTR a = PPCAllocVec(8, 0);
    APTR b = PPCAllocVec(8, 0);
    APTR c = PPCAllocVec(8, 0);
    APTR d = PPCAllocVec(8, 0);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(c, nullptr) << "the third allocation from now fails";
    EXPECT_NE(d, nullptr) << "only that one";
    EXPECT_EQ(HostHook_LiveAllocations(), live + 3);
    PPCFreeVec(a);
    PPCFreeVec(b);
    PPCFreeVec(d);
    EXPECT_EQ(HostHook_LiveAllocations(), live);

    HostHook_FailAllocation(1);
    HostHook_Reset();
    APTR e = PPCAllocVec(8, 0);
    EXPECT_NE(e, nullptr) << "reset forgets the pending failure";
    PPCFreeVec(e);
}

TEST(PowerUpDeath, FreeingForeignMemoryAborts) {
    // The pointer passed on is aligned to 16 and has 32 bytes of the array before it, so it looks
    // like a block with a header and must be refused for not being a live one. EXPECT_DEATH runs
    // the call in a child process, so the abort does not end the tests.
    alignas(16) static UBYTE foreign[64] = {};
    EXPECT_DEATH(PPCFreeVec(foreign + 32), "not a live block");
}

TEST(EClock, TicksAtThePalRateAndNeverGoesBack) {
    EClockVal a, b;
    EXPECT_EQ(ReadEClock(&a), 709379u);
    EXPECT_EQ(ReadEClock(&b), 709379u);
    std::uint64_t ta = (std::uint64_t(a.ev_hi) << 32) | a.ev_lo;
    std::uint64_t tb = (std::uint64_t(b.ev_hi) << 32) | b.ev_lo;
    // Equal readings are allowed, as both calls can fall within one tick.
    EXPECT_LE(ta, tb);
}

TEST(EClock, TheVirtualClockMovesOnlyWhenAdvancedAndCarriesIntoTheHighWord) {
    HostClock_UseVirtual(true);
    EXPECT_TRUE(HostClock_IsVirtual());
    EClockVal start, same, later;
    ReadEClock(&start);
    ReadEClock(&same);
    EXPECT_EQ(start.ev_lo, same.ev_lo);
    EXPECT_EQ(start.ev_hi, same.ev_hi);
    // The ticks left until the low word reaches 0. Five more than that carry one into ev_hi and
    // leave 5 in ev_lo, whatever the clock showed at the start.
    std::uint64_t toWrap = (std::uint64_t(1) << 32) - start.ev_lo;
    HostClock_Advance(toWrap + 5);
    ReadEClock(&later);
    EXPECT_EQ(later.ev_hi, start.ev_hi + 1);
    EXPECT_EQ(later.ev_lo, 5u);
    HostClock_UseVirtual(false);
    EXPECT_FALSE(HostClock_IsVirtual());
}

} // namespace
