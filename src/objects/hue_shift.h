// Colour conversion: hue, saturation and value of a colour, and the hue and
// saturation shift that recolours a sprite's palette for an object.
//
// Hue has 1536 units a turn, six sectors of 256 (0 red, 256 yellow, 512 green,
// 768 cyan, 1024 blue, 1280 magenta). Saturation and value run 0..255; a scale
// of 256 leaves them unchanged. A palette is 256 entries of 4 bytes: byte 0 is
// no colour and is copied along, bytes 1, 2, 3 are red, green, blue.
#pragma once

#include "amiga/exec.h"

// Converts every entry of the 1024-byte palette source into destination with
// the hue turned by hue (any value) and the saturation scaled by
// saturation / 256. Called when an object's palette is made (object text, the
// built-in car object). The two may be the same block.
void ShiftHue(const UBYTE* source, UBYTE* destination, LONG hue, LONG saturation);
// Recolours colour (red, green, blue, each 0..255) in place: every step in
// double precision, valueScale rounded to single precision first. Hue and
// saturation 256 with value 256 is not an identity (see ShiftHue's callers).
void ChangeHSV(LONG* colour, double hueShift, double saturationScale, float valueScale);
// The same colour model in 32-bit integers: hsv = (hue, saturation, value).
// No caller in the engine; kept for the tools and tests.
void RGBToHSV(const LONG* colour, LONG* hsv);
void HSVToRGB(const LONG* hsv, LONG* colour);
