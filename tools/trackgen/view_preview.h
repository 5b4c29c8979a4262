// A rough picture of a track as the driver first sees it, for judging the
// land before trusting a screenshot of the engine: the map built by the
// engine's own map build, marched column by column as a voxel landscape,
// the sky picture behind, scenery and the car as billboards.
#pragma once

#include "builder.h"

namespace trackgen {

// 320 × 256, every one of 106 columns three pixels wide as on the engine's
// screen (without its hold-and-modify fringes). heading turns the view from
// the start direction (radians, left positive); back is the camera's
// distance behind the car in map cells.
Canvas RenderStartView(const TrackBuild& track, double turn = 0, double back = 85);

} // namespace trackgen
