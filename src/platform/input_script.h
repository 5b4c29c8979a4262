// input_script — the event script of a headless run (--input FILE): what
// the window receives, and after which shown frame. The format is described
// in docs/input-script.md.
//
// LIMITATIONS: whole files up to 1 MiB; one event a line.
// DEPENDENCIES: exec.h, the C++ standard library.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "amiga/exec.h"

struct ScriptEvent {
    unsigned long Frame; // delivered once this many frames (1 or more) have been shown
    ULONG Class;         // IDCMP_RAWKEY, _MOUSEMOVE, _MOUSEBUTTONS, _ACTIVEWINDOW, _INACTIVEWINDOW
    UWORD Code;          // raw key code (bit 7 on release) or button code
    WORD Dx, Dy;         // mouse motion
};

// Parses a script of length bytes. On success fills events (frames never
// decreasing) and returns true; otherwise returns false with error saying
// which line is wrong and why.
bool HostInputScript_Parse(const char* text, std::size_t length, std::vector<ScriptEvent>& events,
                           std::string& error);
// Reads and parses the file at path; error also covers a file that cannot be
// read. Called by the headless back-end at start-up; events are the caller's.
bool HostInputScript_Load(const char* path, std::vector<ScriptEvent>& events, std::string& error);
