// Placeholders for the objects subsystem (object renderer).
#include "objects/objects.h"

// Placeholder until the object renderer lands: no objects are drawn.
void DrawObjects() {}
