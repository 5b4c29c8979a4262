// What the car, its control and the chase camera share inside vehicles/.
#pragma once

#include "vehicles/vehicles.h"

// Angle units per radian: one for the car's own heading (its motion and
// ground samples), one for the camera's angles (the chase camera, and the
// billboard seen from it). They differ in the sixth decimal and are kept
// apart as the engine has them.
constexpr double CarUnitsPerRadian = 458.36623610465915;
constexpr double CameraUnitsPerRadian = 458.36624;

// A turn limited to (DeltaTime × rate) >> 10 angle units either way: the
// turn-rate limit of the car (rate 600) and of the chase camera (400).
LONG LimitTurn(LONG turn, LONG rate);
