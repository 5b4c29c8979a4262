// Placeholders for the terrain map functions of the track subsystem.
#include "track/terrain_map.h"

// Placeholder until the terrain map lands: the map is left as loaded.
void CoalesceTrack(TrackRecord* track) {
    (void)track;
}

// Placeholder until the terrain map lands: flat ground.
ULONG GetAlt(LONG x, LONG y) {
    (void)x;
    (void)y;
    return 0;
}
