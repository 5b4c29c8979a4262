// The program's start-up code, standing in for the C start-up that runs
// before the engine's entry point: reads the host's start-up options, picks
// the clock and the display back-end, then runs the engine's entry point.
//
// LIMITATIONS: always a shell start (WBenchMsg stays null).
// DEPENDENCIES: options.h, timer.h, backend.h.
#include "engine/main.h"
#include "platform/backend.h"
#include "platform/options.h"
#include "amiga/timer.h"

int main(int argc, char** argv) {
    int status = HostParseOptions(argc, argv);
    if (status >= 0) return status;
    // Headless runs keep time on the virtual clock from the very start, so that
    // the set-up's interval, like every frame's, is the same on every run.
    if (Options().Headless) HostClock_UseVirtual(true);
    // Without a display (and without --headless) the back-end has said how to
    // run the program; it ends here, before anything else is opened.
    if (!HostDisplay_Start()) return 1;
    status = EngineMain();
    HostDisplay_Stop();
    return status;
}
