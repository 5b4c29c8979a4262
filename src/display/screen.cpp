// The screen, window and double buffering: an eight-plane hold-and-modify
// screen on the first bitmap, a borderless window for the input events, and
// two screen buffers that Show alternates between.
#include "display/screen.h"

#include "amiga/dos.h"
#include "amiga/intuition.h"
#include "display/c2p.h"
#include "system/system.h"

Caos* MyCaos = nullptr;

// movea.l 4(a1),a1 ; move.l a0,22(a1) ; rts ; two bytes of padding.
const UBYTE PutPortInScreenBuffer68K[12] = {0x22, 0x69, 0x00, 0x04, 0x23, 0x48,
                                            0x00, 0x16, 0x4E, 0x75, 0x00, 0x00};

namespace {

constexpr ULONG CaosSize = 88;
constexpr ULONG PublicCleared = MEMF_PUBLIC | MEMF_CLEAR;

// Mouse buttons, mouse moves as deltas, raw keys, window (de)activation.
constexpr ULONG WindowIDCMP = IDCMP_MOUSEBUTTONS | IDCMP_MOUSEMOVE | IDCMP_RAWKEY |
                              IDCMP_ACTIVEWINDOW | IDCMP_INACTIVEWINDOW | IDCMP_DELTAMOVE;
static_assert(WindowIDCMP == 0x1C0418);

// The screen set-up's failure texts.
constexpr const char* NoCaos = "Can't get Caos!";
constexpr const char* NoScreen = "Unable to open screen!";
constexpr const char* NoWindow = "Unable to open window!";
constexpr const char* NoDBufPort = "Can't create the DBuf message port!";
constexpr const char* NoFirstBuffer = "Can't create the first ScreenBuffer!";
constexpr const char* NoSecondBuffer = "Can't create the second ScreenBuffer!";

} // namespace

const char* Screen_Setup(ChunkyDisplay* display) {
    // 1. The call record for the 680x0 routine.
    MyCaos = static_cast<Caos*>(Alloc(CaosSize, PublicCleared));
    if (!MyCaos) return NoCaos;

    // 2. The screen, on the first bitmap: hold-and-modify, or true colour
    // for a 24-bit bitmap.
    const bool trueColour = display->BitMaps[0].Depth == TrueColourDepth;
    display->Screen = OpenScreenTags(
        nullptr, SA_Width, display->PlanarWidth, SA_Height, display->PlanarHeight, SA_DisplayID,
        trueColour ? TRUECOLOUR_KEY : HAM_KEY, SA_Depth, trueColour ? TrueColourDepth : 8,
        SA_BitMap, &display->BitMaps[0], SA_Quiet, TRUE, SA_AutoScroll, TRUE, TAG_DONE);
    if (!display->Screen) return NoScreen;

    // 3. Colour register 0, where every row starts, is black.
    SetRGB32(&display->Screen->ViewPort, 0, 0, 0, 0);

    // 4. The two screen buffers.
    if (const char* failure = CreateScreenBuffers(display)) return failure;

    // 5. The window that takes the keyboard and the mouse.
    display->Window = OpenWindowTags(nullptr, WA_CustomScreen, display->Screen, WA_NoCareRefresh,
                                     TRUE, WA_Borderless, TRUE, WA_ReportMouse, TRUE, WA_RMBTrap,
                                     TRUE, WA_Activate, TRUE, WA_IDCMP, WindowIDCMP, TAG_DONE);
    if (!display->Window) return NoWindow;

    // 6-7. The window's signal, and events left for the owner's handler.
    display->SignalMask = 1u << display->Window->UserPort->mp_SigBit;
    display->HandleEvents = Screen_KeepEvents;
    return nullptr;
}

const char* CreateScreenBuffers(ChunkyDisplay* display) {
    display->DBufPort = CreateMsgPort();
    if (!display->DBufPort) return NoDBufPort;

    display->ScreenBuffers[0] = AllocScreenBuffer(display->Screen, &display->BitMaps[0], 0);
    if (!display->ScreenBuffers[0]) return NoFirstBuffer;
    PutPortInScreenBuffer(display->DBufPort, display->ScreenBuffers[0]);

    display->ScreenBuffers[1] = AllocScreenBuffer(display->Screen, &display->BitMaps[1], 0);
    if (!display->ScreenBuffers[1]) return NoSecondBuffer;
    PutPortInScreenBuffer(display->DBufPort, display->ScreenBuffers[1]);

    display->PendingSwaps = 0;
    display->FrontBuffer = 0;
    display->BackBuffer = 1;
    return nullptr;
}

void PutPortInScreenBuffer(MsgPort* port, ScreenBuffer* buffer) {
    MyCaos->caos_Function = PutPortInScreenBuffer68K;
    MyCaos->caos_M68kCacheMode = IF_CACHEFLUSHALL;
    MyCaos->caos_PPCCacheMode = IF_CACHEFLUSHALL;
    MyCaos->caos_a0 = port;
    MyCaos->caos_a1 = buffer;
    PPCCallM68k(MyCaos);
}

void SwapScreenBuffers(ChunkyDisplay* display) {
    // 1. The bitmap not on display, and its buffer.
    const int back = display->BackBuffer ? 1 : 0;
    display->TargetPlanes = display->BitMaps[back].Planes[0];
    ScreenBuffer* buffer = display->ScreenBuffers[back];
    // 2-3. Convert the chunky pixels into it, then show it.
    GoC2P(display);
    SwapScreenBuffers68k(display, buffer);
}

void Screen_KeepEvents(ChunkyDisplay*, ULONG) {}

void SwapScreenBuffers68k(ChunkyDisplay* display, ScreenBuffer* buffer) {
    // 1. A change the display cannot take yet is retried every tick.
    while (!ChangeScreenBuffer(display->Screen, buffer))
        Delay(1);
    // 2. Until the bitmap shown before may be drawn into; the message is kept.
    WaitPort(display->DBufPort);
    GetMsg(display->DBufPort);
    // 3. The buffers change places.
    display->BackBuffer = 1 - display->BackBuffer;
    display->FrontBuffer = 1 - display->BackBuffer;
    // 4. The window's events go to their handler.
    display->HandleEvents(display, display->SignalMask);
}

void FreeScreenBuffers(ChunkyDisplay* display) {
    if (display->PendingSwaps != 0) {
        WaitPort(display->DBufPort);
        GetMsg(display->DBufPort);
        display->PendingSwaps--;
    }
    WaitBlit();
    for (ScreenBuffer*& buffer : display->ScreenBuffers) {
        if (buffer) {
            FreeScreenBuffer(display->Screen, buffer);
            buffer = nullptr;
        }
    }
    if (display->DBufPort) {
        DeleteMsgPort(display->DBufPort);
        display->DBufPort = nullptr;
    }
}

void Screen_Cleanup(ChunkyDisplay* display) {
    if (display->Window) {
        CloseWindow(display->Window);
        display->Window = nullptr;
    }
    if (display->Screen) {
        FreeScreenBuffers(display);
        CloseScreen(display->Screen);
        display->Screen = nullptr;
    }
    if (MyCaos) {
        Free(MyCaos);
        MyCaos = nullptr;
    }
}
