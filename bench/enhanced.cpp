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

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "amiga/powerup.h"
#include "display/chunky_display.h"
#include "display/display.h"
#include "flight/flight.h"
#include "objects/objects.h"
#include "platform/screenshot.h"
#include "render/enhanced.h"
#include "render/osd.h"
#include "render/renderers.h"
#include "render/zbuffer.h"
#include "vehicles/vehicles.h"

namespace {

// A chunky display of width × height true-colour pixels and its depth
// buffer, standing in for the engine's display and depth buffer while it
// lives, from the engine's allocator as the engine's own are; the enhanced
// mode's choices on as many threads as asked for.
class RenderSize {
  public:
    RenderSize(LONG width, LONG height, int threads)
        : pixels(static_cast<UBYTE*>(PPCAllocVec(ULONG(width * height * 3), MEMF_CLEAR))),
          depths(static_cast<LONG*>(PPCAllocVec(ULONG(width * height * 4), MEMF_CLEAR))),
          display(C2PH_NewMemory(width * 3, height, pixels)), saved{mycb, ZBuffer, Enhanced} {
        mycb = display;
        ZBuffer = depths;
        Enhanced.On = true;
        Enhanced.ReachByHeight = true;
        Enhanced.ClampSkyRows = true;
        Enhanced.Threads = threads;
    }
    ~RenderSize() {
        display->Dispose(display);
        PPCFreeVec(depths);
        PPCFreeVec(pixels);
        mycb = saved.Display;
        ZBuffer = saved.Depths;
        Enhanced = saved.Choices;
    }
    RenderSize(const RenderSize&) = delete;
    RenderSize& operator=(const RenderSize&) = delete;
    const UBYTE* Pixels() const { return pixels; }

  private:
    UBYTE* pixels;
    LONG* depths;
    ChunkyDisplay* display;
    struct {
        ChunkyDisplay* Display;
        LONG* Depths;
        EnhancedSettings Choices;
    } saved;
};

// The steps of the frame, in the flying state's order.
struct Step {
    const char* Name;
    void (*Run)();
};
constexpr Step FrameSteps[] = {{"UpdateCarObjects", UpdateCarObjects},
                               {"DrawVoxel", DrawVoxel},
                               {"DrawSkyAboveTerrain", DrawSkyAboveTerrain},
                               {"DrawObjects", DrawObjects},
                               {"DrawOSD", DrawOSD}};
constexpr std::size_t StepCount = std::size(FrameSteps);

// With HAMSCAPE_BENCH_SHOTS naming a folder, every 50th frame of the lap is
// saved there as a PNG before the timing, to look at what is timed.
void SaveShots(const RenderSize& size, int track, LONG width, LONG height, int threads) {
    const char* shots = std::getenv("HAMSCAPE_BENCH_SHOTS");
    if (!shots) return;
    const std::vector<FlightPose>& poses = Flight_Poses();
    for (std::size_t frame = 49; frame < poses.size(); frame += 50) {
        Flight_Place(poses[frame]);
        for (const Step& step : FrameSteps)
            step.Run();
        const std::string path =
            (std::filesystem::path(shots) /
             (std::filesystem::path(FlightTracks[track]).stem().string() + "-" +
              std::to_string(width) + "x" + std::to_string(height) + "-threads" +
              std::to_string(threads) + "-" + std::to_string(frame + 1) + ".png"))
                .string();
        HostScreenshot_WritePNG(path.c_str(), size.Pixels(), width, height, nullptr);
    }
}

void BM_EnhancedFrame(benchmark::State& state) {
    const int track = int(state.range(0));
    const LONG width = LONG(state.range(1)), height = LONG(state.range(2));
    const int threads = int(state.range(3));
    std::string error;
    if (!Flight_Use(track, 0, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<FlightPose>& poses = Flight_Poses();
    LapTimes times(poses.size());
    std::vector<LapTimes> steps(StepCount, LapTimes(poses.size()));
    {
        RenderSize size(width, height, threads);
        SaveShots(size, track, width, height, threads);
        std::size_t frame = 0;
        for (auto _ : state) {
            Flight_Place(poses[frame]);
            const double start = Flight_Now();
            double before = start;
            for (std::size_t i = 0; i < StepCount; ++i) {
                FrameSteps[i].Run();
                const double now = Flight_Now();
                steps[i].Add(frame, now - before);
                before = now;
            }
            const double took = before - start;
            benchmark::ClobberMemory();
            state.SetIterationTime(took);
            times.Add(frame, took);
            frame = frame + 1 == poses.size() ? 0 : frame + 1;
        }
    }
    times.Report(state);
    for (std::size_t i = 0; i < StepCount; ++i)
        state.counters[std::string(FrameSteps[i].Name) + "_us"] = steps[i].Median();
    state.SetLabel(std::string(FlightTracks[track]) + " " + std::to_string(width) + "x" +
                   std::to_string(height) + " on " + std::to_string(threads) + " threads");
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
