// intuition — screens, screen buffers, the engine's window and its pointer.
//
// LIMITATIONS: one screen (eight-plane hold-and-modify, or a 24-bit true-colour
// picture as a graphics card shows it; shown whole) and one window on it at a
// time. A shown bitmap is decoded (or, true colour, copied) at once (video.h) and
// handed to the host's display (backend.h), which shows it; the buffer's safe
// message follows immediately, as nothing else reads the bitmap afterwards.
// Window messages carry no time stamps and no qualifiers.
// DEPENDENCIES: intuition.h (with exec.h's ports and window_events.h, whose
// posting calls are defined here), fault.h, raw_keys.h, platform/video.h
// (decoding), platform/backend.h (showing, waiting, the pointer; the replay's
// filter of posted messages), the C++ standard library. The layering's one
// cycle runs through this file: it calls down into platform/backend.h, and
// the platform's back-ends call back up into it through window_events.h.
#include "amiga/intuition.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "amiga/fault.h"
#include "amiga/raw_keys.h"
#include "platform/backend.h"
#include "platform/video.h"

namespace {

Screen* openScreen = nullptr;
Window* openWindow = nullptr;
std::vector<UBYTE> picture;  // the last shown frame, RGB
HostVideoShown pictureShows; // what picture was decoded from
bool pictureValid = false;
WORD pointerX = 0, pointerY = 0; // the pointer, for windows without delta moves
std::vector<IntuiMessage*> sent; // messages handed to the window, until replied

// Test hooks and counters.
bool refuseScreen = false;
bool refuseWindow = false;
int refuseBufferIn = 0;
int delayChanges = 0;
long liveScreens = 0, liveWindows = 0, liveBuffers = 0;

IPTR TagValue(const TagItem* tags, Tag tag, IPTR fallback) {
    for (const TagItem* t = tags; t && t->ti_Tag != TAG_DONE; t++)
        if (t->ti_Tag == tag) return t->ti_Data;
    return fallback;
}

// Messages the engine has replied to are marked free and can go.
void SweepReplied() {
    auto replied = [](IntuiMessage* m) {
        if (m->ExecMessage.mn_Node.ln_Type != NT_FREEMSG) return false;
        delete m;
        return true;
    };
    sent.erase(std::remove_if(sent.begin(), sent.end(), replied), sent.end());
}

// The window port's wait: the back-end blocks until it has posted an event.
bool WaitForWindowEvent(MsgPort* port, void*) {
    while (HostDisplay_WaitEvents()) {
        if (port->mp_MsgList.lh_Head->ln_Succ) return true;
    }
    return false;
}

// A hold-and-modify screen on eight planes of width / 8 bytes a row, or a
// true-colour one on a picture of three bytes a pixel.
bool ScreenFitsBitMap(const BitMap* bitmap, LONG width, LONG height, ULONG mode, ULONG depth) {
    if (width <= 0 || height <= 0 || height != bitmap->Rows) return false;
    if (mode == TRUECOLOUR_KEY)
        return depth == TrueColourDepth && bitmap->Depth == TrueColourDepth && bitmap->Planes[0] &&
               width * 3 == bitmap->BytesPerRow;
    return depth == 8 && bitmap->Depth == 8 && (mode & HAM_KEY) && width == bitmap->BytesPerRow * 8;
}

bool IsTrueColour(const Screen* screen) {
    return screen->ViewPort.Modes == TRUECOLOUR_KEY;
}

bool ImageIsBlank(const UWORD* image, LONG height) {
    if (!image) return true;
    // Each row of the image is two words (plane 0 and plane 1 of 16 pixels),
    // after a two-word header.
    for (LONG i = 0; i < 2 * (height + 2); i++)
        if (image[i]) return false;
    return true;
}

void ShowPointer(Window* window, bool visible) {
    window->PointerHidden = visible ? FALSE : TRUE;
    HostDisplay_SetPointerVisible(visible);
}

} // namespace

