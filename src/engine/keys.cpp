// The global key commands: stop, shrink and grow the view, choose the state.
#include "engine/keys.h"

#include <algorithm>

#include "amiga/raw_keys.h"
#include "engine/main.h"
#include "render/background.h"
#include "render/zbuffer.h"

namespace {

constexpr UWORD NoKey = 0xFFFF;

void Stop(ChunkyDisplay*) {
    EngineState = EngineStopped;
}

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

void Drive(ChunkyDisplay*) {
    EngineState = EngineDriving;
}
void DriveWithDepthView(ChunkyDisplay*) {
    EngineState = EngineDrivingDepthView;
}
void Fly(ChunkyDisplay*) {
    EngineState = EngineFlying;
}

// The commands in polling order, each with its one or two raw key codes.
struct KeyCommand {
    UWORD First;
    UWORD Second; // NoKey when the command has one key
    void (*Action)(ChunkyDisplay*);
};

constexpr KeyCommand Commands[] = {
    {RawKeyEsc, NoKey, Stop},
    {RawKeyMinus, RawKeyPadMinus, ShrinkView},
    {RawKeyEquals, RawKeyPadPlus, GrowView},
    {RawKeyDel, NoKey, Drive},
    {RawKeyHelp, NoKey, DriveWithDepthView},
    {RawKeyF10, NoKey, Fly},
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
