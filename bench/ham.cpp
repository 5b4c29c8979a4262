// The display module's hot loops: GoC2P over the whole screen and over the
// default view (step 4), and the HAM8 decode of a whole screen, each beside a
// memcpy of the same number of bytes in the same run; the decode of what
// changed between two screens, as ChangeScreenBuffer does it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "display/c2p.h"
#include "flight/flight.h"
#include "platform/video.h"
#include "unit/ham_display.h"

namespace {

// The engine's screen in memory, its chunky pixels random.
struct Screen320 : HamDisplay {
    Screen320() {
        std::mt19937 rng(1);
        for (UBYTE& b : chunky)
            b = static_cast<UBYTE>(rng());
    }
};

void Convert(benchmark::State& state, bool vector, LONG left, LONG top, LONG right, LONG bottom) {
    Screen320 s;
    s.d.ViewLeft = left;
    s.d.ViewTop = top;
    s.d.ViewRight = right;
    s.d.ViewBottom = bottom;
    if (C2P_UseVector(vector) != vector) {
        state.SkipWithError("no vector form on this processor");
        return;
    }
    for (auto _ : state) {
        GoC2P(&s.d);
        benchmark::DoNotOptimize(s.d.TargetPlanes[1844]);
        benchmark::ClobberMemory();
    }
    const long bytes = long(((3 * right + 31) & ~31) - ((3 * left) & ~31)) * (bottom - top);
    state.SetBytesProcessed(state.iterations() * bytes);
    C2P_UseVector(true);
}

void BM_GoC2P_WholeScreen(benchmark::State& state) {
    Convert(state, true, 0, 0, 106, 256);
}
void BM_GoC2P_DefaultView(benchmark::State& state) {
    Convert(state, true, 19, 46, 87, 210);
}
void BM_GoC2P_WholeScreen_MergeNetwork(benchmark::State& state) {
    Convert(state, false, 0, 0, 106, 256);
}

using Decoder = void (*)(const BitMap*, const ULONG[256], UBYTE*, ULONG);

// The whole screen's bitmap decoded into 320 × 256 RGB, as every shown frame is.
void Decode(benchmark::State& state, Decoder decode) {
    Screen320 s;
    GoC2P(&s.d);
    ULONG colours[256] = {};
    std::vector<UBYTE> rgb(320 * 256 * 3);
    for (auto _ : state) {
        decode(&s.d.BitMaps[0], colours, rgb.data(), 960);
        benchmark::DoNotOptimize(rgb.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * long(rgb.size()));
}

void BM_HAM8Decode_WholeScreen(benchmark::State& state) {
    Decode(state, HostVideo_DecodeHAM8);
}
void BM_HAM8Decode_WholeScreen_Reference(benchmark::State& state) {
    Decode(state, HostVideo_DecodeHAM8Reference);
}

// ChangeScreenBuffer's decode of what changed, two bitmaps taking turns as
// the display's do: with the whole screen changed in every frame (random
// data in the view of size 0), and with nothing changed.
void BM_HAM8DecodeChanges(benchmark::State& state) {
    const bool change = state.range(0) != 0;
    Screen320 s[2];
    std::mt19937 rng(2);
    for (Screen320& screen : s) {
        if (change)
            for (UBYTE& b : screen.chunky)
                b = static_cast<UBYTE>(rng());
        GoC2P(&screen.d);
    }
    ULONG colours[256] = {};
    std::vector<UBYTE> rgb(320 * 256 * 3);
    HostVideoShown shown;
    int frame = 0;
    for (auto _ : state) {
        HostVideo_DecodeHAM8Changes(&s[frame].d.BitMaps[0], colours, rgb.data(), 960, shown);
        frame ^= 1;
        benchmark::DoNotOptimize(rgb.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(change ? "every span changed" : "nothing changed");
}

} // namespace

BENCHMARK(BM_GoC2P_WholeScreen);
BENCHMARK(BM_GoC2P_WholeScreen_MergeNetwork);
BENCHMARK(BM_GoC2P_DefaultView);
BENCHMARK(Yardstick_Memcpy)->Name("Memcpy_ChunkyBuffer")->Arg(ChunkyBufferBytes);
BENCHMARK(Yardstick_Memcpy)->Name("Memcpy_DefaultView")->Arg(256 * 164);
BENCHMARK(BM_HAM8Decode_WholeScreen);
BENCHMARK(BM_HAM8Decode_WholeScreen_Reference);
BENCHMARK(BM_HAM8DecodeChanges)->Arg(1)->Arg(0);
BENCHMARK(Yardstick_Memcpy)->Name("Memcpy_ScreenPicture")->Arg(ScreenPictureBytes);