Screen* OpenScreenTagList(const NewScreen*, const TagItem* tags) {
    // The set-up is over once the display opens: what failed there is past.
    HostFault_Clear();
    if (refuseScreen) {
        refuseScreen = false;
        return nullptr;
    }
    if (openScreen) return nullptr;
    auto* bitmap = reinterpret_cast<struct BitMap*>(TagValue(tags, SA_BitMap, 0));
    const LONG width = static_cast<LONG>(TagValue(tags, SA_Width, 0));
    const LONG height = static_cast<LONG>(TagValue(tags, SA_Height, 0));
    const ULONG mode = static_cast<ULONG>(TagValue(tags, SA_DisplayID, 0));
    const ULONG depth = static_cast<ULONG>(TagValue(tags, SA_Depth, 0));
    if (!bitmap || !ScreenFitsBitMap(bitmap, width, height, mode, depth)) return nullptr;

    auto* screen = new (std::nothrow) Screen{};
    if (!screen) return nullptr;
    if (!HostDisplay_Open(width, height)) {
        delete screen;
        return nullptr;
    }
    screen->ViewPort.Modes = mode;
    screen->Width = width;
    screen->Height = height;
    screen->BitMap = bitmap;
    picture.assign(static_cast<std::size_t>(width) * height * 3, 0);
    pictureValid = false;
    openScreen = screen;
    liveScreens++;
    return screen;
}

void CloseScreen(Screen* screen) {
    if (!screen) return;
    HostDisplay_Close();
    if (screen == openScreen) openScreen = nullptr;
    pictureValid = false;
    delete screen;
    liveScreens--;
}

ScreenBuffer* AllocScreenBuffer(Screen* screen, BitMap* bitmap, ULONG) {
    if (refuseBufferIn > 0 && --refuseBufferIn == 0) return nullptr;
    if (!screen || !bitmap) return nullptr;
    auto* buffer = new (std::nothrow) ScreenBuffer{};
    auto* info = new (std::nothrow) DBufInfo{};
    if (!buffer || !info) {
        delete buffer;
        delete info;
        return nullptr;
    }
    buffer->sb_BitMap = bitmap;
    buffer->sb_DBufInfo = info;
    liveBuffers++;
    return buffer;
}

ULONG ChangeScreenBuffer(Screen* screen, ScreenBuffer* buffer) {
    if (delayChanges > 0) {
        delayChanges--;
        return 0;
    }
    screen->BitMap = buffer->sb_BitMap;
    screen->Shown = buffer;
    if (IsTrueColour(screen)) {
        // The picture as it stands: nothing to decode.
        std::memcpy(picture.data(), screen->BitMap->Planes[0], picture.size());
    } else {
        // Only what changed since the picture was last decoded.
        if (!pictureValid) pictureShows = HostVideoShown{};
        HostVideo_DecodeHAM8Changes(screen->BitMap, screen->ViewPort.Colours, picture.data(),
                                    static_cast<ULONG>(screen->Width) * 3, pictureShows);
    }
    pictureValid = true;
    HostDisplay_Show({picture.data(), screen->Width, screen->Height, screen->BitMap,
                      screen->ViewPort.Colours, screen->ViewPort.Modes});

    // The bitmap shown before is no longer read: it may be drawn into.
    Message& safe = buffer->sb_DBufInfo->dbi_SafeMessage;
    if (safe.mn_ReplyPort) PutMsg(safe.mn_ReplyPort, &safe);
    return 1;
}

void FreeScreenBuffer(Screen* screen, ScreenBuffer* buffer) {
    if (!buffer) return;
    if (screen && screen->Shown == buffer) screen->Shown = nullptr;
    // A safe message still waiting at its port leaves the port's list first.
    Message& safe = buffer->sb_DBufInfo->dbi_SafeMessage;
    if (MsgPort* port = safe.mn_ReplyPort) {
        for (Node* n = port->mp_MsgList.lh_Head; n->ln_Succ; n = n->ln_Succ) {
            if (n == &safe.mn_Node) {
                Remove(n);
                break;
            }
        }
    }
    delete buffer->sb_DBufInfo;
    delete buffer;
    liveBuffers--;
}

Window* OpenWindowTagList(const NewWindow*, const TagItem* tags) {
    if (refuseWindow) {
        refuseWindow = false;
        return nullptr;
    }
    auto* screen = reinterpret_cast<Screen*>(TagValue(tags, WA_CustomScreen, 0));
    if (!screen || screen != openScreen || openWindow) return nullptr;
    auto* window = new (std::nothrow) Window{};
    if (!window) return nullptr;
    window->UserPort = CreateMsgPort();
    if (!window->UserPort) {
        delete window;
        return nullptr;
    }
    window->UserPort->WaitHook = WaitForWindowEvent;
    window->WScreen = screen;
    window->IDCMPFlags = static_cast<ULONG>(TagValue(tags, WA_IDCMP, 0));
    window->Active = TagValue(tags, WA_Activate, 0) ? TRUE : FALSE;
    pointerX = pointerY = 0;
    openWindow = window;
    liveWindows++;
    return window;
}

