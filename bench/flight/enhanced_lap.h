// The enhanced mode's lap benchmarks (bench/enhanced.cpp, bench/enhanced_renderer.cpp):
// a true-colour frame of the render size standing in for the engine's display
// and depth buffer, and one lap of the flight timed step by step over it.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "display/chunky_display.h"
#include "flight/flight.h"
#include "render/enhanced.h"

// A chunky display of width × height true-colour pixels and its depth
// buffer, from the engine's allocator as the engine's own are (huge pages
// left to its choice), made mycb and ZBuffer while it lives; the enhanced
// mode on as many threads as asked for. The caller sets its other choices
// in Enhanced; mycb, ZBuffer and Enhanced are as they were afterwards.
class EnhancedFrame {
  public:
    EnhancedFrame(LONG width, LONG height, int threads);
    ~EnhancedFrame();
    EnhancedFrame(const EnhancedFrame&) = delete;
    EnhancedFrame& operator=(const EnhancedFrame&) = delete;
    ChunkyDisplay* Display() const { return display_; }
    UBYTE* Pixels() const { return pixels_; }
    LONG* Depths() const { return depths_; }

  private:
    UBYTE* pixels_;
    LONG* depths_;
    ChunkyDisplay* display_;
    struct {
        ChunkyDisplay* Display;
        LONG* Depths;
        EnhancedSettings Choices;
    } saved_;
};

// One step of the frame, in the flying state's order, and its name in the
// counters (<Name>_us).
struct FrameStep {
    const char* Name;
    void (*Run)();
};

// The lap of the benchmark's arguments (track, w, h, threads).
struct EnhancedLap {
    int Track;
    LONG Width, Height;
    int Threads;
    explicit EnhancedLap(const benchmark::State& state);
};

// With HAMSCAPE_BENCH_SHOTS naming a folder, every 50th frame of the lap is
// drawn by the steps and saved there as a PNG named
// <prefix><track>-<w>x<h>-threads<n>-<frame>.png, to look at what is timed.
void EnhancedLap_SaveShots(const EnhancedLap& lap, const EnhancedFrame& frame,
                           std::span<const FrameStep> steps, const std::string& prefix);

// The timed loop: each iteration places the lap's next camera, calls
// beforeFrame (untimed, when given) with the frame's index, then runs the
// steps, timing each into stepTimes and the whole into times (the
// iteration's manual time).
void EnhancedLap_Time(benchmark::State& state, std::span<const FrameStep> steps, LapTimes& times,
                      std::vector<LapTimes>& stepTimes,
                      const std::function<void(std::size_t)>& beforeFrame = {});

// The lap's counters (LapTimes::Report, each step's median) and its label
// "<track> <w>x<h> on <n> threads".
void EnhancedLap_Report(benchmark::State& state, const EnhancedLap& lap,
                        std::span<const FrameStep> steps, const LapTimes& times,
                        const std::vector<LapTimes>& stepTimes);
