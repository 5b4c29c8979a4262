// The per-frame drawing steps into mycb, in pipeline order.
#pragma once

void DrawSky();
void DrawVoxel();
