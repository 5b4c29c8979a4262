// Cars, driving, the chase camera and free flight.
#pragma once

#include "amiga/exec.h"

// Called by Objects_Setup right after it has enqueued the built-in car
// object: makes the car list with the player car. 1 on success, 0 on failure.
LONG Cars_Setup();
// Called by Objects_Cleanup: releases the car list.
void Cars_Cleanup();

void UpdateCars();
void UpdateCarObjects();
void PutCameraBehindCar();
void HandleInput_Driving();
void HandleInput_Flying();
