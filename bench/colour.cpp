// What a held colour key costs: the gamma table and every working palette
// (sky, terrain, each object) rebuilt each frame, beside the frame it goes
// with (sky, terrain, objects, on-screen display) while the camera flies
// along the track's start heading. The track is a demo track loaded by the
// engine's own loader with all its objects and the glyph sheet
// (BenchTrack_Load: HAMSCAPE_BENCH_TRACK, a .trk path, else the Valley demo
// track of the flights' folder).
#include <benchmark/benchmark.h>

#include <string>

#include "colour/colour_balance.h"
#include "display/chunky_display.h"
#include "flight/flight.h"
#include "input/input.h"
#include "input/input_setup.h"
#include "objects/objects.h"
#include "render/frame_time.h"
#include "render/maths.h"
#include "render/osd.h"
#include "render/renderers.h"
#include "render/view.h"
#include "render/zbuffer.h"
#include "track/terrain_map.h"
#include "track/track.h"

namespace {

constexpr UWORD PadSeven = 0x3D;     // gamma up
constexpr LONG FlightStep = 1 << 14; // one map cell a frame
constexpr LONG FlightHeight = 40;    // height steps above the ground

struct Track {
    ChunkyDisplay* Display = nullptr;
    std::string Name;
    LONG StartX = 0, StartY = 0, StartYaw = 0;
    int Palettes = 0; // working palettes a colour change rebuilds
    bool Loaded = false;

    Track() {
        Loaded = BenchTrack_Load(Name, true);
        Display = BenchTrack_Display(0);
        ViewSpec.FocalLength = 0;
        SetFieldOfVision();
        myic = Input_Create();
        DeltaTime = 20;
        if (!Loaded) return;
        StartX = ViewSpec.X, StartY = ViewSpec.Y, StartYaw = ViewSpec.Yaw;
        Palettes = 2;
        for (Node* node = ObjectList.lh_Head; node->ln_Succ; node = node->ln_Succ)
            Palettes += reinterpret_cast<ObjectSpec*>(node)->Palette != nullptr;
    }
};

Track& TheTrack() {
    static Track track;
    return track;
}

// Flies frame after frame from the start point along its heading, the view
// at the given size.
struct Flight {
    explicit Flight(LONG size) {
        Track& track = TheTrack();
        SetDisplaySize(track.Display, size);
        ViewSpec.X = track.StartX;
        ViewSpec.Y = track.StartY;
        ViewSpec.Yaw = track.StartYaw;
        ViewSpec.Pitch = 40;
        ViewSpec.Roll = 0;
        dx = RCos(FlightStep, ViewSpec.Yaw);
        dy = RSin(FlightStep, ViewSpec.Yaw);
    }
    void Next() {
        ViewSpec.X = AddWrap(ViewSpec.X, dx);
        ViewSpec.Y = AddWrap(ViewSpec.Y, dy);
        ViewSpec.Z = LONG(GetAlt(ViewSpec.X, ViewSpec.Y) + FlightHeight) << 13;
    }
    LONG dx, dy;
};

void Frame() {
    DrawSky();
    DrawVoxel();
    DrawObjects();
    DrawOSD();
}

bool Ready(benchmark::State& state) {
    Track& track = TheTrack();
    if (!track.Loaded) {
        state.SkipWithError("no demo track");
        return false;
    }
    myic->Flush(myic);
    myic->StoreKey(myic, PadSeven); // held down for the whole run
    return true;
}

void Label(benchmark::State& state, LONG size) {
    const Track& track = TheTrack();
    state.counters["palettes"] = track.Palettes;
    state.SetLabel(track.Name + " size " + std::to_string(size));
}

// The held key alone: the table and every palette, once a frame.
void BM_ColourKeyHeld(benchmark::State& state) {
    if (!Ready(state)) return;
    for (auto _ : state) {
        HandleInput_ColourBalance();
        benchmark::ClobberMemory();
    }
    Label(state, 4);
}

// A frame without a colour key.
void BM_Frame(benchmark::State& state) {
    if (!Ready(state)) return;
    LONG size = LONG(state.range(0));
    Flight flight(size);
    for (auto _ : state) {
        flight.Next();
        Frame();
        benchmark::ClobberMemory();
    }
    Label(state, size);
}

// A frame with the key held: rebuild, then draw with the bar shown.
void BM_FrameWithColourKeyHeld(benchmark::State& state) {
    if (!Ready(state)) return;
    LONG size = LONG(state.range(0));
    Flight flight(size);
    for (auto _ : state) {
        flight.Next();
        HandleInput_ColourBalance();
        Frame();
        benchmark::ClobberMemory();
    }
    Label(state, size);
}

BENCHMARK(BM_ColourKeyHeld)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithColourKeyHeld)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

} // namespace
