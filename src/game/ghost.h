// The ghost car: the best lap's car driving its recorded line beside the
// player, drawn as a second car. It is an ordinary car (the second node of
// CarList) with an ordinary billboard (an object of ObjectList, after the
// player car's), whose palette is the player car's faded toward a pale grey,
// so the designed renderer draws it faded. The enhanced renderer can tell it
// by Ghost_IsGhost and blend it with what lies behind it (GhostOpacity).
#pragma once

#include "amiga/exec.h"

struct ObjectSpec;

// How opaque a renderer that blends draws the ghost car: 0.5, as 128/256.
constexpr LONG GhostOpacity = 128;

// Called by the time trial when it runs with a best lap: puts the ghost car
// into the car and object lists (once) and drives it from then on, at the
// lap time of each frame. Does nothing without a best lap or a player car.
void Ghost_Show();
// Called by the time trial when it stops: takes the ghost car out of the
// lists and releases it.
void Ghost_Hide();
// Forgets a ghost car without releasing it: its lists were released with
// the track it belonged to. Called by the time trial when it starts.
void Ghost_Forget();
// True for the ghost car's billboard. Read by the enhanced renderer.
bool Ghost_IsGhost(const ObjectSpec* object);
// The ghost car's billboard while it drives, else null.
const ObjectSpec* Ghost_Object();
