// A small valid track set written into a temporary folder, for tests of the
// track loader and of everything that needs a loaded track.
//
//   TrackFolder folder;                 // writes B.trk, B.alt, ... into a new folder
//   InFolder here(folder.Path());       // makes it the current directory
//   char name[] = "B.trk";
//   ASSERT_EQ(LoadTrack(name, EngineLoadSteps), 1);
//
// Change a TrackSet before writing to make a broken track: every file is an
// optional byte vector (nullopt: not written; empty: a zero-byte file).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "amiga/big_endian.h"
#include "amiga/in_folder.h"

using Bytes = std::vector<std::uint8_t>;

// One lump of a container: a four-character identifier, its data, and the
// length word written (the data's size unless set).
struct FixtureLump {
    std::string Id;
    Bytes Data;
    std::optional<std::uint32_t> Length;
};

// "VTrk", four unread bytes, then each lump (data padded to 4 bytes).
Bytes MakeContainer(const std::vector<FixtureLump>& lumps);
// The eight big-endian words of a "SpPt" lump.
Bytes MakeStartPoint(std::int32_t viewX, std::int32_t viewY, std::int32_t viewAngle,
                     std::int32_t carX, std::int32_t carY, std::int32_t carAngle);
// A zero-terminated text padded with zeros to a multiple of 4 bytes.
Bytes MakeText(const std::string& text);
// A 1024-byte palette whose entry i is (i, r, g, b) = (i, i, 255 - i, i ^ seed).
Bytes MakePalette(std::uint8_t seed);

// The built-in car sprite file: palette seed 5, then 19 frames of 64 rows of
// 128 texels; texel (x, y) of frame f is CarTexel(f, x, y).
Bytes MakeCarSprite();
std::uint8_t CarTexel(int frame, int x, int y);

// The values the fixture writes, so tests can check what was loaded.
std::uint8_t FixtureHeight(int x, int y);      // B.alt at column x, row y (512 × 512)
std::uint8_t FixtureColour(int x, int y);      // B.tex's colour index there
constexpr std::uint8_t TexturePaletteSeed = 1; // B.tex's palette
constexpr std::uint8_t SkyPaletteSeed = 2;     // the sky map's palette
constexpr std::int32_t FixtureViewX = 3, FixtureViewY = 5, FixtureViewAngle = 90;
constexpr std::int32_t FixtureCarX = 4, FixtureCarY = 6, FixtureCarAngle = 180;
// The glyph sheet's byte at glyph row r, sheet column c: lit (non-zero) when
// (r + c) is odd or c is a multiple of 8.
std::uint8_t FixtureGlyphCell(int r, int c);

struct TrackSet {
    std::string Base = "B";          // B.trk, B.alt, B.tex, B.obs
    std::string SkyName = "Sky.lcc"; // the name in the "SkyM" lump, and the sky file
    std::optional<Bytes> Trk, Alt, Tex, Obs, Sky, WaveMap, Background;
    std::optional<Bytes> CarSprite; // "Cars/Car1.lcc"
    std::optional<Bytes> Glyphs;    // "OSD.cbm", the on-screen display's glyph sheet

    // Every file present and valid: "SkyM", "SpPt", "FEnd"; a sky map of
    // palette + 128 rows of 1024; a 320 × 256 background; an .obs with no objects ("End");
    // a car sprite of 19 frames of 128 × 64 (MakeCarSprite); a glyph sheet of
    // 7 rows of 32 bytes (FixtureGlyphCell).
    static TrackSet Valid();
};

// A temporary folder, removed with everything in it at destruction.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path; }
    void Write(const std::string& name, const Bytes& bytes) const;

  private:
    std::filesystem::path path;
};

// A temporary folder holding a track set, either at its top or in a
// subfolder (e.g. "RData", for tests of the whole set-up).
class TrackFolder : public TempFolder {
  public:
    explicit TrackFolder(const TrackSet& set = TrackSet::Valid(),
                         const std::string& subfolder = "");
    // Where the track files are.
    const std::filesystem::path& TrackDir() const { return trackDir; }
    void WriteTrackFile(const std::string& name, const Bytes& bytes) const;

  private:
    std::filesystem::path trackDir;
};
