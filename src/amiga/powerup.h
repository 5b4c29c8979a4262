// powerup — our stand-in for the PowerPC kernel's memory calls.
//
// LIMITATIONS: every memory kind comes from the C++ heap; display (chip)
// memory is ordinary memory, which the emulated display reads.
// DEPENDENCIES: exec.h.
#pragma once

#include "amiga/exec.h"

// Memory attribute bits.
constexpr ULONG MEMF_ANY = 0;
constexpr ULONG MEMF_PUBLIC = 1 << 0;
constexpr ULONG MEMF_CHIP = 1 << 1;
constexpr ULONG MEMF_CLEAR = 1 << 16;

// Returns a block of size bytes of the given kind, cleared when MEMF_CLEAR is
// set, or null (size 0, no memory, or a test hook). The caller owns it until
// PPCFreeVec. Blocks are aligned to 16 bytes.
APTR PPCAllocVec(ULONG size, ULONG attributes);
// Releases a block from PPCAllocVec; null is ignored.
void PPCFreeVec(APTR block);

// Host only: the size asked for when the block was allocated (0 for null).
// Loaders use it to bound every read by the length of what they loaded.
// Freeing or sizing anything else aborts with a message.
ULONG PPCVecSize(const void* block);
