// The program's start-up code, standing in for the C start-up that runs
// before the engine's entry point: reads the host's start-up options (over
// the remembered settings in a window run), picks the clock and the display
// back-end, then runs the engine's entry point.
//
// LIMITATIONS: always a shell start (WBenchMsg stays null).
// DEPENDENCIES: std::filesystem (RData/ of the current folder), options.h, settings.h, guide.h,
// clock.h, backend.h, replay.h, video_file.h, sound.h, best_laps.h (the store it sets),
// fault.h, engine/main.h (the engine's entry point), render/enhanced.h (the enhanced mode's
// choices, set here), game/time_trial.h (the time trial's), render/zbuffer.h (the designed
// screen's size), render/workers.h (the render workers, chosen here), objects/object_text.h
// and system/system.h (--quiet's report of the object text).
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "amiga/fault.h"
#include "engine/main.h"
#include "game/time_trial.h"
#include "objects/object_text.h"
#include "platform/backend.h"
#include "platform/best_laps.h"
#include "platform/clock.h"
#include "platform/guide.h"
#include "platform/options.h"
#include "platform/replay.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "platform/video_file.h"
#include "render/enhanced.h"
#include "render/workers.h"
#include "render/zbuffer.h"
#include "system/system.h"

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
    // The view's size as it was left; a recorded or played run starts as
    // designed, since a replay does not hold it.
    if (Options().Record.empty() && Options().Play.empty()) DisplaySize = Settings().ViewSize;
    HostSettings_ViewSize = &DisplaySize;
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
        HostDisplay_Backend().WindowSize(DesignedScreenWidth, DesignedScreenHeight, &width,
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

// --quiet: the object text's reports as the engine gives them, less its
// confirmations ("Defined NAME", one a sprite or object); every fault still
// shows, on standard output or in its requester.
void QuietLine(void*, const char* text, bool requester) {
    if (requester) {
        ErrorRequest(text);
        return;
    }
    if (std::strncmp(text, "Defined ", 8) == 0) return;
    std::printf("%s\n", text);
    std::fflush(stdout);
}
constexpr ObjectTextReport QuietReport = {QuietLine, nullptr};

constexpr const char* MakeRData = "scripts/run.sh, or with hamscape-trackgen --demo RData";

// The engine finds everything in RData/ (any letter case) of the current
// folder; without a readable one it would only say that its first file is
// not found. False, with one line saying what is wrong and how to mend it.
bool RDataReadable() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path here = fs::current_path(error);
    fs::path found;
    for (const auto& entry : fs::directory_iterator(here, error)) {
        std::string name = entry.path().filename().string();
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == "rdata" && (found.empty() || entry.path().filename() == "RData"))
            found = entry.path();
    }
    if (found.empty()) {
        std::fprintf(stderr, "hamscape: there is no RData/ folder in %s; make one with %s\n",
                     here.c_str(), MakeRData);
        return false;
    }
    if (!fs::is_directory(found, error)) {
        std::fprintf(stderr, "hamscape: %s is a file, not a folder; make the folder with %s\n",
                     found.c_str(), MakeRData);
        return false;
    }
    const fs::directory_iterator listing(found, error);
    if (error) {
        std::fprintf(stderr, "hamscape: cannot read %s: %s\n", found.c_str(),
                     std::strerror(error.value()));
        return false;
    }
    return true;
}

// The time trial's choices, once, before the engine starts. Only a window
// run that is not recorded or played has an attract mode: a headless run's
// input is its script, and a replay holds input, not the autopilot's.
void ChooseTimeTrial() {
    const HostOptions& o = Options();
    TimeTrialOptions.On = o.TimeTrial;
    TimeTrialOptions.Autopilot = o.Autopilot;
    TimeTrialOptions.Attract = !o.Headless && o.Play.empty() && o.Record.empty();
    TimeTrialOptions.PrintLines = o.Headless;
    // A replay played keeps the best laps as they are and drives its own ghost.
    BestLapStorage = HostBestLaps_Use(o.Play.empty(), HostReplay_Ghost());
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
    if (!RDataReadable()) return 1;
    if (Options().Quiet) SetObjectTextReport(&QuietReport);
    if (!HostReplay_Start() || !HostVideoFile_Start() || !HostSound_Start()) return 1;
    // Without a display (and without --headless) the back-end has said how to
    // run the program; it ends here, before anything else is opened.
    if (!HostDisplay_Start()) return 1;
    ChooseEnhanced();
    ChooseThreads();
    ChooseTimeTrial();
    HostReplay_ModeChosen(Enhanced.On ? Enhanced.RenderWidth : 0,
                          Enhanced.On ? Enhanced.RenderHeight : 0);
    status = EngineMain();
    HostReplay_GhostChosen(HostBestLaps_GhostHash());
    if (!HostBestLaps_GhostFound() && status == 0) status = ExitFailed;
    // The engine ends a failed start silently; the host says what failed.
    const std::string fault = HostFault_Text();
    if (status == ExitFailed && !fault.empty())
        std::fprintf(stderr, "hamscape: %s\n", fault.c_str());
    if (!HostDisplay_Stop() && status == 0) status = ExitFailed;
    if (!HostReplay_Stop() && status == 0) status = ExitFailed;
    if (!HostSound_Stop() && status == 0) status = ExitFailed;
    if (!HostVideoFile_Stop() && status == 0) status = ExitFailed;
#ifdef __EMSCRIPTEN__
    // In the browser main returned to the page at the first shown frame (the
    // loop went on in the page's turns): the page learns the status here.
    HostWeb_Ended(status);
#endif
    return status;
}
