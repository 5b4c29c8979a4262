// Placeholders for the vehicles subsystem (cars, driving, chase camera,
// flying).
#include "vehicles/vehicles.h"

// Placeholder until the cars land: no car list, set-up succeeds.
LONG Cars_Setup() {
    return 1;
}
// Placeholder until the cars land: no car list to release.
void Cars_Cleanup() {}

// Placeholder until the cars land: nothing moves.
void UpdateCars() {}
// Placeholder until the cars land: no car objects to refresh.
void UpdateCarObjects() {}
// Placeholder until the chase camera lands: the camera stays where it is.
void PutCameraBehindCar() {}
// Placeholder until player car control lands: input is ignored.
void HandleInput_Driving() {}
// Placeholder until flying mode lands: input is ignored.
