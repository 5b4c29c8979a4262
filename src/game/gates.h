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
// Reads the gates file beside a track just loaded (B.gates beside B.trk:
// one "Gate" lump, kept apart from the container so that the container, and
// every replay's hash of it, stays as the designed engine knows it). Called
// by the engine after LoadTrack, in the track's folder; no file or a damaged
// one leaves the track without gates.
void Gates_LoadTrack(CONST_STRPTR trackName);
// The gates of the loaded track: read by the time trial when it starts;
// Count 0 (and 0 returned) when the track has none or a bad file.
LONG Gates_Load(GateLoop* loop);
// What is wrong with a whole gates file of size bytes (a "Gate" lump), or
// null; Gates_Fault for its data. Every read is bounded by size.
const char* Gates_FileFault(const UBYTE* file, ULONG size);
// The file's gates into loop; 0 (and loop->Count 0) when it is damaged.
LONG Gates_ParseFile(const UBYTE* file, ULONG size, GateLoop* loop);
constexpr const char* GatesExtension = ".gates";

// Where a point lies against a gate: Along, the signed distance ahead of the
// gate's line in the direction of travel; Across, the distance to the left
// of its middle (toward growing heading). World units, the world's wrap
// taken the short way.
struct GateOffset {
    double Along, Across;
};
GateOffset Gates_Offset(const Gate& gate, LONG x, LONG y);
// The difference to - from in world units, taken the short way across the
// world's wrap: -2^23 .. 2^23 - 1.
double Gates_ShortWay(LONG from, LONG to);
