// The per-frame drawing steps into mycb: the sky, then the terrain over it.
// Called by the frame pipelines of engine/main.cpp (and the render tool,
// tests and benchmarks), with the track loaded, the depth buffer made and
// SetFieldOfVision done.
#pragma once

void DrawSky();
void DrawVoxel();

// The sky exactly as DrawSky draws it, but only in the rows above the terrain
// that the last DrawVoxel drew (TerrainTop): DrawVoxel then
// DrawSkyAboveTerrain gives the same pixels and depths as DrawSky then
// DrawVoxel, without drawing the sky the terrain covers. The frame pipelines
// draw the two in this order. If the viewport changed since DrawVoxel, the
// whole sky is drawn.
void DrawSkyAboveTerrain();
