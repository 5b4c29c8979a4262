// The frame time: how long the previous frame took, which every time-based
// motion multiplies by. The frame timing (engine/timing.h) measures it; the
// movers and the on-screen display below the engine read it from here.
#pragma once

#include "amiga/exec.h"

// Duration of the previous frame in 1/1024 s, at most 256. Written once a
// pass by HandleInput (engine/main.cpp); read by driving, flying and the
// on-screen display during the same pass.
inline LONG DeltaTime = 0;
