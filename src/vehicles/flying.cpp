// Free flight: a bank-to-turn camera flown with the cursor keys, Q and A,
// comma and full stop, and the mouse.
#include "amiga/raw_keys.h"
#include "input/input.h"
#include "render/frame_time.h"
#include "render/maths.h"
#include "render/view.h"
#include "vehicles/vehicles.h"

namespace {

// Raw key codes polled in flight.
constexpr UWORD KeyBankLeft = RawKeyCursorLeft;
constexpr UWORD KeyBankRight = RawKeyCursorRight;
constexpr UWORD KeyForward = RawKeyCursorUp;
constexpr UWORD KeyClimb = RawKeyQ;
constexpr UWORD KeyDescend = RawKeyA;
constexpr UWORD KeySlideLeft = RawKeyComma;
constexpr UWORD KeySlideRight = RawKeyPeriod;

constexpr LONG MaxBank = 360; // 45 degrees either way

bool Pressed(UWORD key) {
    return myic->CheckKey(myic, key) != 0;
}

} // namespace

void HandleInput_Flying() {
    // Bank: the stored roll as a signed angle, steered by keys and mouse.
    LONG bank = ViewSpec.Roll;
    if (bank > HalfTurn) bank -= UnitsPerTurn;
    if (Pressed(KeyBankLeft)) bank -= DeltaTime >> 1;
    if (Pressed(KeyBankRight)) bank += DeltaTime >> 1;
    bank = AddWrap(bank, myic->MouseX);
    myic->MouseX = 0;
    bank = bank < -MaxBank ? -MaxBank : bank > MaxBank ? MaxBank : bank;

    ViewSpec.Pitch = SubWrap(ViewSpec.Pitch, myic->MouseY);
    myic->MouseY = 0;

    // The heading turns at a rate proportional to the bank; a positive bank
    // turns right (toward -Y of the camera).
    ViewSpec.Yaw -= bank * DeltaTime / 1000;
    ViewSpec.Roll = bank;

    ViewSpec.Yaw = NormaliseAngle(ViewSpec.Yaw);
    ViewSpec.Pitch = NormaliseAngle(ViewSpec.Pitch);
    ViewSpec.Roll = NormaliseAngle(ViewSpec.Roll);

    // Forward along heading and pitch: the key is polled even when the button
    // is held, so both together still move once. Every displacement is a
    // multiple of 32 units.
    const LONG step = DeltaTime * 50;
    const bool button = (myic->MouseButtons & 1) != 0;
    const bool forward = Pressed(KeyForward);
    if (forward || button) {
        ViewSpec.X = AddWrap(ViewSpec.X, RCos(step, ViewSpec.Yaw) * 32);
        ViewSpec.Y = AddWrap(ViewSpec.Y, RSin(step, ViewSpec.Yaw) * 32);
        ViewSpec.Z = AddWrap(ViewSpec.Z, -RSin(step, ViewSpec.Pitch) * 32);
    }
    if (Pressed(KeyClimb)) ViewSpec.Z = AddWrap(ViewSpec.Z, step * 32);
    if (Pressed(KeyDescend)) ViewSpec.Z = AddWrap(ViewSpec.Z, -step * 32);
    if (Pressed(KeySlideLeft)) { // a step at heading + 90 degrees
        ViewSpec.X = AddWrap(ViewSpec.X, -RSin(step, ViewSpec.Yaw) * 32);
        ViewSpec.Y = AddWrap(ViewSpec.Y, RCos(step, ViewSpec.Yaw) * 32);
    }
    if (Pressed(KeySlideRight)) {
        ViewSpec.X = AddWrap(ViewSpec.X, RSin(step, ViewSpec.Yaw) * 32);
        ViewSpec.Y = AddWrap(ViewSpec.Y, -RCos(step, ViewSpec.Yaw) * 32);
    }

    // The world repeats every 2^24 units.
    ViewSpec.X &= 0xFFFFFF;
    ViewSpec.Y &= 0xFFFFFF;
}
