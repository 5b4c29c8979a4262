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
// Library and device opens not yet closed, over the whole host table.
long HostHook_OpenLibraries();
// Message ports and I/O requests not yet deleted.
long HostHook_LivePorts();
// dos file handles and locks not yet closed or unlocked.
long HostHook_OpenFiles();
// Forgets every hook (the counters above keep counting).
void HostHook_Reset();

// Host only: consulted by the host services themselves.
bool HostHook_IsMissing(const char* name);
// True when this allocation is the one a test asked to fail.
bool HostHook_AllocationFails();
