// The enhanced mode's own renderer: sky, terrain and scenery for a
// true-colour display of any size and shape, with square pixels. The view
// keeps the designed vertical field of vision and widens horizontally to the
// viewport's shape; terrain, billboards and the car share one projection.
// Chosen by the engine's frame pipelines (engine/main.cpp) when
// Enhanced.OwnRenderer is set; the designed renderers never come here.
#pragma once

#include <cstdint>

#include "amiga/exec.h"

// The projection of a viewport of Vw × Vh pixels, from ViewSpec: the
// camera's axes in the world frame (forward, left, up; unit length), and the
// pixels a unit of tangent spans, the same across and down. The viewing axis
// passes half-way across and a third of the way down, as designed.
struct EnhancedCamera {
    double X, Y, Z;      // camera position; X and Y within one map repeat (0 .. 2^24)
    double Forward[3];   // world direction of the viewing axis
    double Left[3];      // of the viewport's leftward direction
    double Up[3];        // of the viewport's upward direction
    double Scale;        // pixels a unit of tangent: Vh × FocalLength / ScreenHeight
    double AxisX, AxisY; // viewport position of the axis, in pixels
    LONG Vw, Vh;
};

// The camera of ViewSpec for a viewport of vw × vh pixels. Any caller, any
// time after SetFieldOfVision.
EnhancedCamera EnhancedCamera_Make(LONG vw, LONG vh);

// Where a world point (differences from the camera already taken, in world
// units) lands: viewport column and row (pixel centres at .5) and its depth
// along the viewing axis. False when it lies behind the camera.
bool EnhancedCamera_Project(const EnhancedCamera& camera, double dx, double dy, double dz,
                            double* column, double* row, double* depth);

// Builds the terrain's prefiltered levels (heights and colours, 1024 cells
// down to one) and the sky's look from the loaded track. Called by the
// engine's start-up after the track and its extras are loaded; the colours
// are rebuilt by the frame itself when the working palette changes (the
// colour balance keys). Released by EnhancedRenderer_Cleanup.
void EnhancedRenderer_Load();
void EnhancedRenderer_Cleanup();

// One frame into mycb's viewport: the terrain, the sky above it and every
// object, with the depths in ZBuffer (SkyDepth for sky). Keeps the camera
// above the ground as the designed terrain step does. Called by the frame
// pipelines in place of DrawVoxel, DrawSkyAboveTerrain and DrawObjects.
void EnhancedDrawFrame();
// The three steps of EnhancedDrawFrame, in its order, for the benchmarks.
void EnhancedDrawTerrain();
void EnhancedDrawSky();
void EnhancedDrawObjects();

// The distance the terrain is drawn to, in world units along the viewing
// axis, for a camera this high above the map's mean ground: eight map widths,
// or further from high up (ReachPerHeight times the height, within
// MostReach), so that the terrain's far edge stays close under the horizon.
// The haze is complete at eight map widths.
constexpr double EnhancedLeastReach = 8.0 * 1024.0 * 16384.0;
double EnhancedReach(double heightAboveGround);
// Billboards whose centre is nearer than this (world units along the viewing
// axis) are not drawn; they fade in over the next half of it.
constexpr double EnhancedNearPlane = 12.0 * 16384.0;
