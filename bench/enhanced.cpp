// The enhanced mode's whole frame along the flights over the demo tracks
// (flight/flight.h): every iteration places the next camera of the lap and
// draws everything the flying state draws (the car's billboard, the sky, the
// terrain, the objects and the on-screen display) into a true-colour chunky
// buffer of the render size, with the enhanced mode's renderer choices, on
// the given number of render workers; no conversion, no presentation. The
// time column is the mean time a frame; the counters give the median, the
// 10th and 90th percentile and the slowest frame of the lap, and each step's
// median, in microseconds. The copies of a frame's bytes at 1280 × 1024 and
// 1920 × 1080 are the yardsticks of the same run. HAMSCAPE_BENCH_SHOTS=folder
// saves some frames of each lap there to look at.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "flight/enhanced_lap.h"
#include "flight/flight.h"
#include "objects/objects.h"
#include "render/enhanced.h"
#include "render/osd.h"
#include "render/renderers.h"
#include "vehicles/vehicles.h"

namespace {

// The steps of the frame, in the flying state's order.
constexpr FrameStep FrameSteps[] = {{"UpdateCarObjects", UpdateCarObjects},
                                    {"DrawVoxel", DrawVoxel},
                                    {"DrawSkyAboveTerrain", DrawSkyAboveTerrain},
                                    {"DrawObjects", DrawObjects},
                                    {"DrawOSD", DrawOSD}};

void BM_EnhancedFrame(benchmark::State& state) {
    const EnhancedLap lap(state);
    std::string error;
    if (!Flight_Use(lap.Track, 0, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::size_t frames = Flight_Poses().size();
    LapTimes times(frames);
    std::vector<LapTimes> steps(std::size(FrameSteps), LapTimes(frames));
    {
        // The enhanced mode's renderer choices over the designed renderers.
        EnhancedFrame frame(lap.Width, lap.Height, lap.Threads);
        Enhanced.ReachByHeight = true;
        Enhanced.ClampSkyRows = true;
        EnhancedLap_SaveShots(lap, frame, FrameSteps, "");
        EnhancedLap_Time(state, FrameSteps, times, steps);
    }
    EnhancedLap_Report(state, lap, FrameSteps, times, steps);
}

// Every frame of the lap counts: two whole laps, however long a frame takes
// (left to itself the library stops slow sizes within the lap's first
// quarter, the low flight).
constexpr int LapsTimed = 2;

// The targets' three: 1280 × 1024 on one and on four threads, 1920 × 1080
// on four, over every demo track.
void TargetSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"track", "w", "h", "threads"});
    for (int track = 0; track < int(std::size(FlightTracks)); ++track) {
        b->Args({track, 1280, 1024, 1});
        b->Args({track, 1280, 1024, 4});
        b->Args({track, 1920, 1080, 4});
    }
    b->UseManualTime()->Iterations(LapsTimed * benchmark::IterationCount(Flight_Frames()));
}

// How the cost grows with the render size, on one and on four threads, over
// the first demo track.
void GrowingSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"track", "w", "h", "threads"});
    for (int threads : {1, 4})
        for (auto [w, h] :
             {std::pair{320, 256}, {640, 512}, {1280, 1024}, {1920, 1080}, {2560, 1440}})
            b->Args({0, w, h, threads});
    b->UseManualTime()->Iterations(LapsTimed * benchmark::IterationCount(Flight_Frames()));
}

BENCHMARK(Yardstick_Memcpy)->Name("Memcpy_1280x1024")->Arg(1280 * 1024 * 3);
BENCHMARK(Yardstick_Memcpy)->Name("Memcpy_1920x1080")->Arg(1920 * 1080 * 3);
BENCHMARK(BM_EnhancedFrame)->Name("EnhancedFrame")->Apply(TargetSizes);
BENCHMARK(BM_EnhancedFrame)->Name("EnhancedFrame_Growth")->Apply(GrowingSizes);

} // namespace
