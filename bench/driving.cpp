// A driving frame beside a flying frame, from the same run, over a demo
// track with its scenery: the frame pipelines of engine states 1 and 3 (all
// but the colour-balance keys and the display), one frame a step along a
// path of 240 frames from the start point. Driving holds cursor up and
// steers left, straight, right, straight (60 frames each); flying holds
// forward and banks the same way. DeltaTime is one PAL frame (20).
// The track is HAMSCAPE_BENCH_TRACK (a .trk path) or the Valley demo track,
// built into a temporary folder on first use. Compare within one run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "amiga/dos.h"
#include "amiga/raw_keys.h"
#include "display/chunky_display.h"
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

namespace fs = std::filesystem;

constexpr int PathFrames = 240;
constexpr int LegFrames = 60;
constexpr UWORD KeyLeft = RawKeyCursorLeft, KeyRight = RawKeyCursorRight,
                KeyForward = RawKeyCursorUp;

struct Track {
    std::vector<UBYTE> Pixels = std::vector<UBYTE>(320 * 256);
    ChunkyDisplay Display{};
    std::string Name;
    bool Loaded = false;
    CarSpec StartCar{};
    ViewRecord StartView{};

    Track() {
        std::string path;
        if (const char* chosen = std::getenv("HAMSCAPE_BENCH_TRACK")) {
            path = chosen;
        } else {
            const fs::path folder = fs::temp_directory_path() / "hamscape-bench-driving";
            if (!fs::exists(folder / "Valley.trk")) {
                const std::string command =
                    std::string(TRACKGEN_EXE) + " --demo " + folder.string() + " > /dev/null";
                if (std::system(command.c_str()) != 0)
                    std::fprintf(stderr, "bench_driving: %s failed\n", command.c_str());
            }
            path = (folder / "Valley.trk").string();
        }
        const fs::path track = fs::absolute(path);
        Name = track.filename().string();
        BPTR lock = Lock(track.parent_path().string().c_str(), ACCESS_READ);
        if (!lock) return;
        BPTR previous = CurrentDir(lock);
        std::string name = Name;
        Loaded = LoadTrack(name.data()) == 1 && CarList.lh_Head->ln_Succ;
        CurrentDir(previous);
        UnLock(lock);

        Display.Width = 106;
        Display.Height = 256;
        Display.BytesPerRow = 320;
        Display.Modulo = 2;
        Display.BytesPerPixel = 3;
        Display.Pixels = Pixels.data();
        mycb = &Display;
        myic = Input_Create();
        SetFieldOfVision();
        MakeZBuffer(&Display);
        SetDisplaySize(&Display, 4); // the start size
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
                                 UpdateCarObjects,    DrawSky,    DrawVoxel,
                                 DrawObjects,         DrawOSD};
constexpr Step FlyingFrame[] = {HandleInput_Flying, UpdateCarObjects, DrawSky,
                                DrawVoxel,          DrawObjects,      DrawOSD};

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
        benchmark::DoNotOptimize(track.Pixels.data());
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
