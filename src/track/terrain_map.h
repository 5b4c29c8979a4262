// The terrain map: 1024 × 1024 cells of two bytes (altitude, colour index),
// row after row, repeating in both directions.
#pragma once

#include "amiga/exec.h"
#include "track/track.h"

// Builds the full map in place from the 512 × 512 heights at the start of
// track->TerrainMap and the colour indices in track->TextureFile.
void CoalesceTrack(TrackRecord* track);
// Altitude (0..255) of the cell under world position (x, y).
ULONG GetAlt(LONG x, LONG y);
