// Colour balance: the gamma, contrast and brightness keys, the mapping table
// built from the three settings, and the remapping of every working palette
// from its base copy.
//
// A palette is 256 entries of 4 bytes: byte 0 carries no colour, bytes 1, 2,
// 3 are red, green, blue. The balanced palettes are the sky's (the first 1024
// bytes of TrackSpec.SkyMap, from TrackSpec.LoadedSkyPalette), the terrain's
// (the first half of TrackSpec.TexturePalette, from its second half) and each
// object's (the first half of its Palette, from its second half).
#pragma once

#include "amiga/exec.h"

// 256 entries, each 0..255 once built; all zero until the first change.
// Written only by BuildGammaTable; read by MapColourTable.
extern LONG GammaTable[256];

// Called once a frame by the input step in every running engine state: polls
// numeric pad 7, 1, 8, 2, 9, 3 through myic's CheckKey (a held key repeats
// every frame), steps ViewSpec.Gamma by ±4, Contrast by ±16, Brightness by
// ±4 (wrapping as 16-bit fields), and after any counted key calls
// SetColourBalance and shows the on-screen display for 1024/1024 s with the
// last changed setting. Needs a loaded track.
void HandleInput_ColourBalance();
// Rebuilds GammaTable from ViewSpec and remaps the sky, the terrain and every
// object of ObjectList that has a palette. Needs a loaded track.
void SetColourBalance();
// Fills GammaTable: a lifting (gamma > 0) or lowering (gamma < 0) curve, then
// contrast about 128 by (contrast + 256) / 256, then brightness added; each
// entry clamped to 0..255. Arguments are the sign-extended 16-bit settings.
void BuildGammaTable(LONG gamma, LONG contrast, LONG brightness);
// Writes destination (1024 bytes) from source (1024 bytes): byte 0 of each
// entry copied, red, green and blue each looked up in GammaTable.
void MapColourTable(const UBYTE* source, UBYTE* destination);
