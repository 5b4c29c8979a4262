// The global key commands: stop, shrink and grow the view, choose the state.
#include "engine/keys.h"

#include <algorithm>

#include "engine/main.h"
#include "render/background.h"
#include "render/zbuffer.h"

namespace {

constexpr UWORD NoKey = 0xFFFF;

void Stop(ChunkyDisplay*) { EngineState = 0; }

// Shrinking uncovers border: repaint the background over the whole buffer and
// convert the whole display on the next two frames, so both bitmaps get it.
void ShrinkView(ChunkyDisplay* display) {
    DisplaySize = std::min<LONG>(DisplaySize + 1, 10);
    if (mybg) mybg->Draw(mybg, mycb);
    SetDisplaySize(display, DisplaySize);
    DisplayVolatile = 2;
}

// The larger view covers the old border and is drawn anew every frame.
void GrowView(ChunkyDisplay* display) {
    DisplaySize = std::max<LONG>(DisplaySize - 1, 0);
    SetDisplaySize(display, DisplaySize);
}

void Drive(ChunkyDisplay*) { EngineState = 1; }
void DriveWithDepthView(ChunkyDisplay*) { EngineState = 2; }
void Fly(ChunkyDisplay*) { EngineState = 3; }

// The commands in polling order, each with its one or two raw key codes.
struct KeyCommand {
    UWORD First;
    UWORD Second; // NoKey when the command has one key
    void (*Action)(ChunkyDisplay*);
};

constexpr KeyCommand Commands[] = {
    {0x45, NoKey, Stop},               // Esc
    {0x0B, 0x4A, ShrinkView},          // minus, pad minus
    {0x0C, 0x5E, GrowView},            // equals/plus, pad plus
    {0x46, NoKey, Drive},              // Del
    {0x5F, NoKey, DriveWithDepthView}, // Help
    {0x59, NoKey, Fly},                // F10
};

} // namespace

// Every key is asked every call, both keys of a pair included, so every press
// latch is cleared; a held key repeats its command once per frame.
void HandleKeys(InputContext* input, ChunkyDisplay* display) {
    for (const KeyCommand& command : Commands) {
        UBYTE state = input->CheckKey(input, command.First);
        if (command.Second != NoKey) state |= input->CheckKey(input, command.Second);
        if (state) command.Action(display);
    }
}
