// The enhanced mode's lap benchmarks' shared frame and timed lap
// (enhanced_lap.h).
#include "flight/enhanced_lap.h"

#include <cstdlib>
#include <filesystem>

#include "amiga/powerup.h"
#include "display/display.h"
#include "platform/screenshot.h"
#include "render/zbuffer.h"

// Swaps a private frame into the engine's globals, then replays the recorded camera path over it.
// Flight_Use has to succeed before a frame is built, because the poses belong to the track in use
// and changing track disposes of the current mycb. Screenshots are drawn first, then the timed
// loop fills the LapTimes, which the report turns into counters. The destructor puts the globals
// back, so frames must be destroyed in reverse order of creation.
EnhancedFrame::EnhancedFrame(LONG width, LONG height, int threads)
    : pixels_(static_cast<UBYTE*>(PPCAllocVec(ULONG(width * height * 3), MEMF_CLEAR))),
      depths_(static_cast<LONG*>(PPCAllocVec(ULONG(width * height * 4), MEMF_CLEAR))),
      display_(C2PH_NewMemory(width * 3, height, pixels_)), saved_{mycb, ZBuffer, Enhanced} {
    mycb = display_;
    ZBuffer = depths_;
    Enhanced.On = true;
    Enhanced.Threads = threads;
}

EnhancedFrame::~EnhancedFrame() {
    // The display goes before the pixel block it was built on.
    display_->Dispose(display_);
    PPCFreeVec(depths_);
    PPCFreeVec(pixels_);
    mycb = saved_.Display;
    ZBuffer = saved_.Depths;
    Enhanced = saved_.Choices;
}

EnhancedLap::EnhancedLap(const benchmark::State& state)
    : Track(int(state.range(0))), Width(LONG(state.range(1))), Height(LONG(state.range(2))),
      Threads(int(state.range(3))) {}

void EnhancedLap_SaveShots(const EnhancedLap& lap, const EnhancedFrame& frame,
                           std::span<const FrameStep> steps, const std::string& prefix) {
    const char* shots = std::getenv("HAMSCAPE_BENCH_SHOTS");
    if (!shots) return;
    const std::vector<FlightPose>& poses = Flight_Poses();
    // Indices count from 0 and file names from 1: index 49 is saved as frame 50, and a lap of 250
    // poses gives 50, 100, 150, 200 and 250.
    for (std::size_t at = 49; at < poses.size(); at += 50) {
        Flight_Place(poses[at]);
        for (const FrameStep& step : steps)
            step.Run();
        const std::string path =
            (std::filesystem::path(shots) /
             (prefix + std::filesystem::path(FlightTracks[lap.Track]).stem().string() + "-" +
              std::to_string(lap.Width) + "x" + std::to_string(lap.Height) + "-threads" +
              std::to_string(lap.Threads) + "-" + std::to_string(at + 1) + ".png"))
                .string();
        HostScreenshot_WritePNG(path.c_str(), frame.Pixels(), lap.Width, lap.Height, nullptr);
    }
}

// stepTimes needs an entry for each step, and each LapTimes a slot for each pose.
void EnhancedLap_Time(benchmark::State& state, std::span<const FrameStep> steps, LapTimes& times,
                      std::vector<LapTimes>& stepTimes,
                      const std::function<void(std::size_t)>& beforeFrame) {
    const std::vector<FlightPose>& poses = Flight_Poses();
    std::size_t frame = 0;
    for (auto _ : state) {
        Flight_Place(poses[frame]);
        if (beforeFrame) beforeFrame(frame);
        const double start = Flight_Now();
        double before = start;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            steps[i].Run();
            const double now = Flight_Now();
            stepTimes[i].Add(frame, now - before);
            // One clock reading ends a step and starts the next, so the step times add up to the
            // whole frame with no gap.
            before = now;
        }
        const double took = before - start;
        benchmark::ClobberMemory();
        state.SetIterationTime(took);
        times.Add(frame, took);
        // Wraps after the last pose, so a second lap adds further samples to the same frame's
        // slot.
        frame = frame + 1 == poses.size() ? 0 : frame + 1;
    }
}

void EnhancedLap_Report(benchmark::State& state, const EnhancedLap& lap,
                        std::span<const FrameStep> steps, const LapTimes& times,
                        const std::vector<LapTimes>& stepTimes) {
    times.Report(state);
    // Each median is taken separately, so together they need not add up to the frame's median.
    for (std::size_t i = 0; i < steps.size(); ++i)
        state.counters[std::string(steps[i].Name) + "_us"] = stepTimes[i].Median();
    state.SetLabel(std::string(FlightTracks[lap.Track]) + " " + std::to_string(lap.Width) + "x" +
                   std::to_string(lap.Height) + " on " + std::to_string(lap.Threads) + " threads");
}
