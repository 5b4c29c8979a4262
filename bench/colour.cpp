// What a held colour key costs: the gamma table and every working palette
// (sky, terrain, each object) rebuilt each frame, beside the frame it goes
// with (sky, terrain, objects, on-screen display) while the camera flies
// along the track's start heading. The track is a demo track loaded by the
// engine's own loader with all its objects: HAMSCAPE_BENCH_TRACK (a .trk
// path), else Valley.trk from the source tree's RData/, made there by
// scripts/make-demo-tracks.sh when missing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "amiga/dos.h"
#include "colour/colour_balance.h"
#include "display/chunky_display.h"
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

namespace fs = std::filesystem;

constexpr UWORD PadSeven = 0x3D;     // gamma up
constexpr LONG FlightStep = 1 << 14; // one map cell a frame
constexpr LONG FlightHeight = 40;    // height steps above the ground

struct Track {
    std::vector<UBYTE> Pixels = std::vector<UBYTE>(320 * 256);
    ChunkyDisplay Display{};
    std::string Name;
    LONG StartX = 0, StartY = 0, StartYaw = 0;
    int Palettes = 0; // working palettes a colour change rebuilds
    bool Loaded = false;

    Track() {
        fs::path path = TrackPath();
        Name = path.filename().string();
        Loaded = Load(path);
        Display.Width = 106;
        Display.Height = 256;
        Display.BytesPerRow = 320;
        Display.Modulo = 2;
        Display.BytesPerPixel = 3;
        Display.Pixels = Pixels.data();
        mycb = &Display;
        ViewSpec.FocalLength = 0;
        SetFieldOfVision();
        MakeZBuffer(&Display);
        myic = Input_Create();
        DeltaTime = 20;
    }

    static fs::path TrackPath() {
        if (const char* track = std::getenv("HAMSCAPE_BENCH_TRACK")) return fs::absolute(track);
        fs::path rdata = fs::path(HAMSCAPE_SOURCE_DIR) / "RData";
        if (!fs::exists(rdata / "Valley.trk")) {
            std::string make = std::string("bash '") + HAMSCAPE_SOURCE_DIR +
                               "/scripts/make-demo-tracks.sh' '" + HAMSCAPE_BINARY_DIR + "' '" +
                               rdata.string() + "' >/dev/null";
            if (std::system(make.c_str()) != 0)
                std::fprintf(stderr, "bench_colour: could not make the demo tracks\n");
        }
        return rdata / "Valley.trk";
    }

    // The track from its folder, the glyph sheet from the folder above it
    // (as "rdata/OSD.cbm" is found from where the program starts).
    bool Load(const fs::path& path) {
        BPTR top = Lock(path.parent_path().parent_path().string().c_str(), ACCESS_READ);
        if (!top) return false;
        BPTR previous = CurrentDir(top);
        bool ok = OSD_Setup() != 0;
        BPTR lock = Lock(path.parent_path().string().c_str(), ACCESS_READ);
        if (lock) {
            CurrentDir(lock);
            std::string name = path.filename().string();
            ok = ok && LoadTrack(name.data()) != 0;
            CurrentDir(top);
            UnLock(lock);
        }
        CurrentDir(previous);
        UnLock(top);
        if (!ok || !lock) {
            std::fprintf(stderr, "bench_colour: cannot load %s\n", path.string().c_str());
            return false;
        }
        StartX = ViewSpec.X, StartY = ViewSpec.Y, StartYaw = ViewSpec.Yaw;
        Palettes = 2;
        for (Node* node = ObjectList.lh_Head; node->ln_Succ; node = node->ln_Succ)
            Palettes += reinterpret_cast<ObjectSpec*>(node)->Palette != nullptr;
        return true;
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
        SetDisplaySize(&track.Display, size);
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
