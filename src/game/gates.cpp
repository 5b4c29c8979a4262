// The gates of a track: reading and checking the gates file (one "Gate"
// lump beside the track), and where a point lies against a gate.
#include "game/gates.h"

#include <cmath>
#include <string>

#include "amiga/big_endian.h"
#include "render/maths.h"
#include "system/system.h"
#include "track/track.h"

namespace {

// Checks big-endian gate records, copies them into a GateLoop and measures points against them on
// a world that wraps at 2^24 units. A track load runs through Gates_LoadTrack, Gates_ParseFile and
// Gates_Parse into TrackGates, which Gates_Load then copies out, so the load must come first. Both
// parsers run their fault check before copying any gate.
constexpr LONG WorldMask = 0xFFFFFF;
constexpr double World = 16777216.0;

GateLoop TrackGates; // the loaded track's, from Gates_LoadTrack

} // namespace

const char* Gates_Fault(const UBYTE* data, ULONG length) {
    if (length < 4) return "the \"Gate\" lump has no gate count";
    const ULONG count = ReadBE32(data);
    if (count < ULONG(MinimumGates)) return "the \"Gate\" lump has fewer than 3 gates";
    // Capping the count first keeps the size sum below from wrapping (at most 4 + 1024 * 16 =
    // 16388) and Gates_Parse within its array.
    if (count > ULONG(MaximumGates)) return "the \"Gate\" lump has more than 1024 gates";
    if (4 + count * GateSize > length) return "the \"Gate\" lump is shorter than its gate count";
    for (ULONG i = 0; i < count; i++) {
        const UBYTE* g = data + 4 + i * GateSize;
        if (ReadBE32(g) > ULONG(WorldMask) || ReadBE32(g + 4) > ULONG(WorldMask))
            return "a gate lies outside the map";
        if (ReadBE32(g + 8) >= ULONG(UnitsPerTurn)) return "a gate's heading is not 0..2879";
        const ULONG width = ReadBE32(g + 12);
        if (width == 0 || width > ULONG(WorldMask)) return "a gate's width is 0 or too wide";
    }
    return nullptr;
}

LONG Gates_Parse(const UBYTE* data, ULONG length, GateLoop* loop) {
    loop->Count = 0;
    if (!data || Gates_Fault(data, length)) return 0;
    const LONG count = static_cast<LONG>(ReadBE32(data));
    for (LONG i = 0; i < count; i++) {
        const UBYTE* g = data + 4 + static_cast<ULONG>(i) * GateSize;
        loop->Gates[i] = {static_cast<LONG>(ReadBE32(g)), static_cast<LONG>(ReadBE32(g + 4)),
                          static_cast<LONG>(ReadBE32(g + 8)), static_cast<LONG>(ReadBE32(g + 12))};
    }
    // Set last, so the count stays 0 unless the whole lump passed.
    loop->Count = count;
    return 1;
}

const char* Gates_FileFault(const UBYTE* file, ULONG size) {
    if (!file || size < LumpHeaderSize || ReadBE32(file) != ID_GATE)
        return "the gates file is not a \"Gate\" lump";
    // The header check above keeps this subtraction from wrapping below zero; bytes after the lump
    // are accepted.
    if (ReadBE32(file + 4) > size - LumpHeaderSize)
        return "the \"Gate\" lump is longer than its file";
    return Gates_Fault(file + LumpHeaderSize, ReadBE32(file + 4));
}

LONG Gates_ParseFile(const UBYTE* file, ULONG size, GateLoop* loop) {
    loop->Count = 0;
    if (Gates_FileFault(file, size)) return 0;
    return Gates_Parse(file + LumpHeaderSize, ReadBE32(file + 4), loop);
}

void Gates_LoadTrack(CONST_STRPTR trackName) {
    // Cleared before any early return, so the previous track's gates never carry over.
    TrackGates.Count = 0;
    const std::string name = TrackFileBeside(trackName, GatesExtension);
    if (name.empty()) return;
    UBYTE* file = LoadFile(name.c_str(), 0);
    if (!file) return;
    Gates_ParseFile(file, BlockSize(file), &TrackGates);
    Free(file);
}

LONG Gates_Load(GateLoop* loop) {
    *loop = TrackGates;
    return loop->Count > 0 ? 1 : 0;
}

GateOffset Gates_Offset(const Gate& gate, LONG x, LONG y) {
    const double dx = Gates_ShortWay(gate.X, x), dy = Gates_ShortWay(gate.Y, y);
    const double a = gate.Heading * (2 * Pi / UnitsPerTurn);
    // Rotates the difference into the gate's frame: at heading 720, a quarter turn, Along is dy
    // and Across is -dx.
    return {dx * std::cos(a) + dy * std::sin(a), dy * std::cos(a) - dx * std::sin(a)};
}

double Gates_ShortWay(LONG from, LONG to) {
    // The mask brings the difference into 0..2^24 - 1: from 0xFFFFF0 to 0x10 gives 32.
    const double d = static_cast<double>(SubWrap(to, from) & WorldMask);
    // Exactly half the world counts as backward, -2^23.
    return d >= World / 2 ? d - World : d;
}
