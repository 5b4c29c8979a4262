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

// Every byte below 0x20, and 0x7F, as \xNN: a note is always one line.
std::string Readable(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace

void HostFault_Set(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    reason = Readable(text);
    reasonAfterTrack = !track.empty();
}

void HostFault_SetTrack(const char* name) {
    track = Readable(name ? name : "");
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
