// The time trial: the lap clock, the gates passed in order, splits against
// the best lap, missed gates, and the best lap kept with its recording.
#include "game/time_trial.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "amiga/dos.h"
#include "amiga/raw_keys.h"
#include "game/autopilot.h"
#include "game/ghost.h"
#include "input/input.h"
#include "render/frame_time.h"
#include "sound/sound.h"
#include "system/system.h"
#include "track/track.h"
#include "vehicles/vehicles.h"

TimeTrialSettings TimeTrialOptions;
TimeTrialRecord TimeTrial;
GateLoop TimeTrialGates;
LapRecording BestLap;
LapRecording GhostLap;

namespace {

constexpr UWORD KeyToggle = RawKeyT;
// Gates looked for ahead of the next one: passing a later gate first misses
// those between.
constexpr LONG GatesLookedAhead = 4;

LapRecording CurrentLap; // the lap being driven
bool StartedByOption = false;
bool GhostLoaded = false; // the stored best lap was asked for this run
LONG PreviousX = 0, PreviousY = 0;

void PrintLine(const char* text) {
    if (TimeTrialOptions.PrintLines) PutStr(text);
}

// FNV-1a 64 of the track container: the best lap belongs to these bytes.
std::uint64_t TrackHash() {
    const UBYTE* file = TrackSpec.TrackFile;
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (ULONG i = 0, n = file ? BlockSize(file) : 0; i < n; i++)
        hash = (hash ^ file[i]) * 0x100000001B3ull;
    return hash;
}

void BeginLap() {
    TimeTrial.LapTicks = 0;
    TimeTrial.NextGate = 1 % TimeTrialGates.Count;
    TimeTrial.SplitGate = -1;
    TimeTrial.LapClean = true;
    CurrentLap.LapTicks = 0;
    CurrentLap.GateCount = TimeTrialGates.Count;
    CurrentLap.SampleCount = 0;
}

void Record(const CarSpec* car) {
    if (CurrentLap.SampleCount >= MaximumLapSamples) return;
    CurrentLap.Samples[CurrentLap.SampleCount++] = {TimeTrial.LapTicks, car->X, car->Y,
                                                    car->Heading};
}

void GateMissed(LONG gate) {
    TimeTrial.MissedGate = gate;
    TimeTrial.MissedTicks = TimeTrial.LapTicks;
    TimeTrial.LapClean = false;
    char line[32];
    std::snprintf(line, sizeof line, "missed %ld\n", static_cast<long>(gate));
    PrintLine(line);
}

// Gate passed: the split against the best lap at this gate, and its chime.
void GatePassed(LONG gate) {
    Sound_Chime();
    CurrentLap.GateTicks[gate] = TimeTrial.LapTicks;
    TimeTrial.SplitGate = gate;
    TimeTrial.SplitTicks = TimeTrial.LapTicks;
    TimeTrial.SplitAgainstBest = BestLap.LapTicks != 0 && BestLap.GateCount == TimeTrialGates.Count;
    TimeTrial.Split = TimeTrial.SplitAgainstBest
                          ? static_cast<LONG>(TimeTrial.LapTicks - BestLap.GateTicks[gate])
                          : static_cast<LONG>(TimeTrial.LapTicks);
    char text[16], line[48];
    if (TimeTrial.SplitAgainstBest)
        TimeTrial_FormatSplit(TimeTrial.Split, text);
    else
        TimeTrial_FormatLap(TimeTrial.LapTicks, text);
    std::snprintf(line, sizeof line, "split %ld %s\n", static_cast<long>(gate), text);
    PrintLine(line);
}

// Lap completed: the lap line, and a clean lap faster than the best becomes
// the best, kept with its recording; the lap's sound.
void LapCompleted() {
    Sound_Lap();
    char text[16], line[48];
    TimeTrial_FormatLap(TimeTrial.LapTicks, text);
    std::snprintf(line, sizeof line, "lap %ld %s\n", static_cast<long>(TimeTrial.Lap), text);
    PrintLine(line);
    TimeTrial.LastLap = TimeTrial.LapTicks;
    if (TimeTrial.LapClean && (BestLap.LapTicks == 0 || TimeTrial.LapTicks < BestLap.LapTicks)) {
        CurrentLap.LapTicks = TimeTrial.LapTicks;
        std::memcpy(&BestLap, &CurrentLap, sizeof BestLap);
        if (BestLapStorage.Save) BestLapStorage.Save(TrackHash(), &BestLap);
    }
    TimeTrial.Lap = TimeTrial.Lap + 1;
}

bool Crossed(const Gate& gate, LONG x, LONG y) {
    const GateOffset before = Gates_Offset(gate, PreviousX, PreviousY);
    const GateOffset now = Gates_Offset(gate, x, y);
    return before.Along < 0 && now.Along >= 0 && std::fabs(now.Across) * 2 <= gate.Width;
}

// The gate the car crossed this frame among the next few, or -1.
LONG GateCrossed(LONG x, LONG y) {
    const LONG count = TimeTrialGates.Count;
    // On the way to the start line only the start line counts.
    const LONG ahead = TimeTrial.Lap == 0 ? 1 : GatesLookedAhead;
    // The look ahead ends at the finish line: a lap ends only there.
    for (LONG k = 0; k < ahead && TimeTrial.NextGate + k <= count; k++) {
        const LONG gate = (TimeTrial.NextGate + k) % count;
        if (Crossed(TimeTrialGates.Gates[gate], x, y)) return gate;
    }
    return -1;
}

} // namespace

