// Flights for the benchmarks: the engine itself, set up headless on a demo
// track as the program sets it up, flying a fixed key script in engine state
// 3. A lap of the flight passes low over the ground, climbs high, banks,
// pitches down and up, and turns; each benchmark iteration is one frame of
// the lap, and a benchmark reports how long the frames of the lap took.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "amiga/exec.h"
#include "display/chunky_display.h"

// The demo tracks the flights go over.
extern const char* const FlightTracks[4];

// A camera of one frame of the lap, as the renderers drew it.
struct FlightPose {
    LONG Roll, Pitch, Yaw, X, Y, Z;
};

// Sets the engine up on track (index into FlightTracks) at view size 0..10,
// unless it already runs there, and starts a lap. The demo tracks are built
// on first use and again after each build of the track builder
// (HAMSCAPE_BENCH_RDATA names another track folder). False, with the reason
// in error, when the engine cannot be set up.
bool Flight_Use(int track, LONG size, std::string& error);
// Frames in one lap.
std::size_t Flight_Frames();
// The cameras of the lap's frames, in order (recorded from the first lap the
// engine flew on the track in use).
const std::vector<FlightPose>& Flight_Poses();
// Back to the start of the lap: the start camera, no key held.
void Flight_Restart();
// Delivers the script's events due after the given frame of the lap (0 based)
// to the window; they reach the engine during the next Show.
void Flight_Deliver(std::size_t frame);
// Places the camera of a recorded frame into ViewSpec.
void Flight_Place(const FlightPose& pose);

// For the benchmarks that call the renderers themselves rather than fly the
// engine: loads HAMSCAPE_BENCH_TRACK (a .trk path), else Valley.trk from the
// flights' track folder, with the engine's loader in the track's folder and
// the object-text reports silenced; with glyphSheet also the glyph sheet
// "rdata/OSD.cbm" from the folder above it, as the program finds it. The
// track's file name in name. False, with the reason on stderr, on a failure.
bool BenchTrack_Load(std::string& name, bool glyphSheet);
// A memory display of the engine's 320 × 256 screen made mycb, its depth
// buffer made and its view at size 0..10; kept to the end of the run.
ChunkyDisplay* BenchTrack_Display(LONG size);

// Time a part took in each frame of the lap, lap after lap; reported as the
// median, the 10th and 90th percentile and the slowest over the lap's frames
// of each frame's median over the laps, in microseconds a frame.
class LapTimes {
  public:
    explicit LapTimes(std::size_t frames) : times_(frames) {}
    void Add(std::size_t frame, double seconds) { times_[frame].push_back(seconds); }
    // Counters <prefix>median_us, <prefix>p10_us, <prefix>p90_us, <prefix>worst_us.
    void Report(benchmark::State& state, const std::string& prefix = "") const;
    // The median over the lap as above, in microseconds.
    double Median() const;

  private:
    std::vector<double> PerFrame() const;
    std::vector<std::vector<double>> times_;
};

// Arguments (track, size) for a lap benchmark: every demo track at view sizes
// 0, 4 and 10, timed manually by the lap.
void Flight_TracksAndSizes(benchmark::internal::Benchmark* b);

// Seconds on the benchmark's steady clock.
double Flight_Now();

// The yardstick: a copy of state.range(0) bytes between two buffers, 64-byte
// aligned and 1 KiB apart modulo 4 KiB (some copy routines slow down several
// times when source and destination share their low address bits).
void Yardstick_Memcpy(benchmark::State& state);
// The chunky buffer's bytes (320 × 256) and the decoded screen's (320 × 256 × 3).
constexpr long ChunkyBufferBytes = 320 * 256;
constexpr long ScreenPictureBytes = 320 * 256 * 3;
