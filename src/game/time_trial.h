// The time trial: laps counted by passing a track's gates in order, the lap
// and split times, missed gates, and the best lap with its recording (the
// ghost car's line). It only reads the designed car; it never changes it.
//
// Its plain records (a lap's recording, the trial's state, the board), the
// best-lap store and the times' text (TimeTrial_FormatLap,
// TimeTrial_FormatSplit) are in amiga/laps.h, which the platform reads too.
#pragma once

#include "amiga/exec.h"
#include "amiga/laps.h"
#include "game/gates.h"

struct InputContext;

// Chosen once at start-up by the host (the program's options), read by the
// game afterwards. All off by default: the engine as designed.
struct TimeTrialSettings {
    bool On = false;         // --time-trial: the trial runs from the first frame
    bool Autopilot = false;  // --autopilot: the autopilot drives from the first frame
    bool Attract = false;    // the attract mode may start (window runs)
    bool PrintLines = false; // one line per gate and per lap on standard output (headless)
};
extern TimeTrialSettings TimeTrialOptions;

// The trial's state.
extern TimeTrialRecord TimeTrial;
// The gates of the loaded track, read when the trial starts.
extern GateLoop TimeTrialGates;
// The best lap (its time 0 until one is driven or loaded): the splits are
// taken against it, and a faster clean lap replaces it and is stored.
extern LapRecording BestLap;
// The ghost car's lap: the best lap stored before this run, loaded the first
// time the trial starts and kept for the whole run (its time 0: no ghost),
// so that a replay that names it shows the same pictures.
extern LapRecording GhostLap;

// Called once a pass by the main loop, after the global keys: the toggle key
// (T) starts and stops the trial while driving (driving: the engine is in a
// driving state), and the trial starts by itself on the first pass with
// TimeTrialOptions.On.
void TimeTrial_Keys(InputContext* input, bool driving);
// Called once a pass by the main loop after a driving frame is drawn:
// advances the lap clock by DeltaTime and counts the gates the car passed
// this frame.
void TimeTrial_Update();
// Starts the trial. atStartLine: the car stands on the start line and the
// first lap begins now; else the first lap begins at the start line. Says in
// one line when the track has no gates, and then does not start.
void TimeTrial_Start(bool atStartLine);
void TimeTrial_Stop();
// Forgets the run's best and ghost laps, so that the next start loads them
// again (a new run: the tests' scenes).
void TimeTrial_Forget();

// Called once a pass by the main loop, before the frame is shown: posts the
// board (WriteLapBoard) as the pass leaves the trial and the autopilot.
void TimeTrial_PostBoard();
