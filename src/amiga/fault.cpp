// fault — the host's note of why the last service call or load check failed.
// See fault.h.
//
// DEPENDENCIES: the C++ standard library.
#include "amiga/fault.h"

#include <cstdarg>
#include <cstdio>

namespace {

std::string reason;
std::string track;             // the chosen track, "" before the requester answered
bool reasonAfterTrack = false; // the note came while loading that track

} // namespace

void HostFault_Set(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    reason = Printable(text);
    reasonAfterTrack = !track.empty();
}

void HostFault_SetTrack(const char* name) {
    track = Printable(name ? name : "");
    reason.clear();
    reasonAfterTrack = false;
}

void HostFault_Clear() {
    reason.clear();
    track.clear();
    reasonAfterTrack = false;
}

std::string HostFault_Text() {
    if (reason.empty()) return reason;
    return reasonAfterTrack ? "cannot load " + track + ": " + reason : reason;
}
