// The program's start-up code, standing in for the C start-up that runs
// before the engine's entry point: reads the host's start-up options, picks
// the clock, then runs the engine's entry point.
//
// LIMITATIONS: always a shell start (WBenchMsg stays null).
// DEPENDENCIES: options.h, timer.h.
#include "engine/main.h"
#include "host/options.h"
#include "host/timer.h"

int main(int argc, char** argv) {
    int status = HostParseOptions(argc, argv);
    if (status >= 0) return status;
    // Headless runs keep time on the virtual clock from the very start, so that
    // the set-up's interval, like every frame's, is the same on every run.
    if (Options().Headless) HostClock_UseVirtual(true);
    return EngineMain();
}
