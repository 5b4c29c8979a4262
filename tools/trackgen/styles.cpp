// The parts the procedural styles share: the scenery sprites' table, the
// steps of the shape functions (style_common.h) and the table of styles,
// made of the rows of style_valley.cpp, style_canyon.cpp, style_alpine.cpp
// and style_islands.cpp.
#include "style_common.h"

#include "noise.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace trackgen {

namespace {

// Scenery sprites: name keys of exactly 8 characters, sizes in texels.
constexpr SpriteInfo kSprites[] = {
    {SpriteKind::Oak, "OakTree1", 64, 128},       {SpriteKind::Poplar, "Poplar01", 32, 128},
    {SpriteKind::Farmhouse, "FarmHous", 128, 64}, {SpriteKind::Saguaro, "Saguaro1", 64, 128},
    {SpriteKind::Boulder, "Boulder1", 64, 64},    {SpriteKind::Hoodoo, "Hoodoo01", 32, 128},
    {SpriteKind::SnowPine, "SnowPine", 64, 128},  {SpriteKind::GreyRock, "GreyRock", 64, 64},
    {SpriteKind::Cabin, "Cabin001", 128, 64},     {SpriteKind::Palm, "PalmTree", 64, 128},
    {SpriteKind::Hut, "BeachHut", 128, 64},
};

} // namespace

// Both halves of the seed take part: the low 32 bits through the multiplication, the high 32
// through the last XOR. The salt's multiplier is odd, so under one seed two different salts give
// two different results.
std::uint32_t SeedOf(std::uint64_t seed, std::uint32_t salt) {
    return static_cast<std::uint32_t>(seed * 0x9E3779B1u) ^ (salt * 0x85EBCA77u) ^
           static_cast<std::uint32_t>(seed >> 32);
}

// Samples two noise fields at the same unwarped point, one for each axis. The offset of 77 keeps
// the two shifts from being equal, which would move every point along one diagonal. The results go
// out through wx and wy.
void Warp(double x, double y, double amount, std::uint32_t seed, double& wx, double& wy) {
    wx = x + amount * Fbm(x, y, kGridSize, 3, 4, 0.5, seed);
    wy = y + amount * Fbm(x, y, kGridSize, 3, 4, 0.5, seed + 77);
}

// Overwrites the whole texture grid, so it has to run before any step that adds to the texture or
// scales it, such as PaintRoad or a style's field furrows.
void FillTexture(Land& land, std::uint32_t seed, double amount) {
    for (int y = 0; y < kGridSize; y++)
        for (int x = 0; x < kGridSize; x++)
            land.texture.At(x, y) =
                static_cast<float>(amount * (Fbm(x, y, kGridSize, 64, 2, 0.6, seed) +
                                             0.5 * TiledNoise(x * 0.5, y * 0.5, 256, seed + 5)));
}

// Runs after the style's own materials, because it replaces them on the road. Samples beyond the
// measured distance hold the field's limit, so they fall out at the first test as long as the
// verge is narrower than that limit allows.
void PaintRoad(Land& land, const CourseField& field) {
    for (int y = 0; y < kGridSize; y++)
        for (int x = 0; x < kGridSize; x++) {
            double d = field.distance.At(x, y);
            if (d > land.course.halfWidth + land.course.verge) continue;
            // On the verge, water keeps its material; dry samples take the verge material.
            if (d > land.course.halfWidth) {
                if (land.waterDepth.At(x, y) == 0)
                    land.material.At(x, y) = static_cast<std::uint8_t>(land.course.vergeMaterial);
                continue;
            }
            land.material.At(x, y) = kRoadMaterial;
            // The road surface counts as land even where the sample was painted as water.
            land.waterDepth.At(x, y) = 0;
            float& t = land.texture.At(x, y);
            // Fades the ground texture to 15 percent, so that the line markings added below stand
            // out.
            t *= 0.15f;
            int i = field.nearest.At(x, y);
            // The centre line is dashed by course point: points 0 to 11 are painted, 12 to 23 are
            // not. At half a sample between points, that is six samples on and six off.
            if (d < 0.9 && (i / 12) % 2 == 0) t += 9;
            if (d > land.course.halfWidth - 1.2) t += 4; // edge line
        }
}

