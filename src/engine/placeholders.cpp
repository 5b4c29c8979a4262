// Placeholders for the engine subsystem (global key commands).
#include "engine/keys.h"

// Placeholder until the global key commands land: no key is acted on.
void HandleKeys(InputContext* input, ChunkyDisplay* display) {
    (void)input;
    (void)display;
}
