// What the enhanced renderer's files share: the terrain's prefiltered
// levels, the frame's camera and colours, and the rows each column leaves to
// the sky. Internal to src/enhanced/.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "amiga/exec.h"
#include "enhanced/renderer.h"

// A cell as the march reads it: its height and its colour side by side, so
// that a bilinear sample touches two cache lines at most.
struct TerrainTexel {
    float Height;    // world units
    UBYTE Colour[4]; // red, green, blue rounded from the level's average; 0
};

// One level of the terrain: Size × Size cells (1024 >> level), each the
// average of the 2 × 2 cells below it; heights in world units, colours 0..255.
struct TerrainLevel {
    int Size = 0;
    double Cell = 0; // level-0 cells a cell of this level spans
    std::vector<float> Height;
    std::vector<std::array<float, 3>> Colour;
    std::vector<TerrainTexel> Texels; // Height and Colour interleaved
};
constexpr int TerrainLevels = 11; // 1024 cells across down to one

struct TerrainPyramid {
    std::array<TerrainLevel, TerrainLevels> Levels;
    std::array<UBYTE, 1024> Palette{}; // the working palette the colours were made with
    double Highest = 0;                // the highest ground on the map, world units
    double Mean = 0;                   // the mean ground
    bool Built = false;
};
extern TerrainPyramid Terrain;

// log2 of v for v > 0, piecewise linear between powers of two: exact
// operations only, the same on every machine.
double Log2Linear(double v);

// The frame's colours: the haze the terrain fades into at the reach, the
// sky's colour at the horizon.
struct FrameLook {
    float Haze[3];
    float Horizon[3];
};
FrameLook CurrentLook();
// The reach of the current camera (ViewSpec.Z over the map's mean ground).
double CurrentReach();

// The haze's share of a colour at depth t: 0 at the camera, 1 from eight map
// widths on (EnhancedLeastReach, the reach of a camera near the ground),
// half-way at a map width and a half.
inline double HazeShare(double t) {
    const double s = t >= EnhancedLeastReach ? 1.0 : t <= 0 ? 0.0 : t / EnhancedLeastReach;
    const double r = 1.0 - s, r3 = r * r * r;
    return 1.0 - r3 * r3;
}

// The floor of v as an integer, for |v| within a long's range: a truncation
// and a comparison.
inline long FloorOf(double v) {
    const long i = long(v);
    return v < double(i) ? i - 1 : i;
}

// v rounded half up.
inline long RoundOf(double v) {
    return FloorOf(v + 0.5);
}

// An 8-bit channel from 0..255, rounded.
inline UBYTE ToByte(double v) {
    return v <= 0 ? 0 : v >= 255 ? 255 : UBYTE(RoundOf(v));
}

// Per viewport column, the rows from the top the terrain left to the sky.
extern std::vector<LONG> SkyRowsLeft;

// The terrain's levels made from the loaded track, and released.
void EnhancedTerrain_Build();
void EnhancedTerrain_Cleanup();
// The billboards' pictures, released with the track.
void EnhancedSprites_Cleanup();
