// Placeholders for the system subsystem (track file requester).
#include "system/asl.h"

#include <cstdlib>
#include <cstring>

#include "host/options.h"

// Placeholder until the track file requester lands.
AslRecord AslContext = {};
// Placeholder until the track file requester lands.
Library* AslBase = nullptr;

// Placeholder until the track file requester lands: nothing to open.
LONG Asl_Setup() {
    return 1;
}

// Placeholder until the track file requester lands: answers with the
// --track option (a writable copy, owned here), or null as a cancel would.
char* DoAslFileRequest(CONST_STRPTR drawer, CONST_STRPTR pattern) {
    (void)drawer;
    (void)pattern;
    std::free(AslContext.Result);
    AslContext.Result = nullptr;
    const std::string& track = Options().Track;
    if (track.empty()) return nullptr;
    AslContext.Result = static_cast<char*>(std::malloc(track.size() + 1));
    if (AslContext.Result) std::memcpy(AslContext.Result, track.c_str(), track.size() + 1);
    return AslContext.Result;
}

// Placeholder until the track file requester lands.
void Asl_Cleanup() {
    std::free(AslContext.Result);
    AslContext.Result = nullptr;
}
