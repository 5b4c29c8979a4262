// The track file requester: asks once, during set-up, for the track to load
// and hands back its full path as a writable string owned here.
#include "system/asl.h"

#include <cstdlib>
#include <cstring>

#include "amiga/asl.h"
#include "amiga/dos.h"

AslRecord AslContext;
Library* AslBase;

namespace {

constexpr CONST_STRPTR AnyFile = "#?";

FileRequester* Requester() {
    return static_cast<FileRequester*>(AslContext.Requester);
}

} // namespace

LONG Asl_Setup() {
    AslBase = OpenLibrary("asl.library", 38);
    if (!AslBase) return 0;
    AslContext.Requester = AllocAslRequestTags(ASL_FileRequest, ASLFR_RejectIcons, TRUE, TAG_DONE);
    return AslContext.Requester ? 1 : 0;
}

char* DoAslFileRequest(CONST_STRPTR drawer, CONST_STRPTR pattern) {
    // 1. Tokenise the pattern, ignoring letter case.
    if (!pattern) pattern = AnyFile;
    LONG tokenBytes = 2 * static_cast<LONG>(std::strlen(pattern)) + 2;
    auto* tokens = static_cast<STRPTR>(std::malloc(tokenBytes));
    if (!tokens) return nullptr;
    ParsePatternNoCase(pattern, tokens, tokenBytes);

    // 2. The previous path goes before a new one is asked for.
    std::free(AslContext.Result);
    AslContext.Result = nullptr;

    // 3. Show the requester on the default public screen; the initial drawer
    // tag comes first, and only when a drawer is given. The pattern text goes
    // along so that the requester can show it.
    BOOL chosen = FALSE;
    Screen* screen = LockPubScreen(nullptr);
    if (screen) {
        ScreenToFront(screen);
        const TagItem tags[] = {
            {ASLFR_InitialDrawer, reinterpret_cast<std::uintptr_t>(drawer)},
            {ASLFR_AcceptPattern, reinterpret_cast<std::uintptr_t>(tokens)},
            {ASLFR_InitialPattern, reinterpret_cast<std::uintptr_t>(pattern)},
            {TAG_DONE, 0},
        };
        chosen = AslRequest(AslContext.Requester, drawer ? tags : tags + 1);
        UnlockPubScreen(nullptr, screen);
    }

    // 4.-5.
    std::free(tokens);
    if (!chosen) return nullptr;

    // 6. Drawer and file name joined into the full path.
    ULONG size = static_cast<ULONG>(std::strlen(Requester()->fr_Drawer) + 2 +
                                    std::strlen(Requester()->fr_File));
    AslContext.Result = static_cast<char*>(std::malloc(size));
    if (!AslContext.Result) return nullptr;
    std::strcpy(AslContext.Result, Requester()->fr_Drawer);
    if (!AddPart(AslContext.Result, Requester()->fr_File, size)) return nullptr;
    return AslContext.Result;
}

void Asl_Cleanup() {
    std::free(AslContext.Result);
    AslContext.Result = nullptr;
    if (AslBase) {
        if (AslContext.Requester) {
            FreeAslRequest(AslContext.Requester);
            AslContext.Requester = nullptr;
        }
        CloseLibrary(AslBase);
        AslBase = nullptr;
    }
}
