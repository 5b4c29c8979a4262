// Building a whole track: procedural (style and seed) or imported from a
// user's height and colour pictures.
#pragma once

#include "colour.h"
#include "gates_lump.h"
#include "grid.h"
#include "picture.h"
#include "sky.h"
#include "styles.h"
#include "track_files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace trackgen {

// A colour index: material group in bits 7-5, shade level in bits 4-0. The
// map build averages levels between neighbours and keeps one group, so
// every group holds one material's 32 shades from dark to light.
constexpr std::uint8_t ColourIndex(int group, int level) {
    return static_cast<std::uint8_t>((group << 5) | level);
}
constexpr int kLitLevel = 26; // flat ground in full sun

// The 8 × 32 terrain palette of a style.
Palette TerrainPalette(const Style& style);

struct TrackBuild {
    std::string name; // base name B: the files are B.trk, B.alt, B.tex, B.obs
    // The sub-drawer of the track folder the engine enters ("" or ending in
    // "/") that the track lies in; every name the track writes or names
    // starts with it.
    std::string drawer;
    int style = 0;
    Grid<std::uint8_t> heights, colours;
    Palette palette{};
    StartPoint start;
    std::string skyName;
    IndexedPicture sky;
    SkyRecipe skyRecipe; // what sky was painted from, for the enhanced view's
    std::vector<SceneryObject> scenery;
    std::string objectText;
    std::vector<GateDef> gates;        // the road's gates; none for a track without a road
    std::optional<double> colourError; // mean colour error of an import, 0..441
    std::optional<double> colourErrorP95;

    // The track's files (with the sprite files its object text names), named
    // relative to the track folder, the .trk last, with a manifest of the
    // others.
    std::vector<OutputFile> Files() const;
};

TrackBuild BuildProceduralTrack(int style, std::uint64_t seed, const std::string& name);

// Top-down picture of the colour map (512 × 512), scenery marked.
Canvas PreviewOf(const TrackBuild& track);

// Moves a built track into a sub-drawer of the track folder ("" or ending in
// "/"): its sky and sprite names are rewritten to start with it.
void PutInDrawer(TrackBuild& track, const std::string& drawer);

// Helpers shared with the importer.
std::string SkyFileName(const std::string& trackName);
void FinishTrack(TrackBuild& track, const Style& style, std::uint64_t seed, double startX,
                 double startY, double heading);

} // namespace trackgen
