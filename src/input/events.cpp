// Window events: once per shown frame the display window's messages become
// key states, mouse motion and button bits of the input object; while the
// window is inactive the engine waits here.
#include "input/events.h"

#include "amiga/intuition.h"
#include "input/input.h"

namespace {

// A button code and the bit of MouseButtons it sets (press) or clears (release).
struct ButtonCode {
    UWORD code;
    ULONG bit;
    bool down;
};
constexpr ButtonCode ButtonCodes[] = {
    {SELECTDOWN, 1u << 0, true}, {SELECTUP, 1u << 0, false},  {MENUDOWN, 1u << 1, true},
    {MENUUP, 1u << 1, false},    {MIDDLEDOWN, 1u << 2, true}, {MIDDLEUP, 1u << 2, false},
};

// Waits until the window is activated again; every message that arrives
// meanwhile is replied to and dropped. Ends early only when the port can never
// receive another message.
void PauseUntilActive(MsgPort* port) {
    for (;;) {
        if (!WaitPort(port)) return;
        auto* message = reinterpret_cast<IntuiMessage*>(GetMsg(port));
        const ULONG messageClass = message->Class;
        ReplyMsg(&message->ExecMessage);
        if (messageClass == IDCMP_ACTIVEWINDOW) return;
    }
}

} // namespace

void Screen_HandleIDCMP(ChunkyDisplay* display, ULONG) {
    MsgPort* port = display->Window->UserPort;
    while (auto* message = reinterpret_cast<IntuiMessage*>(GetMsg(port))) {
        // 1. Copy what is needed and reply at once.
        const ULONG messageClass = message->Class;
        const UWORD code = message->Code;
        const WORD dx = message->MouseX, dy = message->MouseY;
        ReplyMsg(&message->ExecMessage);

        // 2. By class.
        switch (messageClass) {
        case IDCMP_MOUSEBUTTONS:
            UpdateMouseButtons(code);
            break;
        case IDCMP_MOUSEMOVE:
            UpdateMouse(dx, dy);
            break;
        case IDCMP_RAWKEY:
            myic->StoreKey(myic, code);
            break;
        case IDCMP_INACTIVEWINDOW:
            PauseUntilActive(port);
            break;
        default:
            break;
        }
    }
}

void UpdateMouse(LONG dx, LONG dy) {
    // Signed 32-bit sums, wrapping as the engine's registers do.
    myic->MouseX = static_cast<LONG>(static_cast<ULONG>(myic->MouseX) + static_cast<ULONG>(dx));
    myic->MouseY = static_cast<LONG>(static_cast<ULONG>(myic->MouseY) + static_cast<ULONG>(dy));
}

void UpdateMouseButtons(UWORD code) {
    for (const ButtonCode& b : ButtonCodes) {
        if (b.code != code) continue;
        if (b.down)
            myic->MouseButtons |= b.bit;
        else
            myic->MouseButtons &= ~b.bit;
        return;
    }
}
