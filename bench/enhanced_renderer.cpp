// The enhanced renderer's whole frame along the flights over the demo tracks
// (flight/flight.h), as the program draws it: every iteration places the next
// camera of the lap (low over the ground, climbing to the highest flight,
// banking, pitching) and runs the flying state's steps with the enhanced
// renderer (the car's billboard, the terrain, the sky, the objects, the
// on-screen display) into a true-colour buffer of the render size, the view
// filling it with square pixels. The time column is the mean time a frame;
// the counters give the lap's median, 10th and 90th percentile and slowest
// frame, each step's median, and the median of a memset of the frame's
// pixels and depths (7 bytes a pixel) timed in the same run before each
// frame, the yardstick (frame_per_memset: the median frame over it). The
// objects' benchmark times the objects step alone on 1, 2, 4 and 8 threads.
// HAMSCAPE_BENCH_SHOTS=folder saves some frames of each lap there.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "enhanced/renderer.h"
#include "flight/enhanced_lap.h"
#include "flight/flight.h"
#include "render/enhanced.h"
#include "render/osd.h"
#include "render/zbuffer.h"
#include "vehicles/vehicles.h"

namespace {

// The enhanced renderer on an enhanced frame, its levels made for the track
// in use, and the view filling the frame.
class RendererFrame {
  public:
    RendererFrame(LONG width, LONG height, int threads) : frame(width, height, threads) {
        Enhanced.OwnRenderer = true;
        SetDisplaySize(frame.Display(), 0);
        EnhancedRenderer_Load();
    }
    ~RendererFrame() { EnhancedRenderer_Cleanup(); }
    RendererFrame(const RendererFrame&) = delete;
    RendererFrame& operator=(const RendererFrame&) = delete;

    EnhancedFrame frame;
};

constexpr FrameStep FrameSteps[] = {{"UpdateCarObjects", UpdateCarObjects},
                                    {"Terrain", EnhancedDrawTerrain},
                                    {"Sky", EnhancedDrawSky},
                                    {"Objects", EnhancedDrawObjects},
                                    {"DrawOSD", DrawOSD}};

// The memset of a frame's pixels and depths, timed.
double TimeMemset(const EnhancedFrame& frame, LONG width, LONG height) {
    const double start = Flight_Now();
    std::memset(frame.Pixels(), 0, std::size_t(width) * height * 3);
    std::memset(frame.Depths(), 0, std::size_t(width) * height * 4);
    benchmark::ClobberMemory();
    return Flight_Now() - start;
}

void BM_Frame(benchmark::State& state) {
    const EnhancedLap lap(state);
    std::string error;
    if (!Flight_Use(lap.Track, 0, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::size_t frames = Flight_Poses().size();
    LapTimes times(frames), memsets(frames);
    std::vector<LapTimes> steps(std::size(FrameSteps), LapTimes(frames));
    {
        RendererFrame renderer(lap.Width, lap.Height, lap.Threads);
        EnhancedLap_SaveShots(lap, renderer.frame, FrameSteps, "renderer-");
        EnhancedLap_Time(state, FrameSteps, times, steps, [&](std::size_t frame) {
            memsets.Add(frame, TimeMemset(renderer.frame, lap.Width, lap.Height));
        });
    }
    EnhancedLap_Report(state, lap, FrameSteps, times, steps);
    state.counters["memset_us"] = memsets.Median();
    state.counters["frame_per_memset"] = times.Median() / memsets.Median();
}

// The objects step alone, after the terrain and sky of the same frame.
void BM_Objects(benchmark::State& state) {
    const int track = int(state.range(0));
    const int threads = int(state.range(1));
    constexpr LONG width = 1920, height = 1080;
    std::string error;
    if (!Flight_Use(track, 0, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<FlightPose>& poses = Flight_Poses();
    LapTimes times(poses.size());
    {
        RendererFrame renderer(width, height, threads);
        std::size_t frame = 0;
        for (auto _ : state) {
            Flight_Place(poses[frame]);
            UpdateCarObjects();
            EnhancedDrawTerrain();
            EnhancedDrawSky();
            const double start = Flight_Now();
            EnhancedDrawObjects();
            const double took = Flight_Now() - start;
            state.SetIterationTime(took);
            times.Add(frame, took);
            frame = frame + 1 == poses.size() ? 0 : frame + 1;
        }
    }
    times.Report(state);
    state.SetLabel(std::string(FlightTracks[track]) + " 1920x1080 objects on " +
                   std::to_string(threads) + " threads");
}

// Every frame of the lap counts: one whole lap (a frame at 1920 × 1080 on
// one thread takes a good part of a second).
constexpr int LapsTimed = 1;

// The targets' sizes over Valley and Alpine: 1920 × 1080 on one and eight
// threads, 3840 × 2160 on eight.
void TargetSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"track", "w", "h", "threads"});
    for (int track : {0, 2}) {
        b->Args({track, 1920, 1080, 1});
        b->Args({track, 1920, 1080, 8});
        b->Args({track, 3840, 2160, 8});
    }
    b->UseManualTime()->Iterations(LapsTimed * benchmark::IterationCount(Flight_Frames()));
}

void ObjectThreads(benchmark::internal::Benchmark* b) {
    b->ArgNames({"track", "threads"});
    for (int track : {0, 2})
        for (int threads : {1, 2, 4, 8})
            b->Args({track, threads});
    b->UseManualTime()->Iterations(LapsTimed * benchmark::IterationCount(Flight_Frames()));
}

BENCHMARK(BM_Frame)->Name("EnhancedRendererFrame")->Apply(TargetSizes);
BENCHMARK(BM_Objects)->Name("EnhancedRendererObjects")->Apply(ObjectThreads);

} // namespace
