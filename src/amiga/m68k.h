// m68k — our stand-in for the PowerPC kernel's call into 680x0 code,
// PPCCallM68k, with its call record.
//
// LIMITATIONS: there is no 680x0 processor. A routine's code bytes are
// looked up in a table of the routines this program carries, and the host
// routine listed there runs instead, with the effect the 680x0 code has on
// the records it is given (register a0, a1 and d0 values as the call record
// holds them). Code the table does not know is refused.
// DEPENDENCIES: exec.h.
#pragma once

#include "amiga/exec.h"

// The call record: the routine, the cache modes, and the registers it is
// called with (results come back in d0). Fits in the 88 bytes the engine
// allocates for it.
struct Caos {
    const UBYTE* caos_Function; // the routine's 680x0 code
    ULONG caos_M68kCacheMode;
    ULONG caos_PPCCacheMode;
    ULONG caos_d0;
    ULONG caos_d1;
    APTR caos_a0;
    APTR caos_a1;
    APTR caos_a2;
    APTR caos_a6;
};
static_assert(sizeof(Caos) <= 88, "the engine allocates 88 bytes for a call record");

// Cache modes of a call.
constexpr ULONG IF_CACHEFLUSHNO = 0;
constexpr ULONG IF_CACHEFLUSHALL = 1;

// Runs the record's routine and returns its d0. Called by the display's screen
// buffer set-up. Returns 0 (doing nothing) for code the host does not know.
ULONG PPCCallM68k(Caos* record);
