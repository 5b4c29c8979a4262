// Sky and terrain along the flights over the demo tracks (flight/flight.h),
// at view sizes 0 (full), 4 (start) and 10 (smallest): every iteration draws
// the next frame of the lap from the camera the engine flew there. The time
// column is the mean time a frame; the counters give the median, the 10th
// and 90th percentile and the slowest frame of the lap, in microseconds. The
// copies of the chunky buffer's and the screen picture's bytes are the
// yardsticks of the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "display/chunky_display.h"
#include "flight/flight.h"
#include "render/frame_setup.h"
#include "render/renderers.h"
#include "render/zbuffer.h"

namespace {

// Viewport pixels the terrain covered in the last frame.
double TerrainPixels() {
    const ChunkyDisplay& d = *mycb;
    long n = 0;
    for (LONG row = d.ViewTop; row < d.ViewBottom; ++row)
        for (LONG column = d.ViewLeft; column < d.ViewRight; ++column)
            n += ZBuffer[row * d.Width + column] != SkyDepth;
    return double(n);
}

// Runs draw once a frame along the lap, after prepare (untimed), and reports
// the lap's frame times.
template <typename Prepare, typename Draw>
void AlongTheLap(benchmark::State& state, Prepare prepare, Draw draw) {
    const int track = int(state.range(0));
    const LONG size = LONG(state.range(1));
    std::string error;
    if (!Flight_Use(track, size, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<FlightPose>& poses = Flight_Poses();
    LapTimes times(poses.size());
    std::size_t frame = 0;
    for (auto _ : state) {
        Flight_Place(poses[frame]);
        prepare();
        const double start = Flight_Now();
        draw();
        const double took = Flight_Now() - start;
        benchmark::ClobberMemory();
        state.SetIterationTime(took);
        times.Add(frame, took);
        frame = frame + 1 == poses.size() ? 0 : frame + 1;
    }
    times.Report(state);
    state.SetLabel(std::string(FlightTracks[track]) + " size " + std::to_string(size));
}

void Nothing() {}

void BM_DrawSky(benchmark::State& state) {
    AlongTheLap(state, Nothing, DrawSky);
}

// What the terrain march does over the lap: events and drawn pixels, each
// the mean a frame.
void CountTheLap(benchmark::State& state) {
    const std::vector<FlightPose>& poses = Flight_Poses();
    double events = 0, drawn = 0;
    for (const FlightPose& pose : poses) {
        Flight_Place(pose);
        DrawSky();
        events += DrawVoxel_CountEvents();
        drawn += TerrainPixels();
    }
    state.counters["events"] = events / double(poses.size());
    state.counters["drawn"] = drawn / double(poses.size());
}

void BM_DrawVoxel(benchmark::State& state) {
    AlongTheLap(state, DrawSky, DrawVoxel);
    if (!state.error_occurred()) CountTheLap(state);
}

// The plain column-by-column march that DrawVoxel's march must match.
void BM_DrawVoxelOneByOne(benchmark::State& state) {
    AlongTheLap(state, DrawSky, DrawVoxel_OneByOne);
}

BENCHMARK(Yardstick_Memcpy)->Name("Memcpy_ChunkyBuffer")->Arg(ChunkyBufferBytes);
BENCHMARK(Yardstick_Memcpy)->Name("Memcpy_ScreenPicture")->Arg(ScreenPictureBytes);
BENCHMARK(BM_DrawSky)->Apply(Flight_TracksAndSizes);
BENCHMARK(BM_DrawVoxel)->Apply(Flight_TracksAndSizes);
BENCHMARK(BM_DrawVoxelOneByOne)->Apply(Flight_TracksAndSizes);

} // namespace
