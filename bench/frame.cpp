// The whole frame as the engine runs it, along the flights over the demo
// tracks (flight/flight.h), at view sizes 0, 4 and 10: one pass of the main
// loop a frame (the global keys, the frame pipeline of the flying state,
// whatever steps it holds, and Show: the planar conversion, the HAM8 decode
// and the presentation to the headless back-end). BM_FrameParts runs the
// same pass piece by piece and times each piece. The time column is the mean
// time a frame; the counters are microseconds a frame over the lap (see
// LapTimes). The copies of the chunky buffer's and the screen picture's
// bytes are the yardsticks of the same run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "amiga/intuition.h"
#include "display/c2p.h"
#include "display/chunky_display.h"
#include "display/screen.h"
#include "engine/keys.h"
#include "engine/main.h"
#include "flight/flight.h"
#include "platform/video.h"
#include "render/zbuffer.h"

namespace {

bool UseFlight(benchmark::State& state) {
    std::string error;
    if (Flight_Use(int(state.range(0)), LONG(state.range(1)), error)) return true;
    state.SkipWithError(error.c_str());
    return false;
}

void Label(benchmark::State& state) {
    state.SetLabel(std::string(FlightTracks[state.range(0)]) + " size " +
                   std::to_string(state.range(1)));
}

void BM_Frame(benchmark::State& state) {
    if (!UseFlight(state)) return;
    LapTimes times(Flight_Frames());
    std::size_t frame = 0;
    for (auto _ : state) {
        const double start = Flight_Now();
        Main_Pass();
        const double took = Flight_Now() - start;
        state.SetIterationTime(took);
        times.Add(frame, took);
        Flight_Deliver(frame);
        if (++frame == Flight_Frames()) {
            frame = 0;
            Flight_Restart();
        }
    }
    times.Report(state);
    Label(state);
}

// One part of the pass and its times.
struct Part {
    std::string Name;
    LapTimes Times;
};

template <typename Run> void Timed(Part& part, std::size_t frame, double& total, Run run) {
    const double start = Flight_Now();
    run();
    const double took = Flight_Now() - start;
    part.Times.Add(frame, took);
    total += took;
}

// Main_Pass piece by piece: HandleKeys, each step of the pipeline, and Show
// split as SwapScreenBuffers does it into the conversion (GoC2P) and the
// change of the shown buffer (ChangeScreenBuffer's decode and presentation,
// the wait, the window's events). Beside them, not part of the frame, the
// HAM8 decode of the bitmap just shown, once more on its own, as
// ChangeScreenBuffer does it: what changed since the frame before.
void BM_FrameParts(benchmark::State& state) {
    if (!UseFlight(state)) return;
    const std::size_t frames = Flight_Frames();
    const auto pipeline = FramePipeline(3);
    std::vector<Part> parts;
    parts.push_back({"HandleKeys", LapTimes(frames)});
    for (const PipelineStep& step : pipeline)
        parts.push_back({step.Name, LapTimes(frames)});
    parts.push_back({"GoC2P", LapTimes(frames)});
    parts.push_back({"ChangeScreenBuffer", LapTimes(frames)});
    Part decode{"HAM8Decode", LapTimes(frames)};
    std::vector<UBYTE> picture(ScreenPictureBytes);
    HostVideoShown shown;
    LapTimes whole(frames);

    std::size_t frame = 0;
    for (auto _ : state) {
        double total = 0;
        std::size_t p = 0;
        Timed(parts[p++], frame, total, [] { HandleKeys(myic, mycb); });
        for (const PipelineStep& step : pipeline)
            Timed(parts[p++], frame, total, step.Run);
        if (DisplayVolatile != 0) SetDisplaySize(mycb, 0);
        const int back = mycb->BackBuffer ? 1 : 0;
        mycb->TargetPlanes = mycb->BitMaps[back].Planes[0];
        Timed(parts[p++], frame, total, [] { GoC2P(mycb); });
        Timed(parts[p++], frame, total,
              [&] { SwapScreenBuffers68k(mycb, mycb->ScreenBuffers[back]); });
        if (DisplayVolatile != 0) {
            SetDisplaySize(mycb, DisplaySize);
            DisplayVolatile = DisplayVolatile - 1;
        }
        double unused = 0;
        Timed(decode, frame, unused, [&] {
            HostVideo_DecodeHAM8Changes(&mycb->BitMaps[back], mycb->Screen->ViewPort.Colours,
                                        picture.data(), 320 * 3, shown);
        });
        state.SetIterationTime(total);
        whole.Add(frame, total);
        Flight_Deliver(frame);
        if (++frame == frames) {
            frame = 0;
            Flight_Restart();
        }
    }
    whole.Report(state);
    for (const Part& part : parts)
        state.counters[part.Name + "_us"] = part.Times.Median();
    state.counters[decode.Name + "_us"] = decode.Times.Median();
    Label(state);
}

BENCHMARK(Yardstick_Memcpy)->Name("Memcpy_ChunkyBuffer")->Arg(ChunkyBufferBytes);
BENCHMARK(Yardstick_Memcpy)->Name("Memcpy_ScreenPicture")->Arg(ScreenPictureBytes);
BENCHMARK(BM_Frame)->Apply(Flight_TracksAndSizes);
BENCHMARK(BM_FrameParts)->Apply(Flight_TracksAndSizes);

} // namespace
