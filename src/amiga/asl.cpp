// asl — our stand-in for asl.library's file requester and for intuition's
// public-screen locks. See asl.h.
//
// LIMITATIONS: the desktop is the only public screen; it is there when the
// run is not headless and DISPLAY or WAYLAND_DISPLAY names a display (SDL's
// dummy and offscreen video drivers count as none, since a window there
// could never be answered).
// DEPENDENCIES: dos.h (patterns, the current directory), fault.h (the track
// chosen, or why none was), options.h (--track, --headless), guide.h and
// replay.h (the track chosen), message_box.h (is there a desktop?),
// requester_list.h, requester_window.h.
#include "amiga/asl.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "amiga/dos.h"
#include "amiga/fault.h"
#include "platform/guide.h"
#include "platform/message_box.h"
#include "platform/options.h"
#include "platform/replay.h"
#include "platform/requester_list.h"
#include "platform/requester_window.h"

const RequesterDos AslRequesterDos = {
    [](const char* tokens, const char* name) { return MatchPatternNoCase(tokens, name) != 0; },
    HostCurrentDirPath,
    [](const char* name, char* out, unsigned size) { return HostResolvePath(name, out, size); }};

namespace {

// The requester behind the FileRequester handle the engine holds. The texts
// fr_Drawer and fr_File point into Drawer and File.
struct HostFileRequester : FileRequester {
    std::string Drawer; // also where the next request starts
    std::string File;
    bool RejectIcons = false;
};

// What a request's tags ask for.
struct RequestTags {
    const char* InitialDrawer = nullptr;
    const char* Tokens = nullptr;
    const char* PatternText = nullptr;
    int RejectIcons = -1; // -1: not given
};

RequestTags ReadTags(const TagItem* tags) {
    RequestTags read;
    for (const TagItem* t = tags; t && t->ti_Tag != TAG_DONE; t++) {
        const char* text = reinterpret_cast<const char*>(t->ti_Data);
        switch (t->ti_Tag) {
        case ASLFR_InitialDrawer:
            read.InitialDrawer = text;
            break;
        case ASLFR_AcceptPattern:
            read.Tokens = text;
            break;
        case ASLFR_InitialPattern:
            read.PatternText = text;
            break;
        case ASLFR_RejectIcons:
            read.RejectIcons = t->ti_Data != 0;
            break;
        default:
            break; // tags of other requesters are ignored, as asl does
        }
    }
    return read;
}

HostFileRequester* HostRequester(APTR requester) {
    return static_cast<HostFileRequester*>(static_cast<FileRequester*>(requester));
}

void Answer(HostFileRequester* r, const std::string& drawer, const std::string& file) {
    HostGuide_SetTrack(file);
    HostReplay_TrackChosen(drawer, file);
    r->Drawer = drawer;
    r->File = file;
}

// fr_Drawer and fr_File follow the texts wherever these now live.
BOOL Finish(HostFileRequester* r, BOOL chosen) {
    r->fr_Drawer = r->Drawer.data();
    r->fr_File = r->File.data();
    return chosen;
}

// The desktop as a public screen: never looked into, only locked.
struct DesktopScreen {
    LONG Locks = 0;
} desktop;

Screen* DesktopHandle() {
    return reinterpret_cast<Screen*>(&desktop);
}

} // namespace

APTR AllocAslRequest(ULONG type, const TagItem* tags) {
    if (type != ASL_FileRequest) return nullptr;
    auto* r = new (std::nothrow) HostFileRequester();
    if (!r) return nullptr;
    RequestTags read = ReadTags(tags);
    r->RejectIcons = read.RejectIcons == 1;
    Finish(r, FALSE);
    return static_cast<FileRequester*>(r);
}

BOOL AslRequest(APTR requester, const TagItem* tags) {
    if (!requester) return FALSE;
    HostFileRequester* r = HostRequester(requester);
    RequestTags read = ReadTags(tags);
    if (read.RejectIcons >= 0) r->RejectIcons = read.RejectIcons == 1;
    if (read.InitialDrawer) r->Drawer = read.InitialDrawer;

    // --track answers without showing anything: its path is split into the
    // drawer and the file name the user would have picked.
    if (!Options().Track.empty()) {
        std::string drawer, file;
        SplitRequesterPath(Options().Track, drawer, file);
        Answer(r, drawer, file);
        HostFault_SetTrack(Options().Track.c_str());
        return Finish(r, TRUE);
    }
    if (!HostDesktop_Reachable()) return Finish(r, FALSE);

    RequesterRequest request{r->Drawer,      read.Tokens, read.PatternText ? read.PatternText : "",
                             r->RejectIcons, "",          &AslRequesterDos};
    RequesterOutcome outcome = RunRequesterWindow(request);
    r->Drawer = request.Drawer; // the next request starts where this one ended
    if (outcome != RequesterOutcome::Chosen) {
        if (outcome == RequesterOutcome::Cancelled) HostFault_Set("no track chosen");
        return Finish(r, FALSE);
    }
    Answer(r, request.Drawer, request.File);
    HostFault_SetTrack(request.File.c_str());
    return Finish(r, TRUE);
}

void FreeAslRequest(APTR requester) {
    if (requester) delete HostRequester(requester);
}

Screen* LockPubScreen(CONST_STRPTR name) {
    if (name && std::strcmp(name, "Workbench") != 0) return nullptr;
    if (Options().Track.empty() && !HostDesktop_Reachable()) {
        if (Options().Headless) HostFault_Set("a headless run needs --track to name the track");
        return nullptr;
    }
    desktop.Locks++;
    return DesktopHandle();
}

void UnlockPubScreen(CONST_STRPTR, Screen* screen) {
    if (screen == DesktopHandle() && desktop.Locks > 0) desktop.Locks--;
}

void ScreenToFront(Screen*) {}

LONG HostPubScreenLocks() {
    return desktop.Locks;
}
