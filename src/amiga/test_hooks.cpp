// Test hooks — the switches that make host services fail on purpose.
//
// LIMITATIONS: one set of hooks for the whole process; tests reset them.
// DEPENDENCIES: the C++ standard library.
#include "amiga/test_hooks.h"

#include <set>
#include <string>

namespace {

std::set<std::string> missing;
int allocationsUntilFailure = 0; // 0: no failure asked for

} // namespace

void HostHook_SetMissing(const char* name) {
    missing.insert(name);
}

void HostHook_FailAllocation(int n) {
    allocationsUntilFailure = n > 0 ? n : 0;
}

void HostHook_Reset() {
    missing.clear();
    allocationsUntilFailure = 0;
}

bool HostHook_IsMissing(const char* name) {
    return name && missing.count(name) != 0;
}

bool HostHook_AllocationFails() {
    if (allocationsUntilFailure == 0) return false;
    return --allocationsUntilFailure == 0;
}