void PlaceScenery(Land& land, const Fields& fields, std::span<const SceneryRule> rules,
                  Random& random, int limit) {
    std::vector<SceneryObject> found;
    const int spacing = 6;
    for (int gy = 0; gy < kGridSize; gy += spacing)
        for (int gx = 0; gx < kGridSize; gx += spacing) {
            // One candidate at a random place in each 6 by 6 block; the modulo wraps blocks that
            // stick out over the map's edge.
            int x = (gx + random.Below(spacing)) % kGridSize,
                y = (gy + random.Below(spacing)) % kGridSize;
            // Drawn before any test can reject the candidate, so each block makes the same calls
            // to random whatever the terrain there.
            double roll = random.Unit(), size = random.Range(0.8, 1.25), hue = random.Range(-1, 1),
                   saturation = random.Range(0.85, 1.15);
            if (fields.course.distance.At(x, y) < land.course.halfWidth + 5) continue;
            int material = land.material.At(x, y);
            double h = land.height.At(x, y), slope = fields.slope.At(x, y);
            // Rules that fit share the chance: each takes its density's
            // slice of the roll in turn.
            for (const SceneryRule& rule : rules) {
                if (rule.material != material || h < rule.minHeight || h > rule.maxHeight ||
                    slope > rule.maxSlope)
                    continue;
                // With two fitting rules of densities 0.05 and 0.04, a roll of 0.07 misses the
                // first, drops to 0.02 and picks the second. A roll of 0.09 or more places
                // nothing.
                if (roll < rule.density) {
                    // Objects are placed in map cells, two to a sample: sample 10 becomes cell 21.
                    // A saturation of 256 leaves the colour unchanged in strength.
                    found.push_back({rule.kind, 2 * x + 1, 2 * y + 1,
                                     std::max(2, static_cast<int>(std::lround(rule.width * size))),
                                     std::max(2, static_cast<int>(std::lround(rule.height * size))),
                                     static_cast<int>(std::lround(hue * rule.hueSpread)),
                                     static_cast<int>(std::lround(256 * saturation))});
                    break;
                }
                roll -= rule.density;
            }
        }
    // Keep a random selection of at most limit, buildings first (at most a
    // dozen of them), in a stable order.
    for (std::size_t i = found.size(); i > 1; i--)
        std::swap(found[i - 1], found[random.Below(static_cast<int>(i))]);
    auto building = [](const SceneryObject& o) {
        return o.kind == SpriteKind::Farmhouse || o.kind == SpriteKind::Cabin ||
               o.kind == SpriteKind::Hut;
    };
    std::vector<SceneryObject> kept;
    // The shuffle above decides which objects survive the cuts; without it, the rows with low y
    // would win. Buildings past the twelfth are dropped for good, since the second loop skips
    // them.
    for (const SceneryObject& o : found)
        if (building(o) && kept.size() < 12) kept.push_back(o);
    for (const SceneryObject& o : found)
        if (!building(o) && static_cast<int>(kept.size()) < limit) kept.push_back(o);
    found = std::move(kept);
    std::stable_sort(found.begin(), found.end(),
                     [](const SceneryObject& a, const SceneryObject& b) {
                         return std::tie(a.y, a.x) < std::tie(b.y, b.x);
                     });
    land.scenery = std::move(found);
}

// The order matters: the course is planned on the untouched terrain, and the slope is taken last
// so that it includes the flattened road and its shoulders. It replaces land.course, so a style
// sets its verge after this call.
Fields LayCourse(Land& land, const CourseShape& shape, Random& random) {
    land.course = MakeCourse(land.height, shape, random);
    Fields fields{FloatGrid(), MeasureCourse(land.course, shape.halfWidth + shape.shoulder + 40)};
    FlattenCourse(land.height, land.course, fields.course);
    fields.slope = Slope(land.height);
    return fields;
}

std::span<const SpriteInfo> SpriteTable() {
    return kSprites;
}

const SpriteInfo& InfoOf(SpriteKind kind) {
    for (const SpriteInfo& info : kSprites)
        if (info.kind == kind) return info;
    // A kind without a row gets the first sprite.
    return kSprites[0];
}

std::span<const Style> Styles() {
    // Copied from the rows on first use, after their constant initialisation.
    static const Style kStyles[] = {kValleyStyle, kCanyonStyle, kAlpineStyle, kIslandsStyle};
    return kStyles;
}

// The match is exact, including case, and the result is an index into Styles().
std::optional<int> FindStyle(std::string_view key) {
    const std::span<const Style> styles = Styles();
    for (int i = 0; i < static_cast<int>(styles.size()); i++)
        if (key == styles[i].key) return i;
    return std::nullopt;
}

} // namespace trackgen
