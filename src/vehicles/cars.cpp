// The player car: its record and list, its place on the ground, and its
// billboard with the sprite frame for the angle it is seen from.
#include <cmath>
#include <cstdlib>

#include "objects/objects.h"
#include "render/maths.h"
#include "render/view.h"
#include "track/terrain_map.h"
#include "track/track.h"
#include "vehicles/car_private.h"
#include "vehicles/vehicles.h"

List CarList = {};

namespace {

constexpr BYTE CarPriority = 127;
constexpr double QuarterTurn = 1.5707963267948946; // radians
constexpr int HeightShift = 13;                    // world units per height step

// The sprite frame for the direction a of the line of sight relative to the
// car's heading: frame 9 from straight behind (a = -39..39), 40 units (5
// degrees) a frame, the end frames 0 and 18 held from 360 units on either side.
constexpr LONG MiddleFrame = 9, LastFrame = 18;

LONG CarFrame(LONG a) {
    a = ShortestTurn(a);
    const LONG frame = AddWrap(DivWrap(MulWrap(a, MiddleFrame), 360), MiddleFrame);
    return frame < 0 ? 0 : frame > LastFrame ? LastFrame : frame;
}

// Where a track has no start point, the car stands where the built-in car
// object was placed, facing +X.
void PlaceCar(CarSpec* car, const UBYTE* start) {
    if (start) {
        car->X = StartCoordinate(ReadBE32Signed(start + SpPt_CarX));
        car->Y = StartCoordinate(ReadBE32Signed(start + SpPt_CarY));
        car->Heading = StartYaw(ReadBE32Signed(start + SpPt_CarAngle));
    } else {
        car->X = car->Object->X;
        car->Y = car->Object->Y;
        car->Heading = 0;
    }
    car->TargetHeading = car->Heading;
}

} // namespace

CarSpec* FirstCar() {
    if (!CarList.lh_Head || !CarList.lh_Head->ln_Succ) return nullptr;
    return reinterpret_cast<CarSpec*>(CarList.lh_Head);
}

LONG Cars_Setup() {
    // 1-3. The list and its one car.
    NewList(&CarList);
    // The car's object is the last one listed: the built-in car object,
    // enqueued just before this call.
    if (!ObjectList.lh_Head || !ObjectList.lh_TailPred->ln_Pred) return 0;
    auto* car = static_cast<CarSpec*>(std::malloc(sizeof(CarSpec)));
    if (!car) return 0;
    car->Node = Node{};
    car->Node.ln_Pri = CarPriority;
    Enqueue(&CarList, &car->Node);
    // 4. The billboard.
    car->Object = reinterpret_cast<ObjectSpec*>(ObjectList.lh_TailPred);
    // 5. The start point; the height follows with the first UpdateCars.
    PlaceCar(car, TrackSpec.StartPoint);
    car->Z = 0;
    // 6. The dimensions of the billboard.
    car->Length = car->Object->Length;
    car->Width = car->Object->Width;
    car->Height = car->Object->Height;
    return 1;
}

void Cars_Cleanup() {
    if (!CarList.lh_Head) return;
    while (Node* n = RemHead(&CarList))
        std::free(n);
}

void (*UpdateOtherCars)() = nullptr;

void UpdateCars() {
    CarSpec* car = FirstCar();
    if (!car) return;
    HandlePlayerCarInput();
    PutCarOnGround(car);
    if (UpdateOtherCars) UpdateOtherCars();
    ViewSpec.X &= 0xFFFFFF;
    ViewSpec.Y &= 0xFFFFFF;
}

void PutCarOnGround(CarSpec* car) {
    // The centre sits a quarter of the billboard's height above the ground.
    const LONG ground = GetCarAlt(car);
    car->Z = AddWrap(ShlWrap(ground, HeightShift), car->Object->Height >> 2);
    car->Object->Z = car->Z;
}

LONG GetCarAlt(const CarSpec* car) {
    const double a = car->Heading / CarUnitsPerRadian;
    // Half a length behind the centre...
    const double half = car->Length / 2.0;
    const LONG bx = TruncToLong(half * std::cos(a));
    const LONG by = TruncToLong(half * std::sin(a));
    // ...and a third of the width to either side.
    const double b = a + QuarterTurn;
    const double third = car->Width / 3.0;
    const LONG sx = TruncToLong(third * std::cos(b));
    const LONG sy = TruncToLong(third * std::sin(b));
    const LONG rearX = SubWrap(car->X, bx), rearY = SubWrap(car->Y, by);
    const ULONG h1 = GetAlt(AddWrap(rearX, sx), AddWrap(rearY, sy));
    const ULONG h2 = GetAlt(SubWrap(rearX, sx), SubWrap(rearY, sy));
    return static_cast<LONG>(h1 > h2 ? h1 : h2);
}

void UpdateCarObjects() {
    if (!FirstCar()) return;
    // The player car, then any other (the time trial's ghost car).
    for (Node* n = CarList.lh_Head; n->ln_Succ; n = n->ln_Succ)
        PlaceCarObject(reinterpret_cast<const CarSpec*>(n));
}

void PlaceCarObject(const CarSpec* car) {
    ObjectSpec* obj = car->Object;
    // The car seen from the camera, in the camera's heading frame.
    const double dx = SubWrap(car->X, ViewSpec.X);
    const double dy = SubWrap(car->Y, ViewSpec.Y);
    const double c = ViewSpec.Yaw / CameraUnitsPerRadian;
    const double fx = dx * std::cos(-c) - dy * std::sin(-c);
    const double fy = dy * std::cos(-c) + dx * std::sin(-c);
    const double bearing = std::atan2(fy, fx);
    // The billboard stands a sixth of the car's length toward the camera.
    const LONG off = car->Length / 6;
    obj->X = TruncToLong(car->X - off * std::cos(c));
    obj->Y = TruncToLong(car->Y - off * std::sin(c));
    // The line of sight relative to the car's heading picks the frame.
    const LONG a =
        TruncToLong(SubWrap(ViewSpec.Yaw, car->Heading) + bearing * CameraUnitsPerRadian);
    obj->Frame = CarFrame(a);
}