void CloseWindow(Window* window) {
    if (!window) return;
    if (window->PointerHidden) ShowPointer(window, true);
    // Messages still queued go with the window.
    while (GetMsg(window->UserPort)) {
    }
    for (IntuiMessage* m : sent)
        delete m;
    sent.clear();
    DeleteMsgPort(window->UserPort);
    if (window == openWindow) openWindow = nullptr;
    delete window;
    liveWindows--;
}

void SetPointer(Window* window, UWORD* pointer, LONG height, LONG, LONG, LONG) {
    if (window) ShowPointer(window, !ImageIsBlank(pointer, height));
}

void ClearPointer(Window* window) {
    if (window) ShowPointer(window, true);
}

bool HostIntuition_Post(ULONG idcmpClass, UWORD code, WORD dx, WORD dy) {
    Window* window = openWindow;
    // A replay being played lets only its own messages through.
    if (!window || !HostDisplay_Admit(idcmpClass, code, dx, dy)) return false;
    if (idcmpClass == IDCMP_ACTIVEWINDOW || idcmpClass == IDCMP_INACTIVEWINDOW)
        window->Active = idcmpClass == IDCMP_ACTIVEWINDOW ? TRUE : FALSE;
    if (!(window->IDCMPFlags & idcmpClass)) return false;
    SweepReplied();
    auto* message = new (std::nothrow) IntuiMessage{};
    if (!message) return false;
    message->ExecMessage.mn_Length = sizeof(IntuiMessage);
    message->Class = idcmpClass;
    message->Code = code;
    message->IDCMPWindow = window;
    if (idcmpClass == IDCMP_MOUSEMOVE && !(window->IDCMPFlags & IDCMP_DELTAMOVE)) {
        // Without delta moves the message carries the pointer's position.
        const LONG w = window->WScreen->Width, h = window->WScreen->Height;
        pointerX = static_cast<WORD>(std::clamp<LONG>(pointerX + dx, 0, w - 1));
        pointerY = static_cast<WORD>(std::clamp<LONG>(pointerY + dy, 0, h - 1));
        dx = pointerX;
        dy = pointerY;
    }
    message->MouseX = dx;
    message->MouseY = dy;
    sent.push_back(message);
    PutMsg(window->UserPort, &message->ExecMessage);
    return true;
}

bool HostIntuition_PostKey(UWORD code) {
    return HostIntuition_Post(IDCMP_RAWKEY, code, 0, 0);
}

bool HostIntuition_PostMouseMove(WORD dx, WORD dy) {
    return HostIntuition_Post(IDCMP_MOUSEMOVE, 0, dx, dy);
}

bool HostIntuition_PostButton(UWORD code) {
    return HostIntuition_Post(IDCMP_MOUSEBUTTONS, code, 0, 0);
}

bool HostIntuition_PostActive(bool active) {
    Window* window = openWindow;
    if (!window || (window->Active != 0) == active) return false;
    return HostIntuition_Post(active ? IDCMP_ACTIVEWINDOW : IDCMP_INACTIVEWINDOW, 0, 0, 0);
}

void HostIntuition_PostEnd() {
    HostIntuition_PostActive(true);
    HostIntuition_PostKey(RawKeyEsc);
}

bool HostIntuition_WindowActive() {
    return openWindow && openWindow->Active;
}

const UBYTE* HostIntuition_Picture(LONG* width, LONG* height) {
    if (!openScreen || !pictureValid) return nullptr;
    if (width) *width = openScreen->Width;
    if (height) *height = openScreen->Height;
    return picture.data();
}

void HostHook_RefuseScreen() {
    refuseScreen = true;
}
void HostHook_RefuseWindow() {
    refuseWindow = true;
}
void HostHook_RefuseScreenBuffer(int n) {
    refuseBufferIn = n;
}
void HostHook_DelayScreenChanges(int n) {
    delayChanges = n;
}
long HostHook_OpenScreens() {
    return liveScreens;
}
long HostHook_OpenWindows() {
    return liveWindows;
}
long HostHook_LiveScreenBuffers() {
    return liveBuffers;
}
void HostHook_ResetIntuition() {
    refuseScreen = refuseWindow = false;
    refuseBufferIn = delayChanges = 0;
}
