// Player car control: a kinematic car with no speed state, steered toward a
// target heading at a limited rate and driven at a fixed speed while the
// forward control is held.
#include <cmath>

#include "amiga/raw_keys.h"
#include "input/input.h"
#include "render/frame_time.h"
#include "render/maths.h"
#include "render/view.h"
#include "vehicles/car_private.h"

namespace {

// Raw key codes polled while driving.
constexpr UWORD KeyLeft = RawKeyCursorLeft;   // target heading increases
constexpr UWORD KeyRight = RawKeyCursorRight; // target heading decreases
constexpr UWORD KeyForward = RawKeyCursorUp;

// Rates per DeltaTime unit (1/1024 s): the keys move the target by 3/8 unit
// (48 degrees a second), the car turns by at most 600/1024 unit (75 degrees
// a second) and drives 1536 world units (96 cells a second).
constexpr LONG KeySteer = 3, KeySteerShift = 3;
constexpr LONG TurnRate = 600;
constexpr LONG DriveStep = 0x600;

bool Pressed(UWORD key) {
    return myic->CheckKey(myic, key) != 0;
}

} // namespace

LONG ShortestTurn(LONG turn) {
    if (turn > HalfTurn) turn -= UnitsPerTurn;
    if (turn < -HalfTurn) turn += UnitsPerTurn;
    return turn;
}

LONG LimitTurn(LONG turn, LONG rate) {
    const LONG limit = (DeltaTime * rate) >> 10;
    return turn < 0 ? (turn > -limit ? turn : -limit) : (turn < limit ? turn : limit);
}

void HandleInput_Driving() {
    // Moving the mouse toward the user (positive MouseY) looks up.
    ViewSpec.Pitch = NormaliseAngle(SubWrap(ViewSpec.Pitch, myic->MouseY));
    myic->MouseY = 0;
    // The chase camera of the previous frame may have left the world.
    ViewSpec.X &= 0xFFFFFF;
    ViewSpec.Y &= 0xFFFFFF;
}

void HandlePlayerCarInput() {
    CarSpec* car = FirstCar();
    if (!car) return;
    // 2-5. The target heading, from the keys and the mouse.
    const LONG keySteer = (DeltaTime * KeySteer) >> KeySteerShift;
    if (Pressed(KeyLeft)) car->TargetHeading = AddWrap(car->TargetHeading, keySteer);
    if (Pressed(KeyRight)) car->TargetHeading = SubWrap(car->TargetHeading, keySteer);
    car->TargetHeading = SubWrap(car->TargetHeading, myic->MouseX);
    myic->MouseX = 0;
    car->TargetHeading = NormaliseAngle(car->TargetHeading);
    // 6-9. The heading turns toward it the shorter way at a limited rate.
    const LONG turn = LimitTurn(ShortestTurn(SubWrap(car->TargetHeading, car->Heading)), TurnRate);
    car->Heading = NormaliseAngle(AddWrap(car->Heading, turn));
    // 10. Forward: the key is polled even while the button is held, so both
    // together still move once.
    const bool button = (myic->MouseButtons & 1) != 0;
    const bool forward = Pressed(KeyForward);
    if (button || forward) {
        const double a = car->Heading / CarUnitsPerRadian;
        const double step = DeltaTime * DriveStep;
        car->X = TruncToLong(step * std::cos(a) + car->X) & 0xFFFFFF;
        car->Y = TruncToLong(step * std::sin(a) + car->Y) & 0xFFFFFF;
    }
    // 11. The chase camera turns towards the car.
    PointCameraAtCar(car);
}
