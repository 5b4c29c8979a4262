// Libraries, memory and messages.
#include "system/system.h"

#include <cstdio>

#include "amiga/requester.h"

// Both display libraries are opened and closed through one table that holds the addresses of these
// handles, so the two loops set and clear the globals themselves. Block calls pass straight
// through to the PPC allocator, so a block from Alloc goes back through Free. Error texts go to a
// requester first and then through ProgressMessage.
Library* IntuitionBase = nullptr;
Library* GfxBase = nullptr;

namespace {

// The libraries OpenLibs opens, in order, with where their handle goes.
struct LibrarySlot {
    const char* Name;
    Library** Base;
};
constexpr ULONG DisplayLibraryVersion = 39;
const LibrarySlot displayLibraries[] = {
    {"intuition.library", &IntuitionBase},
    {"graphics.library", &GfxBase},
};

// The error requester: structure size, flags, title, body (set per call), button.
const EasyStruct errorRequester = {20, 0, "Kelderin!", nullptr, "Continue"};

} // namespace

LONG OpenLibs() {
    for (const LibrarySlot& slot : displayLibraries) {
        *slot.Base = OpenLibrary(slot.Name, DisplayLibraryVersion);
        if (!*slot.Base) {
            std::printf("Can't open %s\n", slot.Name);
            // If the second library fails, the first stays open with its handle set; CloseLibs
            // then closes that one and skips the null one.
            return 0;
        }
    }
    return 1;
}

void CloseLibs() {
    for (const LibrarySlot& slot : displayLibraries) {
        if (*slot.Base) {
            CloseLibrary(*slot.Base);
            *slot.Base = nullptr;
        }
    }
}

APTR Alloc(ULONG size, ULONG kind) {
    return PPCAllocVec(size, kind);
}

void Free(APTR block) {
    PPCFreeVec(block);
}

ULONG BlockSize(const void* block) {
    return PPCVecSize(block);
}

void ErrorRequest(CONST_STRPTR text) {
    // The shared template is const, so the text goes into a local copy.
    EasyStruct easy = errorRequester;
    easy.es_TextFormat = text;
    EasyRequestArgs(nullptr, &easy, nullptr, nullptr);
    ProgressMessage(text);
}

void ProgressMessage(CONST_STRPTR text) {
    if (!WBenchMsg) {
        std::printf("%s\n", text);
        // Flushed so that the line appears at once even when standard output is buffered, as into
        // a pipe.
        std::fflush(stdout);
    }
}
