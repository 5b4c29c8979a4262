// The enhanced renderer's own pictures and colours of a track: the haze and
// horizon colours, the sky at 4 × the designed resolution and the sprites
// (the car's frames among them) at 4 ×. The track builder writes them beside
// the designed files, which the designed engine never reads; a track without
// them falls back to the designed pictures and to colours taken from them.
// Loaded by the engine's start-up after the track (enhanced mode only), read
// by the enhanced renderer, freed with the track.
#pragma once

#include "amiga/exec.h"

#include <vector>

// A true-colour picture of one or more frames stacked top to bottom.
struct EnhancedPicture {
    LONG Width = 0;          // pixels a row; 0: no picture
    LONG Height = 0;         // rows of one frame
    LONG Frames = 0;         // frames, each Height rows
    std::vector<UBYTE> Rgba; // Frames × Height × Width × 4 bytes: red, green, blue,
                             // alpha (straight, 0 transparent, 255 opaque)
};

struct EnhancedLook {
    UBYTE Haze[3] = {};     // the colour the terrain fades into at the reach
    UBYTE Horizon[3] = {};  // the sky's colour at the horizon
    bool FromTrack = false; // false: both taken from the sky picture's lowest rows
    EnhancedPicture Sky;    // the sky picture at 4 ×; empty: the designed one
};

// Written by EnhancedAssets_Load, emptied by EnhancedAssets_Cleanup; read by
// the enhanced renderer between the two.
extern EnhancedLook EnhancedTrackLook;

// Called once after LoadTrack succeeded, in the enhanced mode only, with the
// track folder current and the track's name as LoadTrack got it. Reads the
// track's extra files; whatever is missing stays empty (the designed
// pictures are used), whatever is damaged is left out with one line printed.
void EnhancedAssets_Load(CONST_STRPTR trackName);
// Frees what EnhancedAssets_Load read. Harmless when called again.
void EnhancedAssets_Cleanup();
// The 4 × picture of the sprite with this name key (SpriteSpec::Name, the
// car's "Car1.spr" among them), or null: draw the designed sprite.
const EnhancedPicture* EnhancedAssets_Sprite(const UBYTE name[8]);
