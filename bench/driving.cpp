// A driving frame beside a flying frame, from the same run, over a demo
// track with its scenery: the frame pipelines of engine states 1 and 3 (all
// but the colour-balance keys and the display), one frame a step along a
// path of 240 frames from the start point. Driving holds cursor up and
// steers left, straight, right, straight (60 frames each); flying holds
// forward and banks the same way. DeltaTime is one PAL frame (20).
// The track is HAMSCAPE_BENCH_TRACK (a .trk path) or the Valley demo track
// (BenchTrack_Load). Compare within one run.
#include <benchmark/benchmark.h>

#include <string>

#include "amiga/raw_keys.h"
#include "flight/flight.h"
#include "input/input.h"
#include "input/input_setup.h"
#include "objects/objects.h"
#include "render/frame_time.h"
#include "render/osd.h"
#include "render/renderers.h"
#include "render/view.h"
#include "render/zbuffer.h"
#include "track/track.h"
#include "vehicles/vehicles.h"

namespace {

constexpr int PathFrames = 240;
constexpr int LegFrames = 60;
constexpr UWORD KeyLeft = RawKeyCursorLeft, KeyRight = RawKeyCursorRight,
                KeyForward = RawKeyCursorUp;

struct Track {
    std::string Name;
    bool Loaded = false;
    CarSpec StartCar{};
    ViewRecord StartView{};

    Track() {
        Loaded = BenchTrack_Load(Name, false) && CarList.lh_Head->ln_Succ;
        myic = Input_Create();
        SetFieldOfVision();
        BenchTrack_Display(4); // the start size
        if (Loaded) StartCar = *reinterpret_cast<CarSpec*>(CarList.lh_Head);
        StartView = ViewSpec;
    }

    // Back to the start point, the keys released but forward.
    void Restart() {
        auto* car = reinterpret_cast<CarSpec*>(CarList.lh_Head);
        car->X = StartCar.X, car->Y = StartCar.Y;
        car->Heading = car->TargetHeading = StartCar.Heading;
        ViewSpec = StartView;
        myic->Flush(myic);
        myic->StoreKey(myic, KeyForward);
    }

    // The steering keys for this step of the path.
    void Steer(int frame) {
        const int leg = frame / LegFrames;
        if (frame % LegFrames != 0) return;
        myic->StoreKey(myic, KeyLeft | (leg == 0 ? 0 : 0x80));
        myic->StoreKey(myic, KeyRight | (leg == 2 ? 0 : 0x80));
    }
};

Track& TheTrack() {
    static Track track;
    return track;
}

using Step = void (*)();
// Engine states 1 and 3, after the time step.
constexpr Step DrivingFrame[] = {HandleInput_Driving, UpdateCars, PutCameraBehindCar,
                                 UpdateCarObjects,    DrawVoxel,  DrawSkyAboveTerrain,
                                 DrawObjects,         DrawOSD};
constexpr Step FlyingFrame[] = {HandleInput_Flying,  UpdateCarObjects, DrawVoxel,
                                DrawSkyAboveTerrain, DrawObjects,      DrawOSD};

template <std::size_t N> void RunPath(benchmark::State& state, const Step (&frame)[N]) {
    Track& track = TheTrack();
    if (!track.Loaded) {
        state.SkipWithError("the track did not load");
        return;
    }
    DeltaTime = 20;
    track.Restart();
    int step = 0;
    for (auto _ : state) {
        if (step == PathFrames) {
            state.PauseTiming();
            track.Restart();
            step = 0;
            state.ResumeTiming();
        }
        track.Steer(step++);
        for (Step s : frame)
            s();
        benchmark::DoNotOptimize(mycb->Pixels);
    }
    state.SetLabel(track.Name + " size 4");
}

void BM_DrivingFrame(benchmark::State& state) {
    RunPath(state, DrivingFrame);
}
void BM_FlyingFrame(benchmark::State& state) {
    RunPath(state, FlyingFrame);
}

BENCHMARK(BM_DrivingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlyingFrame)->Unit(benchmark::kMicrosecond);

} // namespace
