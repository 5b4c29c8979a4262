// The autopilot: drives the player car round a track's gates through the
// designed controls only (the forward key held, the mouse's steering), as a
// player would; and the attract mode, which hands the car to it when nobody
// has touched a key for a while at the start of a track.
#pragma once

#include "amiga/exec.h"

struct InputContext;

// How long the start of a track waits for a key before the attract mode
// drives: 30 s in 1/1024 s.
constexpr LONG AttractWait = 30 * 1024;

// True while the autopilot drives (--autopilot, or the attract mode).
bool Autopilot_Active();
// True while the attract mode drives.
bool Autopilot_Attracting();

// Called once a pass by the main loop after the global keys and before the
// frame (driving: the engine is in a driving state): with --autopilot, or in
// the attract mode, holds the forward key and moves the mouse so that the
// car's target heading points at the centre line ahead. The attract mode
// starts after AttractWait of no key, mouse motion or button since the
// start (TimeTrialOptions.Attract only) and ends at the first of them.
void Autopilot_Drive(InputContext* input, bool driving);
// Forgets the autopilot's place and the attract mode's wait, as at the start
// of a run (the tests' scenes).
void Autopilot_Reset();
