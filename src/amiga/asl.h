// asl — our stand-in for asl.library's file requester, and the intuition
// public-screen calls made around it.
//
// LIMITATIONS: only the file requester (ASL_FileRequest) with the tags listed
// below. It is modal: AslRequest returns once the user has chosen a file or
// cancelled. The start-up option --track answers it without showing anything;
// without a desktop (no DISPLAY or WAYLAND_DISPLAY, --headless, or SDL video
// that will not start) and without --track it answers as a cancel. The only
// public screen is the desktop ("Workbench" or the default, null).
// DEPENDENCIES: exec.h, tags.h, dos.h (patterns, the current directory; given to the
// requester window as AslRequesterDos), options.h,
// requester_window.h (SDL2 and SDL2_ttf).
#pragma once

#include "amiga/exec.h"
#include "amiga/tags.h"

// Requester kinds for AllocAslRequest.
constexpr ULONG ASL_FileRequest = 0;

// File requester tags.
constexpr Tag ASLFR_InitialDrawer = TAG_USER + 0x10001;  // text: the drawer to start in
constexpr Tag ASLFR_AcceptPattern = TAG_USER + 0x10002;  // text: tokens from ParsePatternNoCase
constexpr Tag ASLFR_RejectIcons = TAG_USER + 0x10003;    // BOOL: hide "#?.info" files
constexpr Tag ASLFR_InitialPattern = TAG_USER + 0x10004; // text: the pattern as the user reads it

// What a file requester hands back after a successful AslRequest. Both texts
// belong to the requester and stay valid until its next AslRequest or
// FreeAslRequest.
struct FileRequester {
    STRPTR fr_File;   // the chosen file's name
    STRPTR fr_Drawer; // the drawer it lies in, relative to the current
                      // directory as AmigaDOS names it ("" = the current
                      // directory itself, "/" = its parent)
};

// Called by Asl_Setup, once. Returns a FileRequester (as an opaque handle)
// owned by the caller until FreeAslRequest, or null for an unknown kind or
// no memory. Understands ASLFR_RejectIcons.
APTR AllocAslRequest(ULONG type, const TagItem* tags);
// Shows the requester and waits for the user. TRUE when a file was chosen
// (fr_Drawer and fr_File are set), FALSE on cancel or when nothing can be
// shown. Understands ASLFR_InitialDrawer (otherwise the drawer of the last
// call, at first the current directory), ASLFR_AcceptPattern (otherwise every
// file), ASLFR_InitialPattern (the pattern text shown; otherwise none) and
// ASLFR_RejectIcons. The tag texts are read during the call only. Called by
// DoAslFileRequest.
BOOL AslRequest(APTR requester, const TagItem* tags);
// Called by Asl_Cleanup. Accepts null.
void FreeAslRequest(APTR requester);

// The same calls with the tags given inline, as in
//   AllocAslRequestTags(ASL_FileRequest, ASLFR_RejectIcons, TRUE, TAG_DONE).
template <typename... Args> APTR AllocAslRequestTags(ULONG type, Args... args) {
    TagList<Args...> list(args...);
    return AllocAslRequest(type, list.Items);
}
template <typename... Args> BOOL AslRequestTags(APTR requester, Args... args) {
    TagList<Args...> list(args...);
    return AslRequest(requester, list.Items);
}

// --- the public screen ------------------------------------------------------
// The desktop the requester appears on. The engine never looks inside.
struct Screen;

// Called by DoAslFileRequest before it shows the requester. name null (the
// default) or "Workbench" gives the desktop while one is there or --track
// answers the requester; otherwise null. Each lock is released with
// UnlockPubScreen.
Screen* LockPubScreen(CONST_STRPTR name);
// Called by DoAslFileRequest once the requester has closed.
void UnlockPubScreen(CONST_STRPTR name, Screen* screen);
// Called by DoAslFileRequest before it shows the requester: brings a screen
// to the front. The desktop is always at the front (the requester window
// raises itself), so this does nothing.
void ScreenToFront(Screen* screen);
// Host only: the number of public-screen locks not yet released (for tests).
LONG HostPubScreenLocks();

// Host only: the stand-ins' dos as the requester window's drawer listing
// needs it (MatchPatternNoCase, HostCurrentDirPath, HostResolvePath). Given
// to every request; the tests list drawers with it.
struct RequesterDos;
extern const RequesterDos AslRequesterDos;
