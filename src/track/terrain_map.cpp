// The terrain map: doubling the track's 512 × 512 height and colour grids
// into the 1024 × 1024 map, in place, and the altitude query.
#include "track/terrain_map.h"

#include "system/system.h"

namespace {

constexpr ULONG MapSize = 1024;        // cells per row and rows per map
constexpr ULONG MapMask = MapSize - 1; // the map repeats every 1024 cells
constexpr ULONG RowBytes = 2 * MapSize;
constexpr ULONG GridSize = 512; // samples per row of the source grids
constexpr ULONG GridSamples = GridSize * GridSize;
constexpr int CellShift = 14; // world units per cell: 1 << 14

// A colour index is a group (bits 7-5) and a level (bits 4-0). The midpoint
// keeps the group of the neighbour with the higher row or column number and
// averages the levels.
constexpr UBYTE GroupBits = 0xE0;
constexpr UBYTE LevelBits = 0x1F;

inline UBYTE AltMid(UBYTE a, UBYTE b) {
    return static_cast<UBYTE>((a + b) >> 1);
}
inline UBYTE ColourMid(UBYTE p, UBYTE q) {
    return static_cast<UBYTE>((p & GroupBits) + (((p & LevelBits) + (q & LevelBits)) >> 1));
}

// The number of colour samples the .tex image really holds after its palette:
// a short image gives colour 0 to the samples it lacks instead of being read
// past its end.
ULONG ColourSamples(const UBYTE* texture) {
    if (!texture) return 0;
    ULONG size = BlockSize(texture);
    if (size <= PaletteSize) return 0;
    ULONG samples = size - PaletteSize;
    return samples < GridSamples ? samples : GridSamples;
}

// Pass 1: sample (r, c) goes to cell (2r + 1, 2c + 1). The samples are placed
// from the last back to the first: a sample's destination (byte 4096r + 4c +
// 2050) never lies before its own source byte (512r + c), so every height is
// read before a write can reach it. Per sample: one read of each grid, two
// writes; no second buffer.
void PlaceSamples(UBYTE* map, const UBYTE* colours, ULONG colourCount) {
    for (ULONG i = GridSamples; i-- > 0;) {
        ULONG r = i / GridSize, c = i % GridSize;
        UBYTE height = map[i];
        UBYTE colour = i < colourCount ? colours[i] : 0;
        UBYTE* cell = map + (2 * r + 1) * RowBytes + 2 * (2 * c + 1);
        cell[0] = height;
        cell[1] = colour;
    }
}

// Pass 2: in every odd row each even column becomes the midpoint of its right
// (P) and left (Q) neighbours; column 0 takes column 1023, across the wrap, as
// its left neighbour.
void FillOddRows(UBYTE* map) {
    for (ULONG row = 1; row < MapSize; row += 2) {
        UBYTE* cells = map + row * RowBytes;
        for (ULONG col = 0; col < MapSize; col += 2) {
            const UBYTE* p = cells + 2 * (col + 1);
            const UBYTE* q = cells + 2 * ((col - 1) & MapMask);
            cells[2 * col] = AltMid(p[0], q[0]);
            cells[2 * col + 1] = ColourMid(p[1], q[1]);
        }
    }
}

// Pass 3: every cell of an even row becomes the midpoint of the completed
// cells below (P, row + 1) and above (Q, row − 1); row 0 takes row 1023,
// across the wrap, as the row above.
void FillEvenRows(UBYTE* map) {
    for (ULONG row = 0; row < MapSize; row += 2) {
        UBYTE* cells = map + row * RowBytes;
        const UBYTE* p = map + (row + 1) * RowBytes;
        const UBYTE* q = map + ((row - 1) & MapMask) * RowBytes;
        for (ULONG i = 0; i < RowBytes; i += 2) {
            cells[i] = AltMid(p[i], q[i]);
            cells[i + 1] = ColourMid(p[i + 1], q[i + 1]);
        }
    }
}

} // namespace

void CoalesceTrack(TrackRecord* track) {
    UBYTE* map = track->TerrainMap;
    const UBYTE* texture = track->TextureFile;
    PlaceSamples(map, texture ? texture + PaletteSize : nullptr, ColourSamples(texture));
    FillOddRows(map);
    FillEvenRows(map);
}

ULONG GetAlt(LONG x, LONG y) {
    ULONG col = static_cast<ULONG>(x >> CellShift) & MapMask;
    ULONG row = static_cast<ULONG>(y >> CellShift) & MapMask;
    return TrackSpec.TerrainMap[2 * (row * MapSize + col)];
}
