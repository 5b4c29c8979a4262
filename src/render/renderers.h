// The per-frame drawing steps into mycb, in pipeline order: the sky first,
// then the terrain over it. Called by the frame pipelines of engine/main.cpp
// (and the render tool, tests and benchmarks), with the track loaded, the
// depth buffer made and SetFieldOfVision done.
#pragma once

void DrawSky();
void DrawVoxel();
