// The procedural track styles: how each shapes its land, which eight
// materials it paints with, its sun, its sky and its scenery (each style in
// its own style_NAME.cpp, the parts they share in styles.cpp).
#pragma once

#include "colour.h"
#include "grid.h"
#include "terrain.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace trackgen {

// A terrain material: its 32 shades run from shadow (level 0) through the
// lit colour (level 26, flat ground in full sun) to a highlight (level 31).
struct Material {
    const char* name;
    std::uint32_t shadow, lit, highlight;
};

// The scenery sprites the builder draws (files Sprites/<name>.lcc).
enum class SpriteKind {
    Oak,
    Poplar,
    Farmhouse,
    Saguaro,
    Boulder,
    Hoodoo,
    SnowPine,
    GreyRock,
    Cabin,
    Palm,
    Hut
};

struct SpriteInfo {
    SpriteKind kind;
    const char* name;  // exactly 8 characters: the sprite's name key
    int width, height; // texels; width a power of two
};
std::span<const SpriteInfo> SpriteTable();
const SpriteInfo& InfoOf(SpriteKind kind);

struct SkyLook {
    std::uint32_t zenith, horizon, haze, sunGlow, cloudLit, cloudShade, far, farTop;
    double cloudCover;     // 0 none .. 1 overcast
    int silhouette;        // 0 rolling hills, 1 mesas, 2 jagged peaks
    double silhouetteRows; // tallest distant skyline, rows above the horizon
};

// A placed scenery object, in map cells.
struct SceneryObject {
    SpriteKind kind;
    int x, y, width, height, hue, saturation;
};

// What a style makes of a seed: heights (0..255), material of every
// sample, a shade offset in levels (surface texture), the course and the
// scenery.
struct Land {
    FloatGrid height;
    Grid<std::uint8_t> material;
    FloatGrid texture;
    FloatGrid waterDepth; // below the water surface, steps; 0 on land
    Course course;
    std::vector<SceneryObject> scenery;
};

struct Style {
    const char* key;       // for --style
    const char* trackName; // base name of its demo track
    const char* title;
    Material materials[8];
    int waterMaterial;               // material drawn with depth shades, or -1
    double waterFalloff;             // shade levels lost per height step of depth
    double sunAzimuth, sunElevation; // degrees; azimuth 0 along +X, towards +Y
    SkyLook sky;
    void (*shape)(Land& land, std::uint64_t seed);
};

std::span<const Style> Styles();
std::optional<int> FindStyle(std::string_view key);

// The road material of every style (course centre line painting).
constexpr int kRoadMaterial = 5;

} // namespace trackgen
