// A small program for the window tests: makes FOLDER the current directory,
// as the engine makes "RData" current, asks with the track requester and
// prints what came back.
//
//   requester_probe FOLDER [PATTERN [DRAWER]]
//
// Prints "chosen: PATH" and exits 0, or prints "cancelled" and exits 1;
// exits 2 when the folder or the requester cannot be set up.
#include <cstdio>

#include "amiga/dos.h"
#include "platform/options.h"
#include "system/asl.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: requester_probe FOLDER [PATTERN [DRAWER]]\n", stderr);
        return 2;
    }
    const char* pattern = argc > 2 ? argv[2] : nullptr;
    const char* drawer = argc > 3 ? argv[3] : nullptr;
    BPTR folder = Lock(argv[1], ACCESS_READ);
    if (!folder || !Asl_Setup()) {
        std::fprintf(stderr, "requester_probe: cannot set up in %s\n", argv[1]);
        Asl_Cleanup();
        if (folder) UnLock(folder);
        return 2;
    }
    BPTR previous = CurrentDir(folder);
    char* path = DoAslFileRequest(drawer, pattern);
    if (path)
        std::printf("chosen: %s\n", path);
    else
        std::puts("cancelled");
    std::fflush(stdout);
    CurrentDir(previous);
    UnLock(folder);
    Asl_Cleanup();
    return path ? 0 : 1;
}
