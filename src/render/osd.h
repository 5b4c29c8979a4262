// The on-screen display: the colour-balance bar.
#pragma once

#include "amiga/exec.h"

LONG OSD_Setup();
void OSD_Cleanup();
void DrawOSD();
