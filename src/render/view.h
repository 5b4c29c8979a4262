// The view record: camera, projection window, field of vision and colour
// balance settings. Angles are in units of 2880 a turn; positions in world
// units (16384 a map cell across, 8192 a height step up).
#pragma once

#include "amiga/exec.h"

struct ViewRecord {
    LONG Roll;          // bank; positive raises the left side of the view
    LONG Pitch;         // positive tilts the view down
    LONG Yaw;           // 0 looks along +X, positive turns toward +Y
    LONG X, Y, Z;       // camera position
    LONG ScreenWidth;   // projection window at FocalLength in front of the camera
    LONG ScreenHeight;  // the viewing axis passes one third of the way down it
    LONG FocalLength;   // 0: projection not set up yet
    LONG HorizontalFov; // angle units
    LONG VerticalFov;
    WORD WavePhase; // 0..127, advanced by 7 each frame; nothing reads it
    WORD Gamma;     // colour balance settings
    WORD Contrast;
    WORD Brightness;
    WORD MaxObjectPriority; // objects of higher priority are not drawn; stays 0
};

// The one view record. Writers: the track loader (start X, Y, Yaw),
// SetFieldOfVision (projection), the cameras and flying mode (position and
// angles), the input step (WavePhase), the colour balance keys.
extern ViewRecord ViewSpec;

// Step 13 of loading a track: the start point (the "SpPt" data, whose words
// track/track.h names) places the view's X, Y and Yaw. Called by LoadTrack
// through the load steps it is given (EngineLoadSteps).
void PlaceViewAtStartPoint(const UBYTE* start);

// Fills in the projection defaults (when FocalLength is 0) and derives the
// two field-of-vision angles. Called once before the main loop.
void SetFieldOfVision();

// One pixel's share of a side of the projection window: window units over
// pixels, truncated as the designed renderers have it, or in the enhanced
// mode rounded to the nearest unit, so that tall render sizes keep the field
// of vision to within half a unit a pixel. The terrain and the objects take
// their steps from here, once a frame.
LONG PixelStep(LONG window, LONG pixels);
