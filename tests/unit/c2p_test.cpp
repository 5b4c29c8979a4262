/*
 * Checks the conversion of one-byte pixels into bitplanes, from a single block of 32 pixels up to
 * a view of a whole display. The block tests call C2P_MergeBlock directly; most fixture tests fill
 * the chunky buffer, run GoC2P and read the planes back. Bits 2 to 7 of a byte go to planes 0 to
 * 5, while planes 6 and 7 hold a fixed colour pattern that conversion must leave as it is. The
 * last tests compare the vector form with the merge network and cover bitmap allocation, including
 * its failures.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "amiga/test_hooks.h"
#include "display/c2p.h"
#include "system/system.h"
#include "unit/ham_display.h"

namespace {

// The conversion on a 320 × 256 HAM display in memory, its chunky pixels all
// 0 and the whole display as the view.
struct ConversionFixture : ::testing::Test {
    HamDisplay ham;
    // These references point into ham, so ham has to be declared, and thus constructed, before
    // them.
    ChunkyDisplay& d = ham.d;
    std::vector<UBYTE>& chunky = ham.chunky;

    // A fatal failure here keeps the test body from running on a display that was not made.
    void SetUp() override { ASSERT_TRUE(ham.Made); }
    // Left and right count columns of three pixels, so 106 ends at pixel 318; top and bottom count
    // rows. Right and bottom are exclusive.
    void SetView(LONG left, LONG top, LONG right, LONG bottom) {
        d.ViewLeft = left;
        d.ViewTop = top;
        d.ViewRight = right;
        d.ViewBottom = bottom;
    }
    // Bit of screen pixel (x, y) in plane p of the first bitmap.
    int PlaneBit(int p, int x, int y) const {
        // A row is 40 bytes and its leftmost pixel is bit 7 of a byte: pixel (10, 1) is bit 5 of
        // byte 41.
        return (d.BitMaps[0].Planes[p][y * 40 + x / 8] >> (7 - x % 8)) & 1;
    }
    // The six data bits of pixel (x, y) as a byte value (bits 2..7).
    int DataBits(int x, int y) const {
        int v = 0;
        // Bits 0 and 1 stay 0, since no data plane carries them; callers compare with the chunky
        // byte masked by 0xFC.
        for (int p = 0; p < 6; p++)
            v |= PlaneBit(p, x, y) << (p + 2);
        return v;
    }
};

TEST(MergeNetwork, PutsBitPPlus2OfByteKIntoBit31MinusKOfPlaneP) {
    // A fixed seed gives the same blocks on every run, so a reported round can be reproduced.
    std::mt19937 rng(7);
    for (int round = 0; round < 200; round++) {
        UBYTE block[32];
        for (UBYTE& b : block)
            b = static_cast<UBYTE>(rng());
        ULONG planes[6];
        C2P_MergeBlock(block, planes);
        for (int p = 0; p < 6; p++) {
            ULONG expected = 0;
            // Built bit by bit as a slow reference: bit 7 of byte 5, for example, belongs in bit
            // 26 of plane 5.
            for (int k = 0; k < 32; k++)
                expected |= ULONG((block[k] >> (p + 2)) & 1) << (31 - k);
            ASSERT_EQ(planes[p], expected) << "plane " << p << " round " << round;
        }
    }
}

TEST(MergeNetwork, SinglePixelBlockSetsOnlyTheTopBitOfPlane5) {
    UBYTE block[32] = {0x80};
    ULONG planes[6];
    C2P_MergeBlock(block, planes);
    EXPECT_EQ(planes[5], 0x80000000u);
    for (int p = 0; p < 5; p++)
        EXPECT_EQ(planes[p], 0u) << "plane " << p;
}

TEST_F(ConversionFixture, ByteValuesReachTheirDataPlanes) {
    struct Case {
        UBYTE value;
        int planes; // bit p set: plane p holds a 1
    };
    // The expected mask is the value shifted right by two: 0x5C is 01011100, which leaves 010111,
    // or 0x17. 0x03 has only the two dropped bits and sets nothing.
    const Case cases[] = {{0xFF, 0x3F}, {0x03, 0x00}, {0x80, 0x20}, {0x04, 0x01}, {0x5C, 0x17}};
    for (const Case& c : cases) {
        // Both ends of the first 32-pixel block, the start of the second, one column inside a
        // later block and the last of the row.
        for (int x : {0, 1, 31, 32, 177, 319}) {
            std::fill(chunky.begin(), chunky.end(), 0);
            chunky[100 * 320 + x] = c.value;
            GoC2P(&d);
            for (int p = 0; p < 6; p++)
                EXPECT_EQ(PlaneBit(p, x, 100), (c.planes >> p) & 1)
                    << "byte 0x" << std::hex << int(c.value) << " at x " << std::dec << x
                    << ", plane " << p;
        }
    }
}

// Bit 31 of a merged word must land in the first byte in memory, whatever the byte order of the
// host.
TEST_F(ConversionFixture, SinglePixelBlockInMemory) {
    chunky[0] = 0x80;
    GoC2P(&d);
    const UBYTE* plane5 = d.BitMaps[0].Planes[5];
    EXPECT_EQ(plane5[0], 0x80);
    EXPECT_EQ(plane5[1] | plane5[2] | plane5[3], 0);
    for (int p = 0; p < 5; p++)
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(d.BitMaps[0].Planes[p][i], 0) << "plane " << p << " byte " << i;
}

TEST_F(ConversionFixture, WholeScreenRangeConvertsEveryByteOfEveryRow) {
    std::mt19937 rng(3);
    for (UBYTE& b : chunky)
        b = static_cast<UBYTE>(rng());
    GoC2P(&d);
    // A full-width view leaves nothing to step over between rows, in the chunky buffer or in the
    // planes.
    EXPECT_EQ(d.ChunkySkip, 0u);
    EXPECT_EQ(d.PlaneSkip, 0u);
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 320; x++)
            ASSERT_EQ(DataBits(x, y), chunky[y * 320 + x] & 0xFC) << "pixel " << x << "," << y;
}

TEST_F(ConversionFixture, ViewStep4RangeRewritesOnlyItsBlocks) {
    // 0xA5 differs from both 0x00 and 0xFF, so a stray write of either shows up.
    for (int p = 0; p < 6; p++)
        std::memset(d.BitMaps[0].Planes[p], 0xA5, d.PlaneSize);
    std::fill(chunky.begin(), chunky.end(), 0xFF);
    // Columns 19 to 87 are pixels 57 to 261, widened to whole blocks of 32: pixels 32 to 288. That
    // leaves 64 pixels, or 8 plane bytes, to skip in each row.
    SetView(19, 46, 87, 210);
    GoC2P(&d);
    EXPECT_EQ(d.ChunkySkip, 16u);
    EXPECT_EQ(d.PlaneSkip, 8u);
    // The first converted word is bytes 1844..1847 of every plane.
    for (int p = 0; p < 6; p++) {
        // Row 46 starts at byte 46 * 40 = 1840 and pixel 32 is four bytes further, so byte 1843 is
        // the last one left alone.
        EXPECT_EQ(d.BitMaps[0].Planes[p][1843], 0xA5) << "plane " << p;
        for (int i = 1844; i < 1848; i++)
            EXPECT_EQ(d.BitMaps[0].Planes[p][i], 0xFF) << "plane " << p << " byte " << i;
    }
    for (int y = 0; y < 256; y++) {
        for (int byte = 0; byte < 40; byte++) {
            const bool converted = y >= 46 && y < 210 && byte >= 4 && byte < 36;
            for (int p = 0; p < 6; p++)
                ASSERT_EQ(d.BitMaps[0].Planes[p][y * 40 + byte], converted ? 0xFF : 0xA5)
                    << "row " << y << " byte " << byte << " plane " << p;
        }
    }
}

// The 106 columns of the view end at pixel 318, so the last two pixels of a row are converted only
// because the range is widened to a whole block.
TEST_F(ConversionFixture, ModuloBytesAreConvertedAndReplaceRedAndGreen) {
    chunky[7 * 320 + 318] = 0xFC;
    chunky[7 * 320 + 319] = 0x84;
    GoC2P(&d);
    EXPECT_EQ(DataBits(318, 7), 0xFC);
    EXPECT_EQ(DataBits(319, 7), 0x84);
    // Control bits (plane 7, plane 6): 10 replaces red, 11 green.
    EXPECT_EQ(PlaneBit(7, 318, 7) * 2 + PlaneBit(6, 318, 7), 2);
    EXPECT_EQ(PlaneBit(7, 319, 7) * 2 + PlaneBit(6, 319, 7), 3);
}

TEST_F(ConversionFixture, EmptyViewConvertsNothing) {
    for (int p = 0; p < 6; p++)
        std::memset(d.BitMaps[0].Planes[p], 0xA5, d.PlaneSize);
    std::fill(chunky.begin(), chunky.end(), 0xFF);
    // Top equals bottom, so there are no rows although the width is full.
    SetView(0, 100, 106, 100);
    GoC2P(&d);
    for (int p = 0; p < 6; p++)
        for (ULONG i = 0; i < d.PlaneSize; i++)
            ASSERT_EQ(d.BitMaps[0].Planes[p][i], 0xA5) << "plane " << p;
}

TEST_F(ConversionFixture, ControlPlanesHoldTheFixedPatternInEveryRow) {
    for (int y = 0; y < 256; y++) {
        // The bytes are read from the second bitmap and PlaneBit below reads the first, so each
        // bitmap is looked at. The pattern repeats every 24 pixels, or three bytes, which makes
        // byte 39 equal to byte 0.
        const UBYTE* p6 = d.BitMaps[1].Planes[6] + y * 40;
        const UBYTE* p7 = d.BitMaps[1].Planes[7] + y * 40;
        ASSERT_EQ(p6[0], 0x6D);
        ASSERT_EQ(p6[1], 0xB6);
        ASSERT_EQ(p6[2], 0xDB);
        ASSERT_EQ(p6[39], 0x6D);
        ASSERT_EQ(p7[0], 0xDB);
        ASSERT_EQ(p7[1], 0x6D);
        ASSERT_EQ(p7[2], 0xB6);
        ASSERT_EQ(p7[39], 0xDB);
        for (int x = 0; x < 320; x++) {
            // 10 red, 11 green, 01 blue by column.
            const int expected[3] = {2, 3, 1};
            ASSERT_EQ(PlaneBit(7, x, y) * 2 + PlaneBit(6, x, y), expected[x % 3])
                << "pixel " << x << "," << y;
        }
    }
}

TEST_F(ConversionFixture, ConversionLeavesTheControlPlanesAlone) {
    std::fill(chunky.begin(), chunky.end(), 0xFF);
    // Planes 6 and 7 lie one after the other, so a single copy of two plane sizes holds both.
    std::vector<UBYTE> before(d.BitMaps[0].Planes[6], d.BitMaps[0].Planes[6] + 2 * d.PlaneSize);
    GoC2P(&d);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), d.BitMaps[0].Planes[6]));
}

TEST_F(ConversionFixture, VectorFormGivesTheMergeNetworksBits) {
    if (!C2P_UseVector(true)) GTEST_SKIP() << "no vector form on this processor";
    std::mt19937 rng(11);
    for (UBYTE& b : chunky)
        b = static_cast<UBYTE>(rng());
    struct View {
        LONG left, top, right, bottom;
    };
    // Besides the full view these include a single column of a single row, and the last row alone.
    const View views[] = {
        {0, 0, 106, 256}, {19, 46, 87, 210}, {5, 3, 6, 4}, {10, 12, 96, 244}, {0, 255, 106, 256}};
    for (const View& v : views) {
        SetView(v.left, v.top, v.right, v.bottom);
        for (int p = 0; p < 6; p++)
            std::memset(d.BitMaps[0].Planes[p], 0x5A, d.PlaneSize);
        C2P_UseVector(false);
        GoC2P(&d);
        std::vector<UBYTE> merged(d.BitMaps[0].Planes[0], d.BitMaps[0].Planes[0] + 6 * d.PlaneSize);
        // The same background as before the first run makes bytes outside the view comparable too,
        // so a write by only one form is caught.
        for (int p = 0; p < 6; p++)
            std::memset(d.BitMaps[0].Planes[p], 0x5A, d.PlaneSize);
        C2P_UseVector(true);
        GoC2P(&d);
        EXPECT_TRUE(std::equal(merged.begin(), merged.end(), d.BitMaps[0].Planes[0]))
            << "view " << v.left << "," << v.top << ".." << v.right << "," << v.bottom;
    }
}

TEST(CreateBitMaps, LaysOutEightContiguousPlanesPerBitmap) {
    ChunkyDisplay d{};
    d.Width = 320;
    d.Height = 256;
    ASSERT_EQ(C2PH_CreateBitMaps(&d), 1);
    // 320 / 8 * 256 is 10240 bytes for a plane, and eight of them make the 81920 of a bitmap's one
    // block.
    EXPECT_EQ(d.PlaneSize, 10240u);
    EXPECT_EQ(d.PlaneSkip, 0u);
    EXPECT_EQ(d.TargetPlanes, d.BitMaps[0].Planes[0]);
    for (const BitMap& bm : d.BitMaps) {
        EXPECT_EQ(bm.BytesPerRow, 40);
        EXPECT_EQ(bm.Rows, 256);
        EXPECT_EQ(bm.Depth, 8);
        EXPECT_EQ(bm.Flags, 0);
        EXPECT_EQ(BlockSize(bm.Planes[0]), 81920u);
        for (int i = 1; i < 8; i++)
            EXPECT_EQ(bm.Planes[i] - bm.Planes[0], i * 10240) << "plane " << i;
    }
    ASSERT_NE(d.BlankPointer, nullptr);
    EXPECT_EQ(BlockSize(d.BlankPointer), 12u);
    C2PH_FreeBitMaps(&d);
    // C2PH_FreeBitMaps does not release the blank pointer, so the caller has to.
    Free(d.BlankPointer);
}

TEST(CreateBitMaps, FailureOfEitherBlockLeavesWhatWasObtainedForRelease) {
    // Allocation order: first bitmap, blank pointer, second bitmap.
    for (int failing = 1; failing <= 3; failing++) {
        const long before = HostHook_LiveAllocations();
        // Zeroed fields let a pointer that was never obtained read as null afterwards.
        ChunkyDisplay d{};
        d.Width = 320;
        d.Height = 256;
        HostHook_FailAllocation(failing);
        const LONG result = C2PH_CreateBitMaps(&d);
        // Disarms the forced failure before anything else is checked or released.
        HostHook_Reset();
        // Only a missing bitmap makes creation fail. Without the blank pointer, the second
        // allocation, it still returns 1.
        EXPECT_EQ(result, failing == 2 ? 1 : 0) << "failing allocation " << failing;
        EXPECT_EQ(d.BlankPointer == nullptr, failing <= 2) << "failing allocation " << failing;
        // Must cope with a display that is only partly made, and leaves the plane pointers null.
        C2PH_FreeBitMaps(&d);
        if (d.BlankPointer) Free(d.BlankPointer);
        EXPECT_EQ(d.BitMaps[0].Planes[0], nullptr);
        EXPECT_EQ(d.BitMaps[1].Planes[0], nullptr);
        EXPECT_EQ(HostHook_LiveAllocations(), before) << "failing allocation " << failing;
    }
}

} // namespace
