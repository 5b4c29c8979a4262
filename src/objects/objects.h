// Sprites and scenery objects: lists, object text and drawing.
#pragma once

#include "amiga/exec.h"

LONG Objects_Setup();
void Objects_Cleanup();
void ParseObjectSpecs(UBYTE* text);
void DrawObjects();
