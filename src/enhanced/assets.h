// The enhanced renderer's own pictures and colours of a track: the haze and
// horizon colours, the sky at 4 × the designed resolution and the sprites
// (the car's frames among them) at 4 ×. The track builder writes them beside
// the designed files, which the designed engine never reads; a track without
// them falls back to the designed pictures and to colours taken from them.
// Loaded by the engine's start-up after the track (enhanced mode only), read
// by the enhanced renderer, freed with the track.
#pragma once

#include "amiga/exec.h"

#include <cstdint>
#include <string>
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

// The extra files' layouts (docs/formats.md, "Files of the enhanced view"),
// shared by this loader, the track builder and its checker, and the fuzzer.
// A look file B.enh beside B.trk gives the colours and names the pictures; a
// picture file (".rgba") holds one true-colour picture.
constexpr ULONG ID_HLOK = 0x484C6F6B;           // "HLok": the look file
constexpr ULONG ID_HRGB = 0x48524742;           // "HRGB": a picture file
constexpr ULONG EnhancedFileVersion = 1;        // the look file's version word
constexpr ULONG EnhancedPictureVersion = 2;     // a picture file's: run-length coded
constexpr ULONG EnhancedPictureHeaderSize = 20; // magic, version, width, height, frames
constexpr ULONG EnhancedPictureRunSize = 5;     // a run: its pixels less one, then RGBA
constexpr ULONG EnhancedPictureMaxRun = 256;    // pixels of one run
constexpr LONG EnhancedPictureMaxSide = 8192;   // width and height, each
constexpr LONG EnhancedPictureMaxFrames = 64;   // frames of one picture
constexpr LONG EnhancedPictureScale = 4;        // the pictures' size over the designed ones
constexpr LONG EnhancedSkyWidth = 4096;         // the sky picture: 4 × 1024
constexpr LONG EnhancedSkyHeight = 512;         //   × 4 × 128, one frame
constexpr const char* EnhancedLookExtension = ".enh";
constexpr const char* EnhancedCarName = "Cars/Car1.rgba"; // the car's 19 frames, shared
constexpr const char* EnhancedCarKey = "Car1.spr";        // its sprite name key

// A picture the look file names: its file (relative to the track folder),
// the length and 64-bit FNV-1a hash the builder wrote it with, and for a
// sprite its 8-byte name key.
struct EnhancedFileEntry {
    UBYTE Key[8] = {};
    std::string Name;
    ULONG Size = 0;
    std::uint64_t Hash = 0;
};

// A look file as read.
struct EnhancedLookFile {
    ULONG TrackSize = 0;         // the .trk it was built with: its length
    std::uint64_t TrackHash = 0; // and hash
    UBYTE Haze[3] = {}, Horizon[3] = {};
    EnhancedFileEntry Sky;
    std::vector<EnhancedFileEntry> Sprites;
};

// Read data of length bytes (every read bounded by it) into out; null on
// success, else what is wrong, one line. Called by EnhancedAssets_Load, the
// builder's checker and the fuzzer.
const char* EnhancedAssets_ParseLook(const UBYTE* data, ULONG length, EnhancedLookFile& out);
const char* EnhancedAssets_ParsePicture(const UBYTE* data, ULONG length, EnhancedPicture& out);
// The fallback of a track without a look file: haze and horizon both the
// mean colour of the sky picture's two rows below its horizon (rows 89 and
// 90, which the designed march's end shows), from a palette of 1024 bytes
// and the picture's rows of 1024 indices (at least 91 of them).
void EnhancedAssets_SkyFallback(const UBYTE* palette, const UBYTE* rows, UBYTE haze[3],
                                UBYTE horizon[3]);
