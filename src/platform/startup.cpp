// The program's start-up code, standing in for the C start-up that runs
// before the engine's entry point: reads the host's start-up options (over
// the remembered settings in a window run), picks the clock and the display
// back-end, then runs the engine's entry point.
//
// LIMITATIONS: always a shell start (WBenchMsg stays null).
// DEPENDENCIES: options.h, settings.h, guide.h, timer.h, backend.h, fault.h,
// render/enhanced.h (the enhanced mode's choices, set here), render/zbuffer.h (the designed
// screen's size), render/workers.h (the render workers, chosen here).
#include <cstdio>
#include <string>

#include "amiga/fault.h"
#include "amiga/timer.h"
#include "engine/main.h"
#include "platform/backend.h"
#include "platform/guide.h"
#include "platform/options.h"
#include "platform/replay.h"
#include "platform/settings.h"
#include "platform/video_file.h"
#include "render/enhanced.h"
#include "render/workers.h"
#include "render/zbuffer.h"

namespace {

// The engine's status of a set-up or display start that failed.
constexpr int ExitFailed = 1;

// A window run reads the remembered settings and then the command line over
// them, so that options count for this run only.
void UseSettings(int argc, char** argv) {
    if (Options().ResetSettings && !HostSettings_Reset())
        std::fprintf(stderr, "hamscape: cannot remove the settings file %s\n",
                     HostSettings_Path().c_str());
    Settings() = Options().ResetSettings ? HostSettings{} : HostSettings_Load();
    HostOptions base;
    HostSettings_Apply(Settings(), base);
    HostParseOptions(argc, argv, base);
    if (Options().SaveSettings) HostSettings_Take(Options(), Settings());
    HostSettings_Use(true);
}

// The enhanced mode's choices, once, before the engine starts: all of them
// with --enhanced, none without.
void ChooseEnhanced() {
    const HostOptions& o = Options();
    Enhanced.On = o.Enhanced;
    Enhanced.OwnRenderer = o.Enhanced;
    Enhanced.ReachByHeight = o.Enhanced;
    Enhanced.ClampSkyRows = o.Enhanced;
    Enhanced.CarryFrameFraction = o.Enhanced;
    if (!o.Enhanced) return;
    LONG width = o.RenderWidth, height = o.RenderHeight;
    // By default the window's size for the designed screen.
    if (width == 0 || height == 0)
        HostDisplay_Backend()->WindowSize(DesignedScreenWidth, DesignedScreenHeight, &width,
                                          &height);
    Enhanced.RenderWidth = width;
    Enhanced.RenderHeight = height;
}

// The render workers, once, before the engine starts: only the enhanced mode
// shares the drawing; the designed engine draws on one task.
void ChooseThreads() {
    const long threads = Options().Threads;
    Enhanced.Threads = !Enhanced.On ? 1 : threads > 0 ? int(threads) : Workers_DefaultThreads();
}

} // namespace

int main(int argc, char** argv) {
    int status = HostParseOptions(argc, argv);
    if (status >= 0) return status;
    // Headless runs keep time on the virtual clock from the very start, so that
    // the set-up's interval, like every frame's, is the same on every run; and
    // they never read settings, which belong to the window.
    if (Options().Headless)
        HostClock_UseVirtual(true);
    else
        UseSettings(argc, argv);
    HostGuide_WatchState(&EngineState);
    if (!HostReplay_Start() || !HostVideoFile_Start()) return 1;
    // Without a display (and without --headless) the back-end has said how to
    // run the program; it ends here, before anything else is opened.
    if (!HostDisplay_Start()) return 1;
    ChooseEnhanced();
    ChooseThreads();
    HostReplay_ModeChosen(Enhanced.On ? Enhanced.RenderWidth : 0,
                          Enhanced.On ? Enhanced.RenderHeight : 0);
    status = EngineMain();
    // The engine ends a failed start silently; the host says what failed.
    const std::string fault = HostFault_Text();
    if (status == ExitFailed && !fault.empty())
        std::fprintf(stderr, "hamscape: %s\n", fault.c_str());
    if (!HostDisplay_Stop() && status == 0) status = ExitFailed;
    if (!HostReplay_Stop() && status == 0) status = ExitFailed;
    if (!HostVideoFile_Stop() && status == 0) status = ExitFailed;
    return status;
}
