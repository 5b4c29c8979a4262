// Sprites and scenery objects: the two lists and their records, the object
// text that fills them, and the billboard renderer that draws them.
#pragma once

#include "amiga/exec.h"

// One loaded sprite picture. Records come from malloc; File from LoadFile.
struct SpriteSpec {
    struct Node Node; // priority -128 for the built-in car sprite, 0 for the object text's
    UBYTE Name[8];    // name key, compared as two big-endian 32-bit words
    UBYTE* File;      // owned: 1024 bytes of palette, then the pixels; null when not loaded
    LONG Width;       // shown texels per row
    LONG Height;      // rows per frame
    LONG Shift;       // rows start 1 << Shift bytes apart
    LONG Frames;      // stored, never read
    LONG FrameSize;   // Height << Shift; stored, never read
};

// One object in the world, drawn as a billboard. Records come from malloc.
struct ObjectSpec {
    struct Node Node; // priority orders ObjectList and decides whether it is drawn
    LONG X, Y, Z;     // world position of the centre
    LONG Width;       // billboard size in world units
    LONG Height;
    LONG Length;      // extent along the view; half of it is taken off the depth
    UBYTE* Pixels;    // first pixel of the sprite (its File + 1024); not owned
    UBYTE* Palette;   // owned, 2048 bytes: working palette, then base palette; null without sprite
    LONG SpriteWidth; // copies of the sprite's Width, Height and Shift
    LONG SpriteHeight;
    LONG SpriteShift;
    LONG Frame;         // frame drawn, 0 .. Frames - 1
    SpriteSpec* Sprite; // the sprite it was made from; not owned
};

// The built-in car sprite's name key, "Car1" ".spr".
constexpr ULONG CarSpriteName0 = 0x43617231; // "Car1"
constexpr ULONG CarSpriteName1 = 0x2E737072; // ".spr"

// Sprites in definition order (the built-in car sprite first) and objects by
// descending priority, first come first among equals. Zero before the first
// Objects_Setup; written only while a track loads.
extern List SpriteList;
extern List ObjectList;

// Called by the track loader at every load (through EngineLoadSteps, which
// then calls Cars_Setup), after Objects_Cleanup: makes both lists with the
// built-in car sprite ("Cars/Car1.lcc") and car object. 1 on success, 0 on
// failure (what was made stays listed).
LONG Objects_Setup();
// Makes SpriteList with the built-in car sprite. Called by Objects_Setup.
LONG Sprites_Setup();
// The first sprite whose name key is (first, second), compared exactly; null
// when none matches.
SpriteSpec* FindSprite(ULONG first, ULONG second);
// Releases every object and its palette, every sprite and its file, then the
// cars. Nothing before the first set-up; harmless when called again.
void Objects_Cleanup();
// Releases every sprite and its file. Called by Objects_Cleanup.
void Sprites_Cleanup();

// Parses a track's object text, a block from LoadFile (its length is
// BlockSize(text)), adding sprites and objects to the lists. Prints its
// diagnostics and confirmations on standard output. Called by the track
// loader after Objects_Setup.
void ParseObjectSpecs(UBYTE* text);

// Draws every object of priority up to ViewSpec.MaxObjectPriority into the
// view rectangle of mycb, tested against ZBuffer. Called once a frame after
// the terrain.
void DrawObjects();
