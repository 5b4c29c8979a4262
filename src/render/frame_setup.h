// The per-frame set-up of the sky and terrain renderers, and an event count
// of the terrain march: what DrawSky and DrawVoxel settle once a frame before
// their pixel loops, open to tests and benchmarks.
#pragma once

#include <vector>

#include "amiga/exec.h"
#include "render/maths.h"

// Sky picture coordinates (u, v): u counts 1/256 of a picture column, v
// 1/1024 of a picture row.
struct SkyCoordinates {
    LONG U, V;
};

struct SkySetUp {
    SkyCoordinates Column; // from one pixel to the next, left to right
    SkyCoordinates Row;    // from one row's first pixel to the next row's
    SkyCoordinates Start;  // the top-left pixel of the viewport
};

// The sky's steps and start point for a viewport of vw × vh pixels, from the
// field of vision and the camera angles in ViewSpec.
SkySetUp SetUpSky(LONG vw, LONG vh);

struct VoxelSetUp {
    Vector Forward;    // camera to the bottom centre of the projection window
    Vector ColumnStep; // from one column's ray to the next, left to right
    Vector RowStep;    // from one row's ray to the row above
    Vector FirstRay;   // the bottom row of the leftmost column
    LONG OctaveEvents; // events each of the three octaves may spend
};

// The terrain rays for a viewport of vw × vh pixels, in the world frame, from
// the projection and the camera angles in ViewSpec.
VoxelSetUp SetUpVoxel(LONG vw, LONG vh);

// Draws the terrain exactly as DrawVoxel does and returns the number of
// events (map samples) its rays spent in all columns together.
ULONG DrawVoxel_CountEvents();

// Draws the terrain with the plain column-by-column march, the reference that
// DrawVoxel's faster march must match pixel for pixel and depth for depth.
void DrawVoxel_OneByOne();
// Draws the terrain with DrawVoxel's march as it runs on processors without
// the bit-extract instruction (BMI2): the map lookup by shifts and masks.
void DrawVoxel_ShiftsAndMasks();

// What the last DrawVoxel left to the sky: for each of its Vw viewport columns
// the rows above the terrain, counted from the top row (every march fills its
// column from the bottom row up without a gap). Written by DrawVoxel (each
// column at its end), read by DrawSkyAboveTerrain.
struct TerrainTops {
    LONG Vw = -1, Vh = -1;
    std::vector<LONG> SkyRows;
};
extern TerrainTops TerrainTop;
