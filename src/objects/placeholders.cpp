// Placeholders for the objects subsystem (object text, object renderer).
#include "objects/objects.h"

// Placeholder until the object text parser lands: the text is ignored.
void ParseObjectSpecs(UBYTE* text) {
    (void)text;
}
// Placeholder until the object renderer lands: no objects are drawn.
void DrawObjects() {}
