// The program's start-up code: reads the host's start-up options, then runs
// the engine's entry point.
#include "engine/main.h"
#include "host/options.h"

int main(int argc, char** argv) {
    int status = HostParseOptions(argc, argv);
    if (status >= 0) return status;
    return EngineMain();
}
