// intuition — our stand-in for the intuition.library calls of the display
// module: a custom screen on a given bitmap, screen buffers for double
// buffering, one borderless window whose port receives the input events, and
// the mouse pointer.
//
// LIMITATIONS: one screen and one window at a time; the screen is always the
// whole display (eight-plane hold-and-modify, or 24-bit true colour). Showing a bitmap decodes
// it as the display chips would (video.h) and hands the picture to the
// back-end chosen at start-up (backend.h), which also supplies the window's
// events. No menus, gadgets or refresh: the window is only an event port.
// DEPENDENCIES: exec.h (ports, messages), tags.h, graphics.h (display modes),
// window_events.h (message classes, posting), platform/backend.h.
#pragma once

#include <cstdint>

#include "amiga/exec.h"
#include "amiga/graphics.h"
#include "amiga/tags.h"
#include "amiga/window_events.h"

// Screen tags.
constexpr Tag SA_Width = TAG_USER + 0x103;
constexpr Tag SA_Height = TAG_USER + 0x104;
constexpr Tag SA_Depth = TAG_USER + 0x105;
constexpr Tag SA_BitMap = TAG_USER + 0x10E;
constexpr Tag SA_DisplayID = TAG_USER + 0x112;
constexpr Tag SA_Quiet = TAG_USER + 0x118;
constexpr Tag SA_AutoScroll = TAG_USER + 0x121;

// Window tags.
constexpr Tag WA_IDCMP = TAG_USER + 0x207;
constexpr Tag WA_CustomScreen = TAG_USER + 0x20D;
constexpr Tag WA_NoCareRefresh = TAG_USER + 0x224;
constexpr Tag WA_Borderless = TAG_USER + 0x225;
constexpr Tag WA_Activate = TAG_USER + 0x226;
constexpr Tag WA_RMBTrap = TAG_USER + 0x227;
constexpr Tag WA_ReportMouse = TAG_USER + 0x22A;

struct ScreenBuffer;

struct Screen {
    struct ViewPort ViewPort;
    LONG Width;
    LONG Height;
    struct BitMap* BitMap; // the bitmap on display
    ScreenBuffer* Shown;   // host only: the buffer last put on display, or null
};

struct ScreenBuffer {
    BitMap* sb_BitMap;
    DBufInfo* sb_DBufInfo;
};

struct Window {
    Screen* WScreen;
    MsgPort* UserPort; // receives the IntuiMessages of the classes in IDCMPFlags
    ULONG IDCMPFlags;
    BOOL Active;
    BOOL PointerHidden;
};

struct IntuiMessage {
    Message ExecMessage;
    ULONG Class;
    UWORD Code;
    UWORD Qualifier;
    APTR IAddress;
    WORD MouseX; // with IDCMP_DELTAMOVE: the motion since the previous mouse message
    WORD MouseY;
    ULONG Seconds;
    ULONG Micros;
    Window* IDCMPWindow;
};

struct NewScreen;
struct NewWindow;

// Opens the screen, showing the bitmap given by SA_BitMap (required: eight
// planes with SA_DisplayID HAM_KEY, or a 24-bit picture with TRUECOLOUR_KEY),
// with all colour registers black. Null when
// the tags ask for anything else, when no memory, or by a test hook. Called by
// the screen set-up; the caller owns the screen until CloseScreen.
Screen* OpenScreenTagList(const NewScreen* newScreen, const TagItem* tags);
// Closes the screen (its window and buffers closed first). Called by the
// display's clean-up; null is ignored.
void CloseScreen(Screen* screen);

// A screen buffer for bitmap (flags 0: the given bitmap is used as it is);
// its DBufInfo carries no reply ports until the caller sets one. Null when no
// memory or by a test hook. Called by the screen set-up; owned by the caller
// until FreeScreenBuffer.
ScreenBuffer* AllocScreenBuffer(Screen* screen, BitMap* bitmap, ULONG flags);
// Puts the buffer's bitmap on display: decodes it, shows the picture
// (HostDisplay_Show: presents it, lets the back-end deliver the window's
// events), then sends the buffer's safe
// message to its reply port (the bitmap shown before may now be drawn into).
// Returns 0, changing nothing, while the display is not ready (test hook).
// Called by the display's Show once per frame.
ULONG ChangeScreenBuffer(Screen* screen, ScreenBuffer* buffer);
// Frees a buffer from AllocScreenBuffer (not its bitmap, which stays the
// caller's). Called by the display's clean-up; null is ignored.
void FreeScreenBuffer(Screen* screen, ScreenBuffer* buffer);

// Opens the window on WA_CustomScreen (required) with the message classes of
// WA_IDCMP; WA_Activate makes it the active window. Null without a screen,
// when no memory, or by a test hook. Called by the screen set-up; the caller
// owns it until CloseWindow, which also frees the messages still queued at
// its port.
Window* OpenWindowTagList(const NewWindow* newWindow, const TagItem* tags);
void CloseWindow(Window* window);

// Sets the window's pointer image (height rows of width pixels); an image of
// all zero words is invisible, and the back-end hides the pointer then.
// Called by the display's HidePointer; the image stays the caller's.
void SetPointer(Window* window, UWORD* pointer, LONG height, LONG width, LONG xOffset,
                LONG yOffset);
// Restores the standard pointer. Called by the display's ShowPointer.
void ClearPointer(Window* window);

// The varargs forms: tag, value pairs ending with TAG_DONE.
template <typename... Args> Screen* OpenScreenTags(const NewScreen* newScreen, Args... args) {
    TagList<Args...> list(args...);
    return OpenScreenTagList(newScreen, list.Items);
}
template <typename... Args> Window* OpenWindowTags(const NewWindow* newWindow, Args... args) {
    TagList<Args...> list(args...);
    return OpenWindowTagList(newWindow, list.Items);
}

// --- host only ---------------------------------------------------------------
// Whether the open window is the active one (false without a window).
bool HostIntuition_WindowActive();
// The picture last shown (PlanarWidth × PlanarHeight RGB triples, no gap
// between rows), or null before the first frame. Owned by the host.
const UBYTE* HostIntuition_Picture(LONG* width, LONG* height);

// Test hooks: make the next screen, window or screen buffer (the n-th from now
// for buffers) refuse to open, or the next n ChangeScreenBuffer calls report
// that the display is not ready. Counters of what is open.
void HostHook_RefuseScreen();
void HostHook_RefuseWindow();
void HostHook_RefuseScreenBuffer(int n);
void HostHook_DelayScreenChanges(int n);
long HostHook_OpenScreens();
long HostHook_OpenWindows();
long HostHook_LiveScreenBuffers();
// Forgets the hooks above (the counters keep counting).
void HostHook_ResetIntuition();
