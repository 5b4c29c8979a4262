// fault — the host's note of why the last service call or load check failed,
// as one line of text for the user (dos.library keeps a code for this in
// IoErr; we keep the words). The engine ends a failed set-up silently with
// status 1; the start-up code prints this note on standard error then.
//
// LIMITATIONS: one note, replaced by each failure; a failure that is not
// fatal (a missing .obs) leaves a note that the next fatal one replaces.
// Every note is made Printable, so a name cannot cut the line.
// DEPENDENCIES: printable.h, the C++ standard library.
#pragma once

#include <string>
#include <string_view>

#include "amiga/printable.h"

// Records why something failed (printf format), replacing the note before.
// Called by dos (names not found, folders, empty files), exec (libraries and
// devices), powerup (allocations), asl (no requester to ask) and the track
// loader's size and container checks.
void HostFault_Set(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Called by AslRequest when it answers with a track: notes recorded from now
// on say "cannot load TRACK: ...".
void HostFault_SetTrack(const char* track);
// Forgets the note and the track. Called by OpenScreenTagList: once the
// display opens the set-up is over, and later failures tell their own story.
void HostFault_Clear();
// The note ("" when none), with the track's "cannot load TRACK: " in front
// when it was recorded after the track was chosen. Read by the start-up code.
std::string HostFault_Text();
