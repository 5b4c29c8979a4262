// Placeholders for the render subsystem (on-screen display).
#include "render/osd.h"

// Placeholder until the on-screen display lands: nothing to load.
LONG OSD_Setup() {
    return 1;
}
// Placeholder until the on-screen display lands.
void OSD_Cleanup() {}
// Placeholder until the on-screen display lands: nothing is drawn.
void DrawOSD() {}
