// Placeholders for the display subsystem (chunky display object).
#include "display/display.h"

// Placeholder until the chunky display object lands.
ChunkyDisplay* mycb = nullptr;

// Placeholder until the chunky display object lands: no display can be made.
ChunkyDisplay* C2PH_New(LONG width, LONG height) {
    (void)width;
    (void)height;
    return nullptr;
}