void TimeTrial_Start(bool atStartLine) {
    const CarSpec* car = FirstCar();
    if (!car) return;
    if (TimeTrial.Running) TimeTrial_Stop();
    Ghost_Forget();
    if (!Gates_Load(&TimeTrialGates)) {
        PutStr("time trial: this track has no gates (only tracks with a road have them)\n");
        return;
    }
    // The stored best lap, once a run: the ghost's, and the first to beat.
    if (!GhostLoaded) {
        GhostLoaded = true;
        GhostLap.LapTicks = 0;
        if (BestLapStorage.Load && !BestLapStorage.Load(TrackHash(), &GhostLap))
            GhostLap.LapTicks = 0;
        if (GhostLap.LapTicks == 0) GhostLap.SampleCount = GhostLap.GateCount = 0;
        std::memcpy(&BestLap, &GhostLap, sizeof BestLap);
    }
    TimeTrial = TimeTrialRecord{};
    TimeTrial.Running = true;
    BeginLap();
    if (atStartLine) {
        TimeTrial.Lap = 1;
    } else {
        TimeTrial.Lap = 0;
        TimeTrial.NextGate = 0;
    }
    PreviousX = car->X;
    PreviousY = car->Y;
    if (GhostLap.LapTicks != 0) Ghost_Show();
}

void TimeTrial_Forget() {
    GhostLoaded = false;
    StartedByOption = false;
    BestLap.LapTicks = 0;
    GhostLap.LapTicks = 0;
}

void TimeTrial_Stop() {
    TimeTrial.Running = false;
    Ghost_Hide();
}

void TimeTrial_Keys(InputContext* input, bool driving) {
    if (TimeTrialOptions.On && !StartedByOption) {
        StartedByOption = true;
        TimeTrial_Start(true);
    }
    if (input->CheckKey(input, KeyToggle) == 0 || !driving) return;
    if (TimeTrial.Running)
        TimeTrial_Stop();
    else
        TimeTrial_Start(false);
}

void TimeTrial_Update() {
    const CarSpec* car = FirstCar();
    if (!TimeTrial.Running || !car) return;
    if (TimeTrial.Lap > 0) {
        TimeTrial.LapTicks += static_cast<ULONG>(DeltaTime);
        Record(car);
    }
    const LONG gate = GateCrossed(car->X, car->Y);
    PreviousX = car->X;
    PreviousY = car->Y;
    if (gate < 0) return;
    if (TimeTrial.Lap == 0) { // the start line: the first lap begins
        TimeTrial.Lap = 1;
        BeginLap();
        return;
    }
    for (LONG g = TimeTrial.NextGate; g != gate; g = (g + 1) % TimeTrialGates.Count)
        GateMissed(g);
    if (gate == 0) {
        LapCompleted();
        BeginLap();
    } else {
        GatePassed(gate);
        TimeTrial.NextGate = (gate + 1) % TimeTrialGates.Count;
    }
}

void TimeTrial_PostBoard() {
    const LapBoard board = {TimeTrial, BestLap.LapTicks, Autopilot_Active(),
                            Autopilot_Attracting()};
    WriteLapBoard(&board);
}
