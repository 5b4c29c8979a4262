// The terrain map build (CoalesceTrack) and the altitude query (GetAlt).
#include "track/terrain_map.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>

#include "system/system.h"

namespace {

constexpr ULONG MapBytes = 0x200000;
constexpr ULONG TexBytes = 1024 + 512 * 512;

// A map block and a .tex image as LoadTrack leaves them before the build:
// the heights H[r][c] in the first 0x40000 bytes of the map, the colours
// K[r][c] after the 1024-byte palette of the .tex image.
class TerrainMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = TrackSpec;
        map = static_cast<UBYTE*>(Alloc(MapBytes, 0x10000));
        ASSERT_NE(map, nullptr);
        texture = static_cast<UBYTE*>(Alloc(TexBytes, 0x10000));
        ASSERT_NE(texture, nullptr);
        TrackSpec.TerrainMap = map;
        TrackSpec.TextureFile = texture;
    }
    void TearDown() override {
        Free(map);
        Free(texture);
        TrackSpec = saved;
    }

    void FillGrids(const std::function<UBYTE(int, int)>& height,
                   const std::function<UBYTE(int, int)>& colour) {
        for (int r = 0; r < 512; r++)
            for (int c = 0; c < 512; c++) {
                map[512 * r + c] = height(r, c);
                texture[1024 + 512 * r + c] = colour(r, c);
            }
    }
    void Build() { CoalesceTrack(&TrackSpec); }
    UBYTE Alt(int row, int col) const { return map[2 * (row * 1024 + col)]; }
    UBYTE Colour(int row, int col) const { return map[2 * (row * 1024 + col) + 1]; }

    TrackRecord saved{};
    UBYTE* map = nullptr;
    UBYTE* texture = nullptr;
};

UBYTE Mid(UBYTE a, UBYTE b) {
    return static_cast<UBYTE>((a + b) >> 1);
}
UBYTE ColourMid(UBYTE p, UBYTE q) {
    return static_cast<UBYTE>((p & 0xE0) + (((p & 0x1F) + (q & 0x1F)) >> 1));
}

TEST_F(TerrainMapTest, UniformGridsGiveUniformMap) {
    struct Case {
        UBYTE height, colour;
    };
    for (Case k : {Case{0, 0}, Case{255, 255}, Case{77, 0x25}, Case{128, 0xE7}, Case{1, 0x1F}}) {
        std::memset(map, 0xA5, MapBytes); // whatever the block held before
        FillGrids([&](int, int) { return k.height; }, [&](int, int) { return k.colour; });
        Build();
        int wrong = 0, firstRow = -1, firstCol = -1;
        for (int row = 0; row < 1024; row++)
            for (int col = 0; col < 1024; col++)
                if (Alt(row, col) != k.height || Colour(row, col) != k.colour) {
                    if (wrong++ == 0) firstRow = row, firstCol = col;
                }
        EXPECT_EQ(wrong, 0) << "grids of height " << int(k.height) << " colour " << int(k.colour)
                            << ": first differing cell (" << firstRow << ", " << firstCol
                            << ") has " << (firstRow >= 0 ? int(Alt(firstRow, firstCol)) : 0) << "/"
                            << (firstRow >= 0 ? int(Colour(firstRow, firstCol)) : 0);
    }
}

// Every sample lands on its odd-odd cell untouched, even though the heights
// are expanded in place over their own source bytes.
TEST_F(TerrainMapTest, SamplesLandOnOddOddCells) {
    auto height = [](int r, int c) { return UBYTE((r * 7 + c * 13 + 3) & 255); };
    auto colour = [](int r, int c) { return UBYTE((r * 5 + c * 11 + 1) & 255); };
    FillGrids(height, colour);
    Build();
    int wrong = 0;
    for (int r = 0; r < 512; r++)
        for (int c = 0; c < 512; c++)
            if (Alt(2 * r + 1, 2 * c + 1) != height(r, c) ||
                Colour(2 * r + 1, 2 * c + 1) != colour(r, c)) {
                if (wrong++ == 0)
                    ADD_FAILURE() << "sample (" << r << ", " << c << ") expected "
                                  << int(height(r, c)) << "/" << int(colour(r, c)) << " in cell ("
                                  << 2 * r + 1 << ", " << 2 * c + 1 << "), got "
                                  << int(Alt(2 * r + 1, 2 * c + 1)) << "/"
                                  << int(Colour(2 * r + 1, 2 * c + 1));
            }
    EXPECT_EQ(wrong, 0) << "samples not found on their cells";
    EXPECT_EQ(Alt(1, 1), height(0, 0)) << "H[0][0] belongs in cell (1, 1)";
    EXPECT_EQ(Alt(1023, 1023), height(511, 511)) << "H[511][511] belongs in cell (1023, 1023)";
}

