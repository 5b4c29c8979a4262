// Setting up the input object and the key map library.
#pragma once

#include "input/input.h"

LONG Input_Setup();
void Input_Cleanup();
// A new, flushed input object, or null.
InputContext* Input_Create();
