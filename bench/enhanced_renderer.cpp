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

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "amiga/powerup.h"
#include "display/chunky_display.h"
#include "display/display.h"
#include "enhanced/renderer.h"
#include "flight/flight.h"
#include "platform/screenshot.h"
#include "render/enhanced.h"
#include "render/osd.h"
#include "render/zbuffer.h"
#include "vehicles/vehicles.h"

namespace {

// A true-colour display of width × height pixels and its depth buffer as
// the engine's while it lives (huge pages left to the allocator's choice, as
// the engine's), the enhanced renderer on as many threads as asked for, its
// levels made for the track in use.
class RenderSize {
  public:
    RenderSize(LONG width, LONG height, int threads)
        : pixels(static_cast<UBYTE*>(PPCAllocVec(ULONG(width * height * 3), MEMF_CLEAR))),
          depths(static_cast<LONG*>(PPCAllocVec(ULONG(width * height * 4), MEMF_CLEAR))),
          display(C2PH_NewMemory(width * 3, height, pixels)), saved{mycb, ZBuffer, Enhanced} {
        mycb = display;
        ZBuffer = depths;
        Enhanced.On = Enhanced.OwnRenderer = true;
        Enhanced.Threads = threads;
        SetDisplaySize(display, 0);
        EnhancedRenderer_Load();
    }
    ~RenderSize() {
        EnhancedRenderer_Cleanup();
        display->Dispose(display);
        PPCFreeVec(depths);
        PPCFreeVec(pixels);
        mycb = saved.Display;
        ZBuffer = saved.Depths;
        Enhanced = saved.Choices;
    }
    RenderSize(const RenderSize&) = delete;
    RenderSize& operator=(const RenderSize&) = delete;
    UBYTE* Pixels() const { return pixels; }
    LONG* Depths() const { return depths; }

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

struct Step {
    const char* Name;
    void (*Run)();
};
constexpr Step FrameSteps[] = {{"UpdateCarObjects", UpdateCarObjects},
                               {"Terrain", EnhancedDrawTerrain},
                               {"Sky", EnhancedDrawSky},
                               {"Objects", EnhancedDrawObjects},
                               {"DrawOSD", DrawOSD}};
constexpr std::size_t StepCount = std::size(FrameSteps);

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
             ("renderer-" + std::filesystem::path(FlightTracks[track]).stem().string() + "-" +
              std::to_string(width) + "x" + std::to_string(height) + "-threads" +
              std::to_string(threads) + "-" + std::to_string(frame + 1) + ".png"))
                .string();
        HostScreenshot_WritePNG(path.c_str(), size.Pixels(), width, height, nullptr);
    }
}

// The memset of a frame's pixels and depths, timed.
double TimeMemset(const RenderSize& size, LONG width, LONG height) {
    const double start = Flight_Now();
    std::memset(size.Pixels(), 0, std::size_t(width) * height * 3);
    std::memset(size.Depths(), 0, std::size_t(width) * height * 4);
    benchmark::ClobberMemory();
    return Flight_Now() - start;
}

void BM_Frame(benchmark::State& state) {
    const int track = int(state.range(0));
    const LONG width = LONG(state.range(1)), height = LONG(state.range(2));
    const int threads = int(state.range(3));
    std::string error;
    if (!Flight_Use(track, 0, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<FlightPose>& poses = Flight_Poses();
    LapTimes times(poses.size()), memsets(poses.size());
    std::vector<LapTimes> steps(StepCount, LapTimes(poses.size()));
    {
        RenderSize size(width, height, threads);
        SaveShots(size, track, width, height, threads);
        std::size_t frame = 0;
        for (auto _ : state) {
            Flight_Place(poses[frame]);
            memsets.Add(frame, TimeMemset(size, width, height));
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
    state.counters["memset_us"] = memsets.Median();
    state.counters["frame_per_memset"] = times.Median() / memsets.Median();
    state.SetLabel(std::string(FlightTracks[track]) + " " + std::to_string(width) + "x" +
                   std::to_string(height) + " on " + std::to_string(threads) + " threads");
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
        RenderSize size(width, height, threads);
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
