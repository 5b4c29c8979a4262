// Time to build one procedural track (terrain, erosion, course, light,
// colours, sky, object text) for each style, and its steps that cost most.
#include "builder.h"
#include "sky.h"
#include "sprites.h"
#include "terrain.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace trackgen;

void BuildTrack(benchmark::State& state) {
    const int style = static_cast<int>(state.range(0));
    std::uint64_t seed = 1;
    for (auto _ : state) {
        TrackBuild track = BuildProceduralTrack(style, seed++, "Bench");
        std::vector<OutputFile> files = track.Files();
        benchmark::DoNotOptimize(files.data());
    }
    state.SetLabel(Styles()[style].key);
}
BENCHMARK(BuildTrack)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BakeTerrainLight(benchmark::State& state) {
    FloatGrid height;
    for (int y = 0; y < kGridSize; y++)
        for (int x = 0; x < kGridSize; x++)
            height.At(x, y) =
                static_cast<float>(100 + 60 * std::sin(x * 0.03) * std::cos(y * 0.02));
    for (auto _ : state)
        benchmark::DoNotOptimize(BakeLight(height, 3.9, 0.6).Data());
}
BENCHMARK(BakeTerrainLight)->Unit(benchmark::kMillisecond);

void RenderCar(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawCar().pixels.data());
}
BENCHMARK(RenderCar)->Unit(benchmark::kMillisecond);

void PaintSky(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeSky(Styles()[0].sky, 225, 38, 1, Hex(0x6A8A50)).pixels.data());
}
BENCHMARK(PaintSky)->Unit(benchmark::kMillisecond);

} // namespace
