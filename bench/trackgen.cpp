// Time to build one procedural track (terrain, erosion, course, light,
// colours, sky, object text) for each style, and its steps that cost most;
// the enhanced view's files a build adds; and to import a whole SRTM tile
// into a track.
#include "builder.h"
#include "enhanced_files.h"
#include "import.h"
#include "sky.h"
#include "sprites.h"
#include "terrain.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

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

// The look file, 4 x sky and 4 x sprites a build adds to a track's files
// (painted on several threads, so timed in real time).
void EnhancedTrackFiles(benchmark::State& state) {
    const int style = static_cast<int>(state.range(0));
    const TrackBuild track = BuildProceduralTrack(style, 1, "Bench");
    const std::vector<OutputFile> designed = track.Files();
    for (auto _ : state) {
        std::vector<OutputFile> files = designed;
        AddEnhancedFiles(track, files);
        benchmark::DoNotOptimize(files.data());
    }
    state.SetLabel(Styles()[style].key);
}
BENCHMARK(EnhancedTrackFiles)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void EnhancedCar(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(EnhancedSharedFiles().data());
}
BENCHMARK(EnhancedCar)->Unit(benchmark::kMillisecond);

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

// An SRTM 1" tile (3601 x 3601 big-endian 16-bit heights) of ridges and
// valleys from 200 to about 2600 m, with a few voids, written once.
std::string SyntheticTile() {
    static const std::string path = [] {
        const int n = 3601;
        auto folder = std::filesystem::path(HAMSCAPE_BINARY_DIR) / "bench-srtm";
        std::filesystem::create_directories(folder);
        auto file = folder / "N46E007.hgt";
        std::vector<char> bytes(std::size_t(n) * n * 2);
        for (int y = 0; y < n; y++)
            for (int x = 0; x < n; x++) {
                double u = x / 360.0, v = y / 360.0;
                double h = 1400 + 700 * std::sin(u * 0.9 + std::sin(v * 0.4)) * std::cos(v * 0.7) +
                           300 * std::sin(u * 3.1 + v * 2.3) + 80 * std::sin(u * 11 - v * 13);
                bool voids = (x / 97) % 23 == 5 && (y / 89) % 19 == 7;
                auto value = static_cast<std::int16_t>(voids ? -32768 : std::lround(h));
                std::size_t i = (std::size_t(y) * n + x) * 2;
                bytes[i] = static_cast<char>(std::uint16_t(value) >> 8);
                bytes[i + 1] = static_cast<char>(value & 0xFF);
            }
        std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return file.string();
    }();
    return path;
}

// What a user's import of a tile costs: read, fill the voids, resample,
// scale, colour from the heights, choose the start, paint the sky, make the
// files.
void ImportSrtmTile(benchmark::State& state) {
    ImportOptions options;
    options.heightFile = SyntheticTile();
    options.name = "Tile";
    options.style = 2;
    for (auto _ : state) {
        std::string error;
        std::optional<TrackBuild> track = ImportTrack(options, error);
        if (!track) {
            state.SkipWithError(error.c_str());
            break;
        }
        std::vector<OutputFile> files = track->Files();
        benchmark::DoNotOptimize(files.data());
    }
}
BENCHMARK(ImportSrtmTile)->Unit(benchmark::kMillisecond);

} // namespace