TEST_F(TerrainMapTest, MidpointsUseFloorMeanAndTheHigherNeighboursGroup) {
    // Samples alternate along a row: even sample columns 0 and colour 0xE7,
    // odd sample columns 255 and colour 0x25; rows alternate the same way.
    auto height = [](int r, int c) { return UBYTE(((r + c) & 1) ? 255 : 0); };
    auto colour = [](int r, int c) { return UBYTE(((r + c) & 1) ? 0x25 : 0xE7); };
    FillGrids(height, colour);
    Build();
    struct Case {
        int row, col;
        UBYTE alt, colour;
        const char* what;
    };
    const Case cases[] = {
        // Map column 2 lies between sample columns 0 (map 1) and 1 (map 3).
        {1, 2, 127, 0x26, "0x25 on the right, 0xE7 on the left"},
        {1, 4, 127, 0xE6, "0xE7 on the right, 0x25 on the left"},
        {2, 1, 127, 0x26, "0x25 below, 0xE7 above"},
        {4, 1, 127, 0xE6, "0xE7 below, 0x25 above"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(Alt(k.row, k.col), k.alt)
            << k.what << ": altitude of cell (" << k.row << ", " << k.col << ")";
        EXPECT_EQ(Colour(k.row, k.col), k.colour)
            << k.what << ": colour of cell (" << k.row << ", " << k.col << ") expected 0x"
            << std::hex << int(k.colour) << ", got 0x" << int(Colour(k.row, k.col));
    }
}

// Column 0 and row 0 take their lower neighbour from across the wrap; cell
// (0, 0) is the vertical midpoint of the horizontal midpoints (1, 0) and
// (1023, 0).
TEST_F(TerrainMapTest, EdgeCellsWrapToTheFarSide) {
    auto height = [](int r, int c) {
        return UBYTE(r * 3 + c * 5 + (r == 511) * 100 + (c == 511) * 60);
    };
    auto colour = [](int r, int c) { return UBYTE(((r * 3 + c) & 7) << 5 | ((r + 2 * c) & 0x1F)); };
    FillGrids(height, colour);
    Build();
    struct Case {
        int row, col, pRow, pCol, qRow, qCol;
        const char* what;
    };
    const Case cases[] = {
        {1, 0, 1, 1, 1, 1023, "cell (1, 0) from (1, 1) and (1, 1023)"},
        {1023, 0, 1023, 1, 1023, 1023, "cell (1023, 0) from (1023, 1) and (1023, 1023)"},
        {0, 0, 1, 0, 1023, 0, "cell (0, 0) from (1, 0) and (1023, 0)"},
        {0, 1023, 1, 1023, 1023, 1023, "cell (0, 1023) from (1, 1023) and (1023, 1023)"},
        {0, 5, 1, 5, 1023, 5, "cell (0, 5) from (1, 5) and (1023, 5)"},
        {1022, 1022, 1023, 1022, 1021, 1022,
         "cell (1022, 1022) from (1023, 1022) and (1021, 1022)"},
    };
    for (const Case& k : cases) {
        UBYTE alt = Mid(Alt(k.pRow, k.pCol), Alt(k.qRow, k.qCol));
        UBYTE col = ColourMid(Colour(k.pRow, k.pCol), Colour(k.qRow, k.qCol));
        EXPECT_EQ(Alt(k.row, k.col), alt) << k.what << ": altitude";
        EXPECT_EQ(Colour(k.row, k.col), col) << k.what << ": colour";
    }
    // The neighbours above must really differ in group, or the order of P and
    // Q would not have been tested.
    EXPECT_NE(Colour(1, 0) & 0xE0, Colour(1023, 0) & 0xE0);
}

// A .tex image shorter than 1024 + 512 × 512 bytes is never read past its
// end: the samples it lacks get colour 0.
TEST_F(TerrainMapTest, ShortTextureGivesColourZeroToMissingSamples) {
    Free(texture);
    texture = static_cast<UBYTE*>(Alloc(1024 + 10, 0));
    ASSERT_NE(texture, nullptr);
    TrackSpec.TextureFile = texture;
    std::memset(texture, 0x33, 1024 + 10);
    for (ULONG i = 0; i < 0x40000; i++)
        map[i] = 9;
    Build();
    EXPECT_EQ(Colour(1, 1), 0x33) << "sample (0, 0) is in the image";
    EXPECT_EQ(Colour(1, 19), 0x33) << "sample (0, 9) is the last one in the image";
    EXPECT_EQ(Colour(1, 21), 0) << "sample (0, 10) lies past the image";
    EXPECT_EQ(Colour(1023, 1023), 0) << "sample (511, 511) lies past the image";
    EXPECT_EQ(Alt(1023, 1023), 9) << "heights do not depend on the image";
}

TEST_F(TerrainMapTest, GetAltSelectsTheCellUnderAWorldPosition) {
    struct Case {
        LONG x, y;
        int row, col;
    };
    const Case cases[] = {
        {16383, 0, 0, 0},   // last unit of cell 0
        {16384, 0, 0, 1},   // first unit of cell 1
        {-1, 0, 0, 1023},   // negative coordinates wrap to the far side
        {1 << 24, 0, 0, 0}, // the map repeats every 1 << 24 units
        {0, 16384, 1, 0},
        {0, -1, 1023, 0},
        {5 * 16384 + 7, 9 * 16384, 9, 5},
        {INT_MIN, INT_MAX, 1023, 0},
        {INT_MAX, INT_MIN, 0, 1023},
    };
    for (const Case& k : cases) {
        std::memset(map, 0, MapBytes);
        map[2 * (k.row * 1024 + k.col)] = 200;
        map[2 * (k.row * 1024 + k.col) + 1] = 7; // the colour byte is not the altitude
        EXPECT_EQ(GetAlt(k.x, k.y), 200u)
            << "GetAlt(" << k.x << ", " << k.y << ") should read cell (" << k.row << ", " << k.col
            << ")";
    }
}

TEST_F(TerrainMapTest, GetAltReturnsTheAltitudeUnsigned) {
    map[0] = 0xFF;
    EXPECT_EQ(GetAlt(0, 0), 255u);
}

} // namespace
