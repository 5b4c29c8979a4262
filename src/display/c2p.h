// The hold-and-modify conversion: the display object's two planar bitmaps,
// their fixed control planes, and the chunky-to-planar conversion of the view.
#pragma once

#include "display/chunky_display.h"

// Allocates both bitmaps (display memory, cleared) for the screen size held in
// Width × Height, and the blank pointer image. 1 on success, 0 when a plane
// block cannot be had; what was obtained stays recorded for C2PH_FreeBitMaps.
LONG C2PH_CreateBitMaps(ChunkyDisplay* display);
// Sets Planes[1..7] from Planes[0]: contiguous planes of BytesPerRow × Rows.
void C2PH_SplitBitMap(BitMap* bitmap);
// Writes the fixed control pattern into planes 6 and 7 (replace red, green,
// blue by column).
void C2PH_FillHAMPlanes(BitMap* bitmap);
void C2PH_FreeBitMaps(ChunkyDisplay* display);
// Converts the view rectangle, widened to whole 32-byte blocks, into planes
// 0..5 of the bitmap at TargetPlanes; writes ChunkySkip and PlaneSkip.
void GoC2P(ChunkyDisplay* display);

// One block of the conversion as the merge network computes it: the plane
// words (plane 0 first) of 32 chunky bytes. The reference for faster forms.
void C2P_MergeBlock(const UBYTE block[32], ULONG planes[6]);
// Chooses the form GoC2P uses: the merge network, or the vector transpose
// where the processor has it (the default). Returns whether the vector form
// is in use afterwards. For tests and benchmarks.
bool C2P_UseVector(bool on);
