// backend — choosing the back-end of a run, the do-nothing back-end, and the
// host's policy for every shown frame.
//
// LIMITATIONS: chosen once, at start-up.
// DEPENDENCIES: options.h, replay.h (the wrapper while a replay runs),
// video_file.h (capture), screenshot.h, window_events.h (the frame limit).
#include "platform/backend.h"

#include <string>

#include "amiga/window_events.h"
#include "platform/options.h"
#include "platform/replay.h"
#include "platform/screenshot.h"
#include "platform/video_file.h"

namespace {

bool Started() {
    return true;
}
bool OpenAny(LONG, LONG) {
    return true;
}
void Nothing() {}
void PresentNothing(const UBYTE*, LONG, LONG) {}
bool NoEvents() {
    return false;
}
void PointerAny(bool) {}
void SameSize(LONG width, LONG height, LONG* windowWidth, LONG* windowHeight) {
    *windowWidth = width;
    *windowHeight = height;
}

const HostBackend* started = &NoBackend;
unsigned long framesShown = 0;
HostFrame shown{};
bool anyShown = false;

} // namespace

const HostBackend NoBackend = {.Name = "none",
                               .Start = Started,
                               .Stop = Started,
                               .OpenDisplay = OpenAny,
                               .CloseDisplay = Nothing,
                               .Present = PresentNothing,
                               .PumpEvents = Nothing,
                               .WaitEvents = NoEvents,
                               .SetPointerVisible = PointerAny,
                               .WindowSize = SameSize};

bool HostDisplay_Start() {
    // The headless back-end only when asked for: a missing display is reported,
    // never quietly replaced.
#ifdef __EMSCRIPTEN__
    const HostBackend& window = WebBackend; // in the browser the page's canvas is the window
#else
    const HostBackend& window = SdlBackend;
#endif
    const HostBackend& chosen = Options().Headless ? HeadlessBackend : window;
    if (!chosen.Start()) return false;
    started = HostReplay_Playing() || HostReplay_Recording() ? &HostReplay_Wrap(chosen) : &chosen;
    return true;
}

bool HostDisplay_Stop() {
    const bool kept = started->Stop();
    started = &NoBackend;
    return kept;
}

const HostBackend& HostDisplay_Backend() {
    return *started;
}

bool HostDisplay_Open(LONG width, LONG height) {
    if (!started->OpenDisplay(width, height)) return false;
    framesShown = 0;
    anyShown = false;
    return true;
}

void HostDisplay_Close() {
    started->CloseDisplay();
    anyShown = false;
}

void HostDisplay_Show(const HostFrame& frame) {
    shown = frame;
    anyShown = true;
    framesShown++;
    started->Present(frame.Rgb, frame.Width, frame.Height);
    HostVideoFile_Frame(frame.Rgb, frame.Width, frame.Height);
    started->PumpEvents();
    // --frames N: the run ends after N frames, as Esc would end it.
    if (Options().Frames > 0 && framesShown == static_cast<unsigned long>(Options().Frames))
        HostIntuition_PostEnd();
}

bool HostDisplay_WaitEvents() {
    return started->WaitEvents();
}

void HostDisplay_SetPointerVisible(bool visible) {
    started->SetPointerVisible(visible);
}

bool HostDisplay_Admit(ULONG idcmpClass, UWORD code, WORD dx, WORD dy) {
    return HostReplay_Admit(idcmpClass, code, dx, dy);
}

unsigned long HostDisplay_FramesShown() {
    return framesShown;
}

bool HostDisplay_Screenshot(const char* base) {
    if (!anyShown) return false;
    const std::string stem = base;
    const bool png =
        HostScreenshot_WritePNG((stem + ".png").c_str(), shown.Rgb, shown.Width, shown.Height);
    // A true-colour screen has no planes to keep: its picture is the PNG.
    if (shown.Modes == TRUECOLOUR_KEY) return png;
    const bool ilbm =
        HostScreenshot_WriteILBM((stem + ".iff").c_str(), shown.Shown, shown.Colours, shown.Modes);
    return png && ilbm;
}
