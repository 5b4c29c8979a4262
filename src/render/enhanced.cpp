// The enhanced mode's one record of choices (render/enhanced.h): written by
// the program's options before the first frame, read by the renderers and the
// frame timing.
#include "render/enhanced.h"

EnhancedSettings Enhanced;
