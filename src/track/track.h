// The track record, file loading and the track container.
#pragma once

#include "amiga/big_endian.h"
#include "amiga/exec.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The loaded track. Every pointer is written only by LoadTrack (each as its
// step loads it) and cleared by FreeTrack, which owns and frees the blocks;
// the other subsystems read through them between the two and never free
// them. Who reads which: the terrain map and the working texture palette
// the terrain renderer (render/voxel.cpp) and the altitude lookup
// (track/terrain_map.cpp); the sky map the sky (render/sky.cpp); the start
// point the cars (vehicles/cars.cpp); the palettes the colour balance, which
// also rewrites the working palettes' entries (colour/colour_balance.cpp).
struct TrackRecord {
    UBYTE* TrackFile;        // the whole .trk image; replaced by every load
    UBYTE* TerrainMap;       // 0x200000 bytes: 1024 × 1024 cells of (altitude, colour)
    UBYTE* TextureFile;      // the .tex image, only while the map is built
    UBYTE* TexturePalette;   // 2048 bytes: working palette, then the loaded one
    UBYTE* SkyMap;           // the sky map; its first 1024 bytes are the working palette
    UBYTE* LoadedSkyPalette; // 1024 bytes: the sky palette as loaded
    UBYTE* WaveMap;          // "WaveMap.lcc", kept for all tracks
    UBYTE* StartPoint;       // the "SpPt" lump's data inside TrackFile, or null
    UBYTE* ObjectSpecs;      // the .obs text, or null; read by the object lists
};

extern TrackRecord TrackSpec;

// Reads a whole file into a new block of exactly its length (Alloc of the
// given kind); null when the file is missing, empty or there is no memory.
// The block's length is BlockSize(block).
UBYTE* LoadFile(CONST_STRPTR name, ULONG kind);
// The shared files' check (the glyph sheet, the car sprite): a block that
// LoadFile read, or null, kept when it holds at least needed bytes; otherwise
// freed, with the start-up line naming the file and its size. Null then.
UBYTE* KeepIfWhole(UBYTE* block, CONST_STRPTR name, ULONG needed);
// Reads at most maximum bytes of a file into buffer; 1 when it could be opened.
LONG LoadAbsolute(CONST_STRPTR name, APTR buffer, ULONG maximum);
// The data of the first lump with that identifier in a container loaded by
// LoadFile (or any Alloc'd block), or null. Never reads past the loaded image:
// the walk stops at its end when "FEnd" is missing, and a lump whose length
// runs past the end is not found.
UBYTE* FindLump(const UBYTE* container, ULONG identifier);
// The length word of the lump whose data FindLump returned.
ULONG LumpLength(const UBYTE* data);
// FindLump's walk, for readers that list every lump (the track checker): the
// first lump is at FirstLumpOffset; the next lump after the one at offset is
// at NextLumpOffset. A lump exists while offset + 8 <= BlockSize(container).
constexpr ULONG FirstLumpOffset = 8;
std::uint64_t NextLumpOffset(const UBYTE* container, std::uint64_t offset);

// The steps of LoadTrack and FreeTrack that belong to the folders above the
// track, in LoadTrack's order: the view placed at the start point (step 13),
// the object lists emptied and made anew (14, also the end of FreeTrack) and
// the object text parsed (15). The caller hands them in (the engine's are
// EngineLoadSteps, engine/load_steps.h), so that the loader never reaches up.
struct TrackLoadSteps {
    void (*PlaceView)(const UBYTE* startPoint); // PlaceViewAtStartPoint
    void (*ObjectsCleanup)();                   // Objects_Cleanup, Cars_Cleanup
    LONG (*ObjectsSetup)();                     // Objects_Setup, Cars_Setup
    void (*ParseObjects)(UBYTE* text);          // ParseObjectSpecs
};

// Loads the track whose name (at least four characters, writable) ends in its
// extension; the last four characters are replaced in turn by ".trk", ".alt",
// ".tex" and ".obs". 1 on success, 0 on failure; what was loaded before a
// failure stays in TrackSpec until FreeTrack. Besides a missing file, a short
// sky map (palette and 128 rows of 1024), a short .alt (0x40000) or .tex
// (0x40400), and a container without "SkyM" or "SpPt" (32 bytes) fail.
LONG LoadTrack(STRPTR name, const TrackLoadSteps& steps);
// The name of a file beside the track, as LoadTrack names its files: the
// last four characters of trackName replaced by extension. Empty when the
// name is null or shorter than four characters. For the gates and the
// enhanced look file.
std::string TrackFileBeside(CONST_STRPTR trackName, const char* extension);
// Releases every block of TrackSpec and the object lists (steps.ObjectsCleanup).
void FreeTrack(const TrackLoadSteps& steps);

// Lump identifiers, as big-endian words.
constexpr ULONG ID_VTRK = 0x5654726B; // "VTrk"
constexpr ULONG ID_SKYM = 0x536B794D; // "SkyM"
constexpr ULONG ID_SPPT = 0x53705074; // "SpPt"
constexpr ULONG ID_FEND = 0x46456E64; // "FEnd"
constexpr ULONG LumpHeaderSize = 8;   // identifier, length

// A palette: an entry of PaletteEntryBytes bytes for each of the
// PaletteEntries colour indices, a byte that carries no colour
// (PaletteUnused), then the colour's red, green and blue. Every palette the
// engine reads or writes (the pictures', the working ones, the objects') is
// laid out so; PaletteEntry is where a colour index's entry starts.
constexpr ULONG PaletteEntries = 256;
constexpr ULONG PaletteEntryBytes = 4;
constexpr ULONG PaletteUnused = 0, PaletteRed = 1, PaletteGreen = 2, PaletteBlue = 3;
inline const UBYTE* PaletteEntry(const UBYTE* palette, std::size_t index) {
    return palette + std::size_t(PaletteEntryBytes) * index;
}
inline UBYTE* PaletteEntry(UBYTE* palette, std::size_t index) {
    return palette + std::size_t(PaletteEntryBytes) * index;
}

// The sizes the loader reads and checks (the track builder writes and checks
// the same). Every picture file opens with a palette of PaletteSize bytes.
constexpr ULONG PaletteSize = PaletteEntries * PaletteEntryBytes; // 1024
constexpr ULONG TerrainMapSize = 0x200000;                        // 1024 × 1024 cells of 2 bytes
constexpr ULONG HeightFileSize = 0x40000;                         // 512 × 512 heights
constexpr ULONG TextureFileSize = PaletteSize + 512 * 512;        // then 512 × 512 colour indices
constexpr ULONG SkyMapMinimumSize = PaletteSize + 128 * 1024;     // then 128 rows of 1024
constexpr ULONG StartPointSize = 32;                              // eight 32-bit words

// The start point's words, as byte offsets into the "SpPt" data; the words
// at 8 and 24 are never read.
constexpr ULONG SpPt_ViewX = 0;
constexpr ULONG SpPt_ViewY = 4;
constexpr ULONG SpPt_ViewAngle = 12;
constexpr ULONG SpPt_CarX = 16;
constexpr ULONG SpPt_CarY = 20;
constexpr ULONG SpPt_CarAngle = 28;

// Coordinates in the start point count two map cells (1 << 15 world units).
inline LONG StartCoordinate(LONG units) {
    return static_cast<LONG>(static_cast<ULONG>(units) << 15);
}
// Bearings from +Y toward +X become a heading from +X toward +Y.
inline LONG StartYaw(LONG angle) {
    return static_cast<LONG>(720u - static_cast<ULONG>(angle));
}
