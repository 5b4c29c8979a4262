// CoalesceTrack on a full map: the 512 × 512 grids doubled into the 2 MiB
// block, as LoadTrack does once per track.
#include <benchmark/benchmark.h>

#include <cstring>

#include "system/system.h"
#include "track/terrain_map.h"

namespace {

void BM_CoalesceTrack(benchmark::State& state) {
    auto* map = static_cast<UBYTE*>(Alloc(0x200000, 0x10000));
    auto* texture = static_cast<UBYTE*>(Alloc(1024 + 512 * 512, 0x10000));
    if (!map || !texture) {
        state.SkipWithError("no memory");
        return;
    }
    UBYTE heights[0x40000];
    for (ULONG i = 0; i < sizeof heights; i++) {
        heights[i] = static_cast<UBYTE>((i * 2654435761u) >> 24);
        texture[1024 + i] = static_cast<UBYTE>(i * 37);
    }
    TrackRecord track{};
    track.TerrainMap = map;
    track.TextureFile = texture;
    for (auto _ : state) {
        // Each build consumes the heights at the start of the block.
        state.PauseTiming();
        std::memcpy(map, heights, sizeof heights);
        state.ResumeTiming();
        CoalesceTrack(&track);
        benchmark::DoNotOptimize(map);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 0x200000);
    Free(map);
    Free(texture);
}
BENCHMARK(BM_CoalesceTrack)->Unit(benchmark::kMillisecond);

} // namespace
