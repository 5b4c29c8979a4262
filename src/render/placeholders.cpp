// Placeholders for the render subsystem (view record, terrain and sky
// renderers, depth buffer, background picture, on-screen display).
#include "render/background.h"
#include "render/osd.h"
#include "render/renderers.h"
#include "render/view.h"
#include "render/zbuffer.h"

// Placeholder until the view record lands.
ViewRecord ViewSpec = {};
// Placeholder until the view record lands: the projection is left as it is.
void SetFieldOfVision() {}

// Placeholder until the depth buffer lands.
LONG* ZBuffer = nullptr;
// Placeholder until the depth buffer lands: no buffer is made, set-up goes on.
LONG MakeZBuffer(ChunkyDisplay* display) {
    (void)display;
    return 1;
}
// Placeholder until the depth buffer lands: the view rectangle is left as it is.
void SetDisplaySize(ChunkyDisplay* display, LONG size) {
    (void)display;
    (void)size;
}
// Placeholder until the depth buffer lands: nothing is painted.
void ShowZBuffer() {}

// Placeholder until the sky renderer lands: nothing is drawn.
void DrawSky() {}
// Placeholder until the terrain renderer lands: nothing is drawn.
void DrawVoxel() {}

// Placeholder until the background picture lands.
BackgroundPicture* mybg = nullptr;
// Placeholder until the background picture lands: there is no picture.
BackgroundPicture* Background_Create(CONST_STRPTR name, LONG width, LONG height) {
    (void)name;
    (void)width;
    (void)height;
    return nullptr;
}

// Placeholder until the on-screen display lands: nothing to load.
LONG OSD_Setup() {
    return 1;
}
// Placeholder until the on-screen display lands.
void OSD_Cleanup() {}
// Placeholder until the on-screen display lands: nothing is drawn.
void DrawOSD() {}
