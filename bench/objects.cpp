// Scenery objects along a camera path over a demo track: every object of the
// track listed, the camera moving forward from the start point and turning
// slowly, one path step a frame. Beside it, sky + terrain along the same path
// in the same run, so the two can be compared (the machine is shared: compare
// within one run). The track is HAMSCAPE_BENCH_TRACK (a .trk path) or the
// Valley demo track (BenchTrack_Load).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "display/chunky_display.h"
#include "flight/flight.h"
#include "objects/object_setup.h"
#include "objects/objects.h"
#include "render/renderers.h"
#include "render/view.h"
#include "render/zbuffer.h"
#include "track/terrain_map.h"
#include "track/track.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int PathSteps = 240;      // frames along the path
constexpr LONG StepLength = 24576;  // 1.5 cells a frame
constexpr LONG TurnPerStep = 3;     // angle units a frame
constexpr LONG EyeAboveGround = 40; // height steps

struct Track {
    ChunkyDisplay* Display = nullptr;
    std::string Name;
    int Objects = 0;
    bool Loaded = false;

    Track() {
        Loaded = BenchTrack_Load(Name, false);
        for (Node* n = ObjectList.lh_Head; n && n->ln_Succ; n = n->ln_Succ)
            ++Objects;
        Display = BenchTrack_Display(0);
        ViewSpec.FocalLength = 0;
        SetFieldOfVision();
    }
};

Track& TheTrack() {
    static Track track;
    return track;
}

// The camera at path step k, from the start point the loader set.
struct Pose {
    LONG X, Y, Z, Yaw;
};
std::vector<Pose> MakePath() {
    TheTrack(); // loaded: the start point is in ViewSpec
    std::vector<Pose> path;
    LONG x = ViewSpec.X, y = ViewSpec.Y, yaw = ViewSpec.Yaw;
    for (int k = 0; k < PathSteps; ++k) {
        const LONG z = LONG(GetAlt(x, y) + EyeAboveGround) << 13;
        path.push_back({x, y, z, yaw});
        x = (x + RCos(StepLength, yaw)) & 0xFFFFFF;
        y = (y + RSin(StepLength, yaw)) & 0xFFFFFF;
        yaw = (yaw + TurnPerStep) % 2880;
    }
    return path;
}

const std::vector<Pose>& ThePath() {
    static const std::vector<Pose> path = MakePath();
    return path;
}

void Place(const Pose& pose) {
    ViewSpec.X = pose.X;
    ViewSpec.Y = pose.Y;
    ViewSpec.Z = pose.Z;
    ViewSpec.Yaw = pose.Yaw;
    ViewSpec.Roll = 0;
    ViewSpec.Pitch = 0;
}

// Objects set up and depth entries the objects wrote, at one pose (counted
// outside the timed runs).
struct Work {
    long SetUp = 0, Written = 0;
};
Work Count(const Pose& pose) {
    Place(pose);
    DrawSky();
    DrawVoxel();
    const ChunkyDisplay& d = *TheTrack().Display;
    std::vector<LONG> before(ZBuffer, ZBuffer + d.Width * d.Height);
    Work work;
    const LONG vw = d.ViewRight - d.ViewLeft, vh = d.ViewBottom - d.ViewTop;
    for (Node* n = ObjectList.lh_Head; n->ln_Succ; n = n->ln_Succ) {
        ObjectSetUp s;
        work.SetUp += SetUpObject(reinterpret_cast<const ObjectSpec*>(n), vw, vh, &s);
    }
    DrawObjects();
    for (LONG i = 0; i < d.Width * d.Height; ++i)
        work.Written += ZBuffer[i] != before[size_t(i)];
    return work;
}

// One frame per iteration along the path; the sky + terrain and the objects
// timed apart. The benchmark's own time is the objects' (manual time).
void BM_ObjectsAlongPath(benchmark::State& state) {
    Track& track = TheTrack();
    if (!track.Loaded) {
        state.SkipWithError("the track could not be loaded");
        return;
    }
    const LONG size = LONG(state.range(0));
    SetDisplaySize(track.Display, size);
    const std::vector<Pose>& path = ThePath();
    std::vector<Work> work;
    for (const Pose& pose : path)
        work.push_back(Count(pose));
    double terrainSeconds = 0, objectSeconds = 0;
    double setUp = 0, written = 0;
    size_t k = 0;
    for (auto _ : state) {
        Place(path[k]);
        const auto t0 = Clock::now();
        DrawSky();
        DrawVoxel();
        const auto t1 = Clock::now();
        DrawObjects();
        const auto t2 = Clock::now();
        benchmark::ClobberMemory();
        const double objects = std::chrono::duration<double>(t2 - t1).count();
        terrainSeconds += std::chrono::duration<double>(t1 - t0).count();
        objectSeconds += objects;
        state.SetIterationTime(objects);
        setUp += double(work[k].SetUp);
        written += double(work[k].Written);
        k = (k + 1) % path.size();
    }
    const double frames = double(state.iterations());
    state.counters["objects listed"] = track.Objects;
    state.counters["set up/frame"] = setUp / frames;
    state.counters["set up/s"] = setUp / objectSeconds;
    state.counters["pixels/s"] = written / objectSeconds;
    state.counters["sky+terrain us"] = 1e6 * terrainSeconds / frames;
    state.counters["objects us"] = 1e6 * objectSeconds / frames;
    state.counters["objects/terrain"] = objectSeconds / terrainSeconds;
    state.SetLabel(track.Name + " size " + std::to_string(size) + ", " +
                   std::to_string(path.size()) + "-frame path");
}
BENCHMARK(BM_ObjectsAlongPath)->Arg(0)->Arg(4)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
