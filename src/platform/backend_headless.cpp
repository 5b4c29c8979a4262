// backend_headless — runs without a window: the virtual clock advances one
// PAL frame per shown frame, the pictures can be saved as PNG files, and the
// window's events come from an event script.
//
// LIMITATIONS: events come only from the script (--input); --shot-every K
// writes <shot-dir>/frame-NNNNNN.png every K frames. While the engine waits
// for its window to become active again (no frame passes), the script's next
// events are delivered one by one, whatever their frame numbers; a script
// that ends during such a wait lets the engine go on.
// DEPENDENCIES: backend.h (the back-end record it fills), clock.h (virtual
// clock), window_events.h (posting events), input_script.h, screenshot.h,
// options.h, std::filesystem.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "amiga/window_events.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/input_script.h"
#include "platform/options.h"
#include "platform/screenshot.h"

namespace {

constexpr std::uint64_t FramesPerSecond = 50; // PAL

std::vector<ScriptEvent> script;
std::size_t nextEvent = 0;
unsigned long frames = 0;
std::uint64_t ticksSoFar = 0; // virtual clock ticks given for the frames so far
bool shotFailed = false;
std::string shotFolder; // where --shot-every writes, chosen at start

void Deliver(const ScriptEvent& e) {
    switch (e.Class) {
    case IDCMP_RAWKEY:
        HostIntuition_PostKey(e.Code);
        break;
    case IDCMP_MOUSEMOVE:
        HostIntuition_PostMouseMove(e.Dx, e.Dy);
        break;
    case IDCMP_MOUSEBUTTONS:
        HostIntuition_PostButton(e.Code);
        break;
    case IDCMP_ACTIVEWINDOW:
        HostIntuition_PostActive(true);
        break;
    case IDCMP_INACTIVEWINDOW:
        HostIntuition_PostActive(false);
        break;
    default:
        break;
    }
}

bool Start() {
    HostClock_UseVirtual(true);
    script.clear();
    nextEvent = 0;
    frames = 0;
    ticksSoFar = 0;
    shotFailed = false;
    const HostOptions& o = Options();
    if (!o.InputScript.empty()) {
        std::string error;
        if (!HostInputScript_Load(o.InputScript.c_str(), script, error)) {
            std::fprintf(stderr, "hamscape: --input %s: %s\n", o.InputScript.c_str(),
                         error.c_str());
            return false;
        }
    }
    shotFolder.clear();
    if (o.ShotEvery > 0) {
        shotFolder = HostScreenshot_Folder();
        if (shotFolder.empty()) {
            std::fprintf(stderr, "hamscape: --shot-dir %s: cannot make that folder\n",
                         o.ShotDir.empty() ? "(the pictures folder's hamscape/)"
                                           : o.ShotDir.c_str());
            return false;
        }
    }
    return true;
}

bool Stop() {
    script.clear();
    return !shotFailed;
}

bool OpenDisplay(LONG, LONG) {
    return true;
}
void CloseDisplay() {}

void Present(const UBYTE* rgb, LONG width, LONG height) {
    frames++;
    // One PAL frame of EClock ticks, the remainder carried exactly.
    const std::uint64_t total = frames * std::uint64_t{HostClockTicksPerSecond} / FramesPerSecond;
    HostClock_Advance(total - ticksSoFar);
    ticksSoFar = total;

    const HostOptions& o = Options();
    if (o.ShotEvery > 0 && frames % static_cast<unsigned long>(o.ShotEvery) == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06lu.png", frames);
        if (shotFolder.empty()) shotFolder = HostScreenshot_Folder();
        // Never the current folder: without a screenshot folder nothing is written.
        const std::string path = shotFolder.empty()
                                     ? std::string(name)
                                     : (std::filesystem::path(shotFolder) / name).string();
        std::string why = "no screenshot folder";
        if (!shotFailed && (shotFolder.empty() ||
                            !HostScreenshot_WritePNG(path.c_str(), rgb, width, height, &why))) {
            // A lost screenshot ends the run, as Esc would, and its status.
            std::fprintf(stderr, "hamscape: cannot write %s: %s; the run ends\n", path.c_str(),
                         why.c_str());
            shotFailed = true;
            HostIntuition_PostEnd();
        }
    }
}

void PumpEvents() {
    while (nextEvent < script.size() && script[nextEvent].Frame <= frames)
        Deliver(script[nextEvent++]);
}

bool WaitEvents() {
    if (nextEvent >= script.size()) return false;
    Deliver(script[nextEvent++]);
    return true;
}

void SetPointerVisible(bool) {}

// No window: the screen as a window four times its size would show it.
constexpr LONG WindowScale = 4;
void WindowSize(LONG width, LONG height, LONG* windowWidth, LONG* windowHeight) {
    *windowWidth = width * WindowScale;
    *windowHeight = height * WindowScale;
}

} // namespace

const HostBackend HeadlessBackend = {"headless",        Start,     Stop,       OpenDisplay,
                                     CloseDisplay,      Present,   PumpEvents, WaitEvents,
                                     SetPointerVisible, WindowSize};
