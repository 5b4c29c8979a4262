// Placeholders for the objects subsystem (sprite and object lists, object
// text, object renderer).
#include "objects/objects.h"

// Placeholder until the sprite and object lists land: no lists to build.
LONG Objects_Setup() {
    return 1;
}
// Placeholder until the sprite and object lists land.
void Objects_Cleanup() {}
// Placeholder until the object text parser lands: the text is ignored.
void ParseObjectSpecs(UBYTE* text) {
    (void)text;
}
// Placeholder until the object renderer lands: no objects are drawn.
void DrawObjects() {}
