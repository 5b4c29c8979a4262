// The gates of a track: its road's centre line as a loop of gates, read
// from the container's "Gate" lump, which the designed lump walk never asks
// for. The first gate is the start and finish.
//
// The lump's data: the gate count (big-endian 32 bits), then per gate four
// big-endian words: X and Y of the gate's middle in world units
// (0..0xFFFFFF), the heading of travel through it in angle units (0..2879,
// 0 along +X, growing toward +Y) and its width across the road in world
// units.
#pragma once

#include "amiga/exec.h"
#include "amiga/laps.h" // MaximumGates: a lap's recording keeps a time for each gate

constexpr ULONG ID_GATE = 0x47617465; // "Gate"
constexpr ULONG GateSize = 16;        // bytes of one gate in the lump
constexpr LONG MinimumGates = 3;      // the fewest that make a loop

struct Gate {
    LONG X, Y;    // the middle, world units
    LONG Heading; // the direction of travel, angle units
    LONG Width;   // across the road, world units
};

struct GateLoop {
    LONG Count = 0; // 0: the track has no gates
    Gate Gates[MaximumGates];
};

// What is wrong with a "Gate" lump's data of length bytes, or null when it
// is whole: every read is bounded by length. Called by Gates_Parse and the
// track checker.
const char* Gates_Fault(const UBYTE* data, ULONG length);
// Reads a whole "Gate" lump into loop; 0 (and loop->Count 0) when
// Gates_Fault finds fault with it.
LONG Gates_Parse(const UBYTE* data, ULONG length, GateLoop* loop);
// The gates of the loaded track (TrackSpec.TrackFile): read by the time
// trial when it starts; Count 0 when the track has none or a bad lump.
LONG Gates_Load(GateLoop* loop);

// Where a point lies against a gate: Along, the signed distance ahead of the
// gate's line in the direction of travel; Across, the distance to the left
// of its middle (toward growing heading). World units, the world's wrap
// taken the short way.
struct GateOffset {
    double Along, Across;
};
GateOffset Gates_Offset(const Gate& gate, LONG x, LONG y);
