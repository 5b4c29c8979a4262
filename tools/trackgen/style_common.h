// What the style files (style_valley.cpp, style_canyon.cpp, style_alpine.cpp,
// style_islands.cpp) share: the steps their shape functions take in common,
// defined in styles.cpp, and each style's row of the table Styles() returns.
#pragma once

#include "random.h"
#include "styles.h"
#include "terrain.h"

#include <cstdint>
#include <span>

namespace trackgen {

// One kind of scenery and where it grows: on which material, between which
// heights, up to which slope, how densely (chance per candidate spot), and
// its size in map cells.
struct SceneryRule {
    SpriteKind kind;
    int material;
    double minHeight, maxHeight, maxSlope, density;
    int width, height, hueSpread;
};

// What painting a land after its course needs: its slope and the course's
// distance field.
struct Fields {
    FloatGrid slope;
    CourseField course;
};

// A seed for one use (salt) of a style's seed.
std::uint32_t SeedOf(std::uint64_t seed, std::uint32_t salt);

// Coordinates pushed about by low-frequency noise, so that features lose the
// lattice look.
void Warp(double x, double y, double amount, std::uint32_t seed, double& wx, double& wy);

// The land's surface texture: shade offsets of fine noise, amount levels.
void FillTexture(Land& land, std::uint32_t seed, double amount);

// Road surface over the flat width, with a dashed centre line drawn as
// lighter shades of the road material; the verge beside it.
void PaintRoad(Land& land, const CourseField& field);

// The scenery the rules grow, at most limit objects, into land.scenery.
void PlaceScenery(Land& land, const Fields& fields, std::span<const SceneryRule> rules,
                  Random& random, int limit);

// Lays the course in and returns the fields the painting needs.
Fields LayCourse(Land& land, const CourseShape& shape, Random& random);

// Each style's row of the table, defined in its own file.
extern const Style kValleyStyle;
extern const Style kCanyonStyle;
extern const Style kAlpineStyle;
extern const Style kIslandsStyle;

} // namespace trackgen
