// Cars, driving, the chase camera and free flight.
#pragma once

#include "amiga/exec.h"

struct ObjectSpec;

// The player car. Allocated by Cars_Setup with malloc; positions in world
// units, headings in angle units.
struct CarSpec {
    struct Node Node;   // priority 127
    LONG Length;        // copied from the car object: 1064960 for the built-in one
    LONG Width;         // 983040
    LONG Height;        // 458752
    LONG X, Y;          // centre, 0..0xFFFFFF after every move
    LONG Z;             // set by every UpdateCars
    LONG Heading;       // direction of travel: 0 along +X, growing toward +Y
    LONG TargetHeading; // the heading the player steers toward
    ObjectSpec* Object; // the car's billboard, the built-in car object; not owned
};

// The cars; the first node is the player car. Written by Cars_Setup and
// Cars_Cleanup only. Zero before the first Cars_Setup.
extern List CarList;

// The player car, the first node of CarList; null while the list is unset
// or empty. Also read by the time trial and the autopilot (game/).
CarSpec* FirstCar();
// An angle difference brought into -1440..1440 by one turn at most either
// way: the shorter way round; exactly half a turn stays +1440 or -1440.
LONG ShortestTurn(LONG turn);

// Called by the track load's steps (EngineLoadSteps) right after
// Objects_Setup has enqueued the built-in car object, the last node of
// ObjectList: makes the car list with the player
// car at the track's start point. 1 on success, 0 when the record cannot be
// allocated or there is no object to show the car.
LONG Cars_Setup();
// Called by the track load's steps after Objects_Cleanup: releases every car.
// A list never made is empty.
void Cars_Cleanup();

// Once a frame in the driving states, after the input step: steers and moves
// the car, aims the chase camera at it and puts it on the ground.
void UpdateCars();
// Puts a car on the ground: its centre and its billboard's a quarter of the
// billboard's height above GetCarAlt. Called by UpdateCars for the player car
// and by the time trial's ghost car.
void PutCarOnGround(CarSpec* car);
// When set, called by UpdateCars after the player car has moved: moves the
// cars after the first (the time trial's ghost car, game/ghost.cpp, which sets
// it while it drives). Null in the designed engine.
extern void (*UpdateOtherCars)();
// Terrain height (0..255) under the car: the higher of two samples half a car
// length behind its centre, a third of its width to either side.
LONG GetCarAlt(const CarSpec* car);
// Once a frame in every running state, after the camera is placed: moves the
// billboard of every car (the player car first) toward the camera and picks
// its frame for the view angle, with PlaceCarObject.
void UpdateCarObjects();
void PlaceCarObject(const CarSpec* car);

// The input step of the driving states: mouse pitch, and the camera position
// wrapped into the world.
void HandleInput_Driving();
// Called first by UpdateCars: the keys, the mouse and the left button steer
// and drive the player car; then PointCameraAtCar.
void HandlePlayerCarInput();

// Turns the camera heading toward the car at a limited rate and banks the
// camera by the heading error. Called by HandlePlayerCarInput.
void PointCameraAtCar(const CarSpec* car);
// Once a frame in the driving states after UpdateCars: puts the camera at a
// fixed distance behind and above the first car, along the camera heading
// and raised by the pitch.
void PutCameraBehindCar();

// The input step of the flying state.
void HandleInput_Flying();
