// Test hooks: make host services fail on purpose so that every failure path
// of the engine's set-up can be run. Nothing but tests calls these.
#pragma once

#include <cstdint>

// Makes the named library or device ("graphics.library", "timer.device")
// unknown to OpenLibrary/OpenDevice until the hooks are reset.
void HostHook_SetMissing(const char* name);
// Makes the n-th PPCAllocVec from now (1 = the next one) return null.
void HostHook_FailAllocation(int n);
// Number of PPCAllocVec blocks not yet freed (for leak checks in tests).
long HostHook_LiveAllocations();
// Forgets every hook.
void HostHook_Reset();
