// The chase camera: turned toward the car at a limited rate, banked by how
// far its heading lags, and set back behind and above the car.
#include <cmath>

#include "render/maths.h"
#include "render/view.h"
#include "vehicles/car_private.h"

namespace {

constexpr double Distance = 1392640.0; // from the car: 85 cells
constexpr double Lift = 245760.0;      // above the car: 30 height steps
constexpr LONG TurnRate = 400;         // 50 degrees a second
constexpr LONG BankPerError = -2;
// An angle error brought into -1440..1440 by at most two turns either way.
LONG WrapError(LONG error) {
    if (error > HalfTurn) error -= UnitsPerTurn;
    if (error > HalfTurn) error -= UnitsPerTurn;
    if (error < -HalfTurn) error += UnitsPerTurn;
    if (error < -HalfTurn) error += UnitsPerTurn;
    return error;
}

} // namespace

void PointCameraAtCar(const CarSpec* car) {
    // 1-3. The bearing of the car from the camera, the short way across the
    // world's wrap.
    const double dx = ShortestWay(double(SubWrap(car->X, ViewSpec.X)));
    const double dy = ShortestWay(double(SubWrap(car->Y, ViewSpec.Y)));
    const double bearing = std::atan2(dy, dx) * HalfTurn / Pi;
    // 4-6. The heading error, and the bank it gives before it is limited.
    const LONG error = WrapError(TruncToLong(bearing - ViewSpec.Yaw));
    ViewSpec.Roll = MulWrap(error, BankPerError);
    // 7-9. Turn by at most the turn rate, then keep both angles within a turn.
    ViewSpec.Yaw = AddWrap(ViewSpec.Yaw, LimitTurn(error, TurnRate));
    ViewSpec.Roll = NormaliseAngle(ViewSpec.Roll);
    ViewSpec.Yaw = NormaliseAngle(ViewSpec.Yaw);
}

void PutCameraBehindCar() {
    const CarSpec* car = FirstCar();
    if (!car) return;
    const double y = ViewSpec.Yaw / CameraUnitsPerRadian;
    const double p = ViewSpec.Pitch / CameraUnitsPerRadian;
    const double up = std::sin(p) * Distance;
    const double back = std::cos(p) * Distance;
    ViewSpec.X = TruncToLong(car->X - back * std::cos(y));
    ViewSpec.Y = TruncToLong(car->Y - back * std::sin(y));
    ViewSpec.Z = TruncToLong(car->Z + up + Lift);
}
