// Cars, driving, the chase camera and free flight.
#pragma once

void UpdateCars();
void UpdateCarObjects();
void PutCameraBehindCar();
void HandleInput_Driving();
void HandleInput_Flying();
