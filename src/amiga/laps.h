// laps — our stand-in for the time trial's two host services: the board over
// the window (the game posts the trial's state once a frame, the platform's
// board shows it) and the store of best laps (the game loads and saves its
// laps through it, the platform keeps them as files). Besides the calls it
// holds the plain records both sides read, so that the platform includes this
// header for them and nothing of the game's.
//
// LIMITATIONS: one board, one store; without a store (tools, tests) no best
// lap is loaded or kept.
// DEPENDENCIES: exec.h (types), the C++ standard library (the times' text);
// laps.cpp: platform/lap_board.h.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "amiga/exec.h"

// The most gates a track's loop has (game/gates.h reads them): a lap's
// recording keeps a time for each.
constexpr LONG MaximumGates = 1024;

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

// The trial's state (the game's TimeTrial). Written by TimeTrial_Update and
// the toggle key; read by the ghost car and, through the board, by the
// overlay and the video.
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

// What the board shows: the trial as a frame leaves it, the best lap's time
// and who drives.
struct LapBoard {
    TimeTrialRecord Trial;
    ULONG BestLap = 0;       // 1/1024 s; 0 none
    bool Autopilot = false;  // the autopilot drives (--autopilot or the attract mode)
    bool Attracting = false; // the attract mode drives
};

// Called by the time trial once a frame, before the frame is shown: the board
// until the next call (the platform keeps a copy; board stays the caller's).
void WriteLapBoard(const LapBoard* board);

// Where the time trial keeps its best laps: set by the start-up code before
// the engine starts (the platform's files). Load fills lap with the best lap
// of the track with the given hash (0 when there is none); Save stores it.
// Null: best laps are not kept.
struct BestLapStore {
    LONG (*Load)(std::uint64_t trackHash, LapRecording* lap);
    LONG (*Save)(std::uint64_t trackHash, const LapRecording* lap);
};
extern BestLapStore BestLapStorage;

// A lap time as M:SS.mmm and a split as +S.mmm or -S.mmm, into text (at
// least 16 bytes), from 1/1024 s: the time trial's lines and the board.
inline ULONG LapMilliseconds(ULONG ticks) {
    return static_cast<ULONG>((static_cast<std::uint64_t>(ticks) * 1000 + 512) / 1024);
}
inline void TimeTrial_FormatLap(ULONG ticks, char* text) {
    const ULONG ms = LapMilliseconds(ticks);
    std::snprintf(text, 16, "%lu:%02lu.%03lu", static_cast<unsigned long>(ms / 60000),
                  static_cast<unsigned long>(ms / 1000 % 60),
                  static_cast<unsigned long>(ms % 1000));
}
inline void TimeTrial_FormatSplit(LONG ticks, char* text) {
    const ULONG ms = LapMilliseconds(static_cast<ULONG>(std::labs(ticks)));
    std::snprintf(text, 16, "%c%lu.%03lu", ticks < 0 ? '-' : '+',
                  static_cast<unsigned long>(ms / 1000), static_cast<unsigned long>(ms % 1000));
}
