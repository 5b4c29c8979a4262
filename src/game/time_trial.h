// The time trial: laps counted by passing a track's gates in order, the lap
// and split times, missed gates, and the best lap with its recording (the
// ghost car's line). It only reads the designed car; it never changes it.
#pragma once

#include <cstdint>

#include "amiga/exec.h"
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

// One frame of a lap's recording: the time into the lap and the car.
struct LapSample {
    ULONG Ticks; // 1/1024 s into the lap
    LONG X, Y, Heading;
};
// Ten minutes at 50 frames a second; a longer lap records no more frames.
constexpr LONG MaximumLapSamples = 30000;

struct LapRecording {
    ULONG LapTicks = 0; // the lap's time; 0: no lap
    LONG GateCount = 0;
    ULONG GateTicks[MaximumGates] = {}; // time into the lap at each gate (gate 0 unused)
    LONG SampleCount = 0;
    LapSample Samples[MaximumLapSamples] = {};
};

// The trial's state. Written by TimeTrial_Update and the toggle key; read
// by the overlay and the ghost car.
struct TimeTrialRecord {
    bool Running = false;
    LONG Lap = 0;      // the lap being driven, from 1; 0 on the way to the start line
    LONG NextGate = 0; // the gate to pass next
    ULONG LapTicks = 0;
    ULONG LastLap = 0;             // the last lap completed, 1/1024 s; 0 none
    LONG SplitGate = -1;           // the gate of the last split, -1 none this lap
    LONG Split = 0;                // its time against the best lap, 1/1024 s (negative: ahead)
    ULONG SplitTicks = 0;          // LapTicks when it was taken
    bool SplitAgainstBest = false; // false: no best lap yet, Split is the time into the lap
    LONG MissedGate = -1;          // the last gate missed, -1 none
    ULONG MissedTicks = 0;         // LapTicks when it was missed
    bool LapClean = true;          // no gate missed this lap
};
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

// A lap time as M:SS.mmm and a split as +S.mmm or -S.mmm, into text (at
// least 16 bytes), from 1/1024 s.
void TimeTrial_FormatLap(ULONG ticks, char* text);
void TimeTrial_FormatSplit(LONG ticks, char* text);

// Where the time trial keeps its best laps: set by the host before the
// engine starts. Load fills BestLap for the track with the given hash (0
// when there is none); Save stores it. Null: best laps are not kept.
struct BestLapStore {
    LONG (*Load)(std::uint64_t trackHash, LapRecording* lap);
    LONG (*Save)(std::uint64_t trackHash, const LapRecording* lap);
};
extern BestLapStore BestLapStorage;
