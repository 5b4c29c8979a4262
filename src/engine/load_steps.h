// load_steps — the steps of a track load that belong to the folders above the
// track: the view, the object lists and the cars. The track loader gets them
// from its caller (LoadTrack, FreeTrack), so that it never reaches up.
#pragma once

#include "track/track.h"

// The engine's steps: the view placed at the start point
// (PlaceViewAtStartPoint), the object lists emptied (Objects_Cleanup, then
// Cars_Cleanup when the lists had been made) and made anew (Objects_Setup, then
// Cars_Setup) and the object text parsed (ParseObjectSpecs). Passed to
// LoadTrack and FreeTrack by the engine, the tools, the tests and benchmarks.
extern const TrackLoadSteps EngineLoadSteps;
