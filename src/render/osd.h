// The on-screen display: the glyph of the colour-balance setting just
// changed and a bar for its value, drawn in green in the lower left of the
// view for about a second.
//
// The glyph sheet "rdata/OSD.cbm" is 7 rows of 32 bytes (224 bytes): four
// glyphs of 8 × 7 cells side by side, glyph g in columns 8g .. 8g + 7; a cell
// is lit when its byte is not 0. Glyph 0 is contrast, 1 brightness, 2 gamma.
#pragma once

#include "amiga/exec.h"

// The glyph sheet's layout: GlyphRows rows of SheetBytesPerRow bytes.
constexpr ULONG SheetBytesPerRow = 32;
constexpr ULONG GlyphRows = 7;
constexpr ULONG SheetSize = GlyphRows * SheetBytesPerRow; // 224

// The loaded glyph sheet (a LoadFile block), or null. Written by OSD_Setup
// and OSD_Cleanup.
extern UBYTE* OSDImage;
// Display time left in 1/1024 s; 0 is off. Set to 1024 by the colour-balance
// keys, counted down by DrawOSD.
extern LONG OSDCounter;
// The setting shown: 0 contrast, 1 brightness, 2 gamma. Set by the
// colour-balance keys.
extern LONG OSDGraphic;

// Called by the main set-up before the track directory is entered: loads the
// glyph sheet from the directory the program started in. 1 when loaded, 0
// when it is missing, empty or shorter than 224 bytes (then nothing is kept).
LONG OSD_Setup();
// Called by the main clean-up: releases the glyph sheet, if loaded.
void OSD_Cleanup();
// The last drawing step of every frame: while OSDCounter runs, draws the
// glyph and bar into mycb's view and counts OSDCounter down by DeltaTime.
// At view sizes whose cells would be less than a pixel nothing is drawn and
// the count waits.
void DrawOSD();
