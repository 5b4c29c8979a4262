// The four procedural styles (valley, canyon, alpine, islands). Each shape
// function fills a Land from a seed: noise terrain, erosion, the course laid
// in, materials and scenery; the style table at the end gives each its
// materials (indices 0..7 of the land's material grid), sun and sky.
#include "styles.h"

#include "noise.h"
#include "random.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace trackgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Each style's materials by name: their indices into its materials table
// and the land's material grid. The road is kRoadMaterial in every style.
namespace valley {
enum Material : int { Water, Sand, Grass, Forest, Rock, Road, Fields, Snow };
static_assert(Road == kRoadMaterial);
} // namespace valley
namespace canyon {
enum Material : int { Sand, RedRock, PaleRock, DarkRock, MesaTop, Road, Scrub, Wash };
static_assert(Road == kRoadMaterial);
} // namespace canyon
namespace alpine {
enum Material : int { Lake, Snow, DarkRock, Scree, Pines, Road, Meadow, Glacier };
static_assert(Road == kRoadMaterial);
} // namespace alpine
namespace islands {
enum Material : int { Sea, Beach, Grass, Jungle, LavaRock, Road, DryGrass, Surf };
static_assert(Road == kRoadMaterial);
} // namespace islands

// Scenery sprites: name keys of exactly 8 characters, sizes in texels.
constexpr SpriteInfo kSprites[] = {
    {SpriteKind::Oak, "OakTree1", 64, 128},       {SpriteKind::Poplar, "Poplar01", 32, 128},
    {SpriteKind::Farmhouse, "FarmHous", 128, 64}, {SpriteKind::Saguaro, "Saguaro1", 64, 128},
    {SpriteKind::Boulder, "Boulder1", 64, 64},    {SpriteKind::Hoodoo, "Hoodoo01", 32, 128},
    {SpriteKind::SnowPine, "SnowPine", 64, 128},  {SpriteKind::GreyRock, "GreyRock", 64, 64},
    {SpriteKind::Cabin, "Cabin001", 128, 64},     {SpriteKind::Palm, "PalmTree", 64, 128},
    {SpriteKind::Hut, "BeachHut", 128, 64},
};

// One kind of scenery and where it grows: on which material, between which
// heights, up to which slope, how densely (chance per candidate spot), and
// its size in map cells.
struct SceneryRule {
    SpriteKind kind;
    int material;
    double minHeight, maxHeight, maxSlope, density;
    int width, height, hueSpread;
};

struct Fields {
    FloatGrid slope;
    CourseField course;
};

std::uint32_t SeedOf(std::uint64_t seed, std::uint32_t salt) {
    return static_cast<std::uint32_t>(seed * 0x9E3779B1u) ^ (salt * 0x85EBCA77u) ^
           static_cast<std::uint32_t>(seed >> 32);
}

// Coordinates pushed about by low-frequency noise, so that features lose the
// lattice look.
void Warp(double x, double y, double amount, std::uint32_t seed, double& wx, double& wy) {
    wx = x + amount * Fbm(x, y, kGridSize, 3, 4, 0.5, seed);
    wy = y + amount * Fbm(x, y, kGridSize, 3, 4, 0.5, seed + 77);
}

void FillTexture(Land& land, std::uint32_t seed, double amount) {
    for (int y = 0; y < kGridSize; y++)
        for (int x = 0; x < kGridSize; x++)
            land.texture.At(x, y) =
                static_cast<float>(amount * (Fbm(x, y, kGridSize, 64, 2, 0.6, seed) +
                                             0.5 * TiledNoise(x * 0.5, y * 0.5, 256, seed + 5)));
}

// Road surface over the flat width, with a dashed centre line drawn as
// lighter shades of the road material.
void PaintRoad(Land& land, const CourseField& field) {
    for (int y = 0; y < kGridSize; y++)
        for (int x = 0; x < kGridSize; x++) {
            double d = field.distance.At(x, y);
            if (d > land.course.halfWidth + land.course.verge) continue;
            if (d > land.course.halfWidth) {
                if (land.waterDepth.At(x, y) == 0)
                    land.material.At(x, y) = static_cast<std::uint8_t>(land.course.vergeMaterial);
                continue;
            }
            land.material.At(x, y) = kRoadMaterial;
            land.waterDepth.At(x, y) = 0;
            float& t = land.texture.At(x, y);
            t *= 0.15f;
            int i = field.nearest.At(x, y);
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
            int x = (gx + random.Below(spacing)) % kGridSize,
                y = (gy + random.Below(spacing)) % kGridSize;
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
                if (roll < rule.density) {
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

// Lays the course in and returns the fields the painting needs.
Fields LayCourse(Land& land, const CourseShape& shape, Random& random) {
    land.course = MakeCourse(land.height, shape, random);
    Fields fields{FloatGrid(), MeasureCourse(land.course, shape.halfWidth + shape.shoulder + 40)};
    FlattenCourse(land.height, land.course, fields.course);
    fields.slope = Slope(land.height);
    return fields;
}

// ---- Green valley: rolling farmland and woods, a river across the map,
// hills rising to rocky tops.

constexpr double kValleyWater = 42;

void ShapeValley(Land& land, std::uint64_t seed) {
    Random random(seed ^ 0x56616C6Cull);
    const std::uint32_t s = SeedOf(seed, 1);
    double riverX = random.Range(0, kGridSize), p1 = random.Range(0, 2 * kPi),
           p2 = random.Range(0, 2 * kPi), p3 = random.Range(0, 2 * kPi);
    auto riverAt = [&](double y) {
        double a = 2 * kPi * y / kGridSize;
        return riverX + 46 * std::sin(a + p1) + 22 * std::sin(2 * a + p2) +
               9 * std::sin(3 * a + p3);
    };
    for (int y = 0; y < kGridSize; y++)
        for (int x = 0; x < kGridSize; x++) {
            double wx, wy;
            Warp(x, y, 28, s + 3, wx, wy);
            double hills = Fbm(wx, wy, kGridSize, 3, 7, 0.5, s);
            double ridges = RidgedFbm(wx, wy, kGridSize, 4, 6, 0.5, s + 11);
            double mask = SmoothStep(-0.05, 0.45, Fbm(x, y, kGridSize, 2, 3, 0.5, s + 21));
            double h = 78 + 60 * hills + 125 * mask * ridges * ridges;
            // The river valley: a wide floor that rises gently to the hills.
            double dx = std::remainder(x - riverAt(y), static_cast<double>(kGridSize));
            double slopeAlong = (riverAt(y + 1) - riverAt(y - 1)) / 2;
            double d = std::fabs(dx) / std::sqrt(1 + slopeAlong * slopeAlong);
            double floor = kValleyWater + 5;
            double rise = SmoothStep(18, 100, d);
            h = floor + (h - floor) * std::pow(rise, 0.8);
            if (d < 12) h = Lerp(kValleyWater - 7, h, SmoothStep(5, 12, d));
            land.height.At(x, y) = static_cast<float>(h);
        }
    // A lake inside the loop, with a ragged shore.
    const double lakeX = kGridSize / 2.0 + random.Range(-30, 30),
                 lakeY = kGridSize / 2.0 + random.Range(-30, 30);
    const double lakeRadius = random.Range(30, 42);
    for (int y = 0; y < kGridSize; y++)
        for (int x = 0; x < kGridSize; x++) {
            double d = std::hypot(x - lakeX, y - lakeY) / lakeRadius +
                       0.25 * Fbm(x, y, kGridSize, 8, 3, 0.5, s + 70);
            float& h = land.height.At(x, y);
            h = static_cast<float>(
                Lerp(kValleyWater - 9, h, std::pow(SmoothStep(0.7, 2.6, d), 0.8)));
        }
    ErodeHydraulic(land.height, 50000, random, 1.0);
    ErodeThermal(land.height, 5.0, 6);
    CourseShape shape;
    shape.radius = 160;
    shape.minHeight = kValleyWater + 4;
    shape.maxGrade = 0.16;
    Fields fields = LayCourse(land, shape, random);
    land.course.verge = 2;
    land.course.vergeMaterial = valley::Sand;
    FillTexture(land, s + 40, 1.6);
    const double theta = random.Range(0, kPi);
    const double ct = std::cos(theta), st = std::sin(theta);
    for (int y = 0; y < kGridSize; y++)
        for (int x = 0; x < kGridSize; x++) {
            double h = land.height.At(x, y), slope = fields.slope.At(x, y);
            double forest = Fbm(x, y, kGridSize, 6, 4, 0.55, s + 50);
            double farm = Fbm(x, y, kGridSize, 3, 3, 0.5, s + 60);
            int m = valley::Grass;
            if (h < kValleyWater + 0.5) {
                m = valley::Water;
                land.waterDepth.At(x, y) = static_cast<float>(kValleyWater - h);
                land.height.At(x, y) = static_cast<float>(kValleyWater);
            } else if (h < kValleyWater + 2.5 && slope < 0.35) {
                m = valley::Sand; // shore sand
            } else if (slope > 0.75) {
                m = valley::Rock;
            } else if (h > 205 && slope < 0.5) {
                m = valley::Snow; // snow on the tops
            } else if (slope > 0.5) {
                m = h > 150 ? valley::Rock : valley::Fields; // bare earth and scree on steep ground
            } else if (forest > 0.12 && h < 185) {
                m = valley::Forest;
            } else if (farm > -0.05 && slope < 0.16 && h < kValleyWater + 70) {
                // Patchwork of fields along a tilted grid.
                double u = (x * ct + y * st) / 23.0, v = (-x * st + y * ct) / 15.0;
                std::uint32_t cell = Hash3(static_cast<std::uint32_t>(std::floor(u) + 1000),
                                           static_cast<std::uint32_t>(std::floor(v) + 1000), s);
                double fu = u - std::floor(u), fv = v - std::floor(v);
                bool hedge = fu < 0.07 || fv < 0.1;
                if (hedge) {
                    m = valley::Forest;
                } else {
                    // The first third of the cells ploughed fields, the last third
                    // grass, and of the middle third one cell in five fields.
                    const std::uint32_t third = cell % 3;
                    m = third == 0 || (third == 1 && cell % 5 == 1) ? valley::Fields
                                                                    : valley::Grass;
                    if (third == 0)
                        land.texture.At(x, y) +=
                            static_cast<float>(std::sin(u * 40) * 1.5); // furrows
                    if (m == valley::Fields && cell % 2 == 0)
                        land.texture.At(x, y) += 3; // ripe wheat
                }
            }
            land.material.At(x, y) = static_cast<std::uint8_t>(m);
        }
    PaintRoad(land, fields.course);
    static const SceneryRule kRules[] = {
        {SpriteKind::Oak, valley::Forest, 0, 200, 0.6, 0.55, 30, 44, 40},
        {SpriteKind::Poplar, valley::Grass, 0, 160, 0.35, 0.05, 12, 46, 30},
        {SpriteKind::Oak, valley::Grass, 0, 180, 0.4, 0.04, 28, 40, 40},
        {SpriteKind::Farmhouse, valley::Fields, 0, 140, 0.12, 0.035, 64, 32, 0},
    };
    PlaceScenery(land, fields, kRules, random, 320);
}

// ---- Desert canyon: terraced mesas of banded rock cut by dry canyons; the
// course runs along the canyon floors.

void ShapeCanyon(Land& land, std::uint64_t seed) {
    Random random(seed ^ 0x43616E79ull);
    const std::uint32_t s = SeedOf(seed, 2);
    const double floorHeight = 34;
    for (int y = 0; y < kGridSize; y++)
        for (int x = 0; x < kGridSize; x++) {
            double wx, wy;
            Warp(x, y, 40, s + 3, wx, wy);
            double plateau = Fbm(wx, wy, kGridSize, 3, 6, 0.45, s);
            double h = 120 + 150 * plateau;
            // Terraces: flat benches with steep risers.
            const double step = 26;
            double k = std::floor(h / step), f = h / step - k;
            h = (k + SmoothStep(0.55, 0.9, f)) * step + 3 * Fbm(x, y, kGridSize, 16, 3, 0.5, s + 7);
            // Canyons where the ridged noise crests.
            double channel = RidgedFbm(wx, wy, kGridSize, 3, 5, 0.5, s + 13);
            h = Lerp(h, floorHeight, SmoothStep(0.52, 0.68, channel));
            land.height.At(x, y) = static_cast<float>(std::max(h, floorHeight - 2));
        }
    ErodeHydraulic(land.height, 30000, random, 0.6);
    // Cut a canyon for the course before laying it in.
    CourseShape shape;
    shape.radius = 165;
    shape.halfWidth = 12;
    shape.shoulder = 8;
    shape.minHeight = floorHeight;
    shape.maxGrade = 0.12;
    Random courseRandom = random;
    Course preview = MakeCourse(land.height, shape, courseRandom);
    CourseField corridor = MeasureCourse(preview, 60);
    for (int y = 0; y < kGridSize; y++)
        for (int x = 0; x < kGridSize; x++) {
            double d = corridor.distance.At(x, y);
            double wall = SmoothStep(18, 34, d + 6 * Fbm(x, y, kGridSize, 12, 3, 0.5, s + 17));
            float& h = land.height.At(x, y);
            h = static_cast<float>(Lerp(floorHeight + 2, h, wall));
        }
    Fields fields = LayCourse(land, shape, random);
    land.course.verge = 2;
    land.course.vergeMaterial = canyon::Wash;
    FillTexture(land, s + 40, 1.4);
    FloatGrid dunes(kGridSize);
    for (int y = 0; y < kGridSize; y++)
        for (int x = 0; x < kGridSize; x++) {
            double h = land.height.At(x, y), slope = fields.slope.At(x, y);
            double band = h + 9 * Fbm(x, y, kGridSize, 4, 3, 0.5, s + 30) + 0.08 * x;
            int m;
            if (slope > 0.45) {
                static const int kStrata[] = {canyon::RedRock,  canyon::PaleRock, canyon::RedRock,
                                              canyon::DarkRock, canyon::RedRock,  canyon::PaleRock,
                                              canyon::DarkRock};
                m = kStrata[static_cast<int>(std::floor(band / 11)) % 7];
            } else if (h < floorHeight + 6) {
                double wash = Fbm(x, y, kGridSize, 8, 3, 0.5, s + 33);
                m = wash > 0.3 ? canyon::Wash : (wash < -0.35 ? canyon::Scrub : canyon::Sand);
                land.texture.At(x, y) +=
                    static_cast<float>(2.2 * std::sin((x + 0.6 * y) * 0.45 + 4 * wash)); // ripples
            } else {
                double scrub = Fbm(x, y, kGridSize, 20, 2, 0.5, s + 35);
                m = scrub > 0.35 ? canyon::Scrub : canyon::MesaTop;
            }
            land.material.At(x, y) = static_cast<std::uint8_t>(m);
        }
    PaintRoad(land, fields.course);
    static const SceneryRule kRules[] = {
        {SpriteKind::Saguaro, canyon::Sand, 0, 255, 0.3, 0.10, 22, 44, 25},
        {SpriteKind::Saguaro, canyon::Scrub, 0, 255, 0.3, 0.25, 20, 40, 25},
        {SpriteKind::Boulder, canyon::Sand, 0, 255, 0.5, 0.05, 18, 14, 20},
        {SpriteKind::Hoodoo, canyon::MesaTop, 0, 255, 0.4, 0.05, 14, 56, 20},
        {SpriteKind::Boulder, canyon::MesaTop, 0, 255, 0.45, 0.06, 20, 15, 20},
        {SpriteKind::Saguaro, canyon::Wash, 0, 255, 0.2, 0.03, 20, 40, 25},
    };
    PlaceScenery(land, fields, kRules, random, 300);
}

// ---- Snowy mountains: ridged peaks under snow, glaciers, pine woods and a
// lake in the valleys; the course climbs through a broad valley.

constexpr double kAlpineWater = 46;

void ShapeAlpine(Land& land, std::uint64_t seed) {
    Random random(seed ^ 0x416C7069ull);
    const std::uint32_t s = SeedOf(seed, 3);
    for (int y = 0; y < kGridSize; y++)
        for (int x = 0; x < kGridSize; x++) {
            double wx, wy;
            Warp(x, y, 24, s + 3, wx, wy);
            double ridges = RidgedFbm(wx, wy, kGridSize, 3, 7, 0.52, s);
            double base = Fbm(wx, wy, kGridSize, 2, 4, 0.5, s + 9);
            double h = 30 + 215 * std::pow(ridges, 1.35) + 40 * base;
            land.height.At(x, y) = static_cast<float>(h);
        }
    // Broad glacial valley along the course.
    CourseShape shape;
    shape.radius = 150;
    shape.halfWidth = 13;
    shape.shoulder = 14;
    shape.minHeight = kAlpineWater + 5;
    shape.maxGrade = 0.2;
    Random courseRandom = random;
    Course preview = MakeCourse(land.height, shape, courseRandom);
    CourseField corridor = MeasureCourse(preview, 90);
    for (int y = 0; y < kGridSize; y++)
        for (int x = 0; x < kGridSize; x++) {
            double d = corridor.distance.At(x, y);
            double t = std::pow(SmoothStep(10, 90, d), 1.3);
            float& h = land.height.At(x, y);
            double floor =
                55 + 0.35 * (preview.height[std::max(0, corridor.nearest.At(x, y))] - 55);
            h = static_cast<float>(Lerp(std::min<double>(h, floor), h, t));
        }
    ErodeHydraulic(land.height, 60000, random, 1.2);
    ErodeThermal(land.height, 7.0, 8);
    Fields fields = LayCourse(land, shape, random);
    land.course.verge = 2.5;
    land.course.vergeMaterial = alpine::Snow;
    FillTexture(land, s + 40, 1.5);
    for (int y = 0; y < kGridSize; y++)
        for (int x = 0; x < kGridSize; x++) {
            double h = land.height.At(x, y), slope = fields.slope.At(x, y);
            double snowLine = 120 + 22 * Fbm(x, y, kGridSize, 8, 3, 0.5, s + 30);
            double trees = Fbm(x, y, kGridSize, 8, 4, 0.5, s + 31);
            int m;
            if (h < kAlpineWater + 0.5) {
                m = alpine::Lake;
                land.waterDepth.At(x, y) = static_cast<float>(kAlpineWater - h);
                land.height.At(x, y) = static_cast<float>(kAlpineWater);
            } else if (h > snowLine + 55 && slope < 0.35) {
                m = alpine::Glacier;
            } else if (h > snowLine && slope < 0.8) {
                m = alpine::Snow;
            } else if (slope > 0.9) {
                m = alpine::DarkRock;
            } else if (slope > 0.6 || h > snowLine - 10) {
                m = alpine::Scree;
            } else if (trees > -0.05 && h < snowLine - 15) {
                m = alpine::Pines;
            } else {
                m = h > snowLine - 25 ? alpine::Snow : alpine::Meadow;
            }
            land.material.At(x, y) = static_cast<std::uint8_t>(m);
        }
    PaintRoad(land, fields.course);
    static const SceneryRule kRules[] = {
        {SpriteKind::SnowPine, alpine::Pines, 0, 255, 0.7, 0.6, 24, 52, 20},
        {SpriteKind::SnowPine, alpine::Meadow, 0, 255, 0.5, 0.08, 22, 48, 20},
        {SpriteKind::Cabin, alpine::Meadow, 0, 255, 0.35, 0.05, 56, 30, 0},
        {SpriteKind::GreyRock, alpine::Scree, 0, 255, 0.7, 0.06, 20, 15, 10},
        {SpriteKind::Cabin, alpine::Snow, 0, 150, 0.3, 0.02, 56, 30, 0},
        {SpriteKind::GreyRock, alpine::Snow, 0, 255, 0.5, 0.02, 20, 15, 10},
    };
    PlaceScenery(land, fields, kRules, random, 340);
}

// ---- Tropical islands: a large island ringed by beaches and a lagoon,
// jungle hills round an old volcano, islets in a turquoise sea; the course
// follows the coastal plain.

constexpr double kIslandWater = 40;

void ShapeIslands(Land& land, std::uint64_t seed) {
    Random random(seed ^ 0x49736C61ull);
    const std::uint32_t s = SeedOf(seed, 4);
    const double cx = kGridSize / 2.0 + random.Range(-12, 12),
                 cy = kGridSize / 2.0 + random.Range(-12, 12);
    for (int y = 0; y < kGridSize; y++)
        for (int x = 0; x < kGridSize; x++) {
            double wx, wy;
            Warp(x, y, 30, s + 3, wx, wy);
            double r = std::hypot(wx - cx, wy - cy) / 200.0 +
                       0.18 * Fbm(x, y, kGridSize, 4, 4, 0.5, s + 5);
            double island = 1 - SmoothStep(0.75, 1.05, r); // the main island
            double islets =
                SmoothStep(0.22, 0.42, Fbm(wx, wy, kGridSize, 6, 4, 0.5, s + 7)) * (1 - island);
            double hills = 0.5 + 0.5 * Fbm(wx, wy, kGridSize, 4, 6, 0.5, s + 9);
            double volcano = std::exp(-std::pow(std::hypot(x - cx, y - cy) / 70.0, 2));
            double crater = std::exp(-std::pow(std::hypot(x - cx, y - cy) / 16.0, 2));
            double h =
                18 + 30 * island + 34 * islets +
                island * (70 * hills * SmoothStep(0.2, 0.75, 1 - r) + 150 * volcano - 60 * crater);
            land.height.At(x, y) = static_cast<float>(h);
        }
    ErodeHydraulic(land.height, 45000, random, 0.9);
    ErodeThermal(land.height, 6.0, 5);
    CourseShape shape;
    shape.radius = 135;
    shape.wobble = 0.25;
    shape.minHeight = kIslandWater + 4;
    shape.maxGrade = 0.14;
    Fields fields = LayCourse(land, shape, random);
    land.course.verge = 2.5;
    land.course.vergeMaterial = islands::Beach;
    FillTexture(land, s + 40, 1.5);
    for (int y = 0; y < kGridSize; y++)
        for (int x = 0; x < kGridSize; x++) {
            double h = land.height.At(x, y), slope = fields.slope.At(x, y);
            double jungle = Fbm(x, y, kGridSize, 8, 4, 0.5, s + 50);
            int m;
            if (h < kIslandWater + 0.5) {
                m = kIslandWater - h < 0.9 ? islands::Surf
                                           : islands::Sea; // surf on the shallowest water
                land.waterDepth.At(x, y) = static_cast<float>(kIslandWater - h);
                land.height.At(x, y) = static_cast<float>(kIslandWater);
            } else if (h < kIslandWater + 4 && slope < 0.4) {
                m = islands::Beach;
            } else if (slope > 0.8 || h > 175) {
                m = islands::LavaRock;
            } else if (jungle > -0.1 && h > kIslandWater + 14) {
                m = islands::Jungle;
            } else if (jungle < -0.3) {
                m = islands::DryGrass;
            } else {
                m = islands::Grass;
            }
            land.material.At(x, y) = static_cast<std::uint8_t>(m);
        }
    PaintRoad(land, fields.course);
    static const SceneryRule kRules[] = {
        {SpriteKind::Hut, islands::Beach, 0, 255, 0.45, 0.05, 48, 30, 0},
        {SpriteKind::Palm, islands::Beach, 0, 255, 0.45, 0.6, 24, 46, 20},
        {SpriteKind::Palm, islands::Grass, 0, 255, 0.4, 0.22, 24, 46, 20},
        {SpriteKind::Oak, islands::Jungle, 0, 255, 0.7, 0.25, 30, 40, 60},
        {SpriteKind::Hut, islands::Grass, 0, 255, 0.3, 0.03, 48, 30, 0},
    };
    PlaceScenery(land, fields, kRules, random, 320);
}

constexpr Style kStyles[] = {
    {.key = "valley",
     .trackName = "Valley",
     .title = "Green valley",
     .materials = {{"water", 0x0A2238, 0x2D6C8E, 0x8CC8DC},
                   {"sand", 0x5A4A30, 0xD6C38E, 0xF2E6C0},
                   {"grass", 0x1C3412, 0x6EA23A, 0xB4DA70},
                   {"forest", 0x0C1E0C, 0x2E5E24, 0x6A9A40},
                   {"rock", 0x2C2A2A, 0x8A847A, 0xCCC6B8},
                   {"road", 0x262426, 0x6A666A, 0xE8E8E0},
                   {"fields", 0x3A2C10, 0xB89A48, 0xEED888},
                   {"snow", 0x6878A0, 0xE4EAF2, 0xFFFFFF}},
     .waterMaterial = valley::Water,
     .waterFalloff = 2.0,
     .sunAzimuth = 225,
     .sunElevation = 38,
     .sky = {.zenith = 0x2A64C8,
             .horizon = 0xB8D8F2,
             .haze = 0x9CB8B0,
             .sunGlow = 0xFFF4D0,
             .cloudLit = 0xFFFFFF,
             .cloudShade = 0x98A4B8,
             .far = 0x5C7C8C,
             .farTop = 0x8CA4B0,
             .cloudCover = 0.45,
             .silhouette = 0,
             .silhouetteRows = 14},
     .shape = ShapeValley},
    {.key = "canyon",
     .trackName = "Canyon",
     .title = "Desert canyon",
     .materials = {{"sand", 0x5A3218, 0xD49A5C, 0xF4D4A0},
                   {"red rock", 0x3A120A, 0xA8482A, 0xE08A5C},
                   {"pale rock", 0x5A4030, 0xD8B890, 0xF8E8CC},
                   {"dark rock", 0x1E100C, 0x6A3A28, 0xA86A48},
                   {"mesa top", 0x4A2414, 0xB4643A, 0xE09A68},
                   {"road", 0x201C1C, 0x5A5250, 0xF0E0B0},
                   {"scrub", 0x28280E, 0x7E7A3A, 0xB4AE68},
                   {"wash", 0x6A5A48, 0xE8DCC4, 0xFFF8EC}},
     .waterMaterial = -1,
     .waterFalloff = 0,
     .sunAzimuth = 200,
     .sunElevation = 30,
     .sky = {.zenith = 0x1C48A8,
             .horizon = 0xF2C890,
             .haze = 0xD8A878,
             .sunGlow = 0xFFE8B0,
             .cloudLit = 0xFFF4E0,
             .cloudShade = 0xC89888,
             .far = 0x9C6458,
             .farTop = 0xB47A62,
             .cloudCover = 0.12,
             .silhouette = 1,
             .silhouetteRows = 20},
     .shape = ShapeCanyon},
    {.key = "alpine",
     .trackName = "Alpine",
     .title = "Snowy mountains",
     .materials = {{"lake", 0x061A2A, 0x1E5A78, 0x70AACA},
                   {"snow", 0x5A6A94, 0xE8EEF6, 0xFFFFFF},
                   {"dark rock", 0x141618, 0x4E5258, 0x9A9EA4},
                   {"scree", 0x2E2C2C, 0x8C8880, 0xCAC6BE},
                   {"pines", 0x081408, 0x24482A, 0x507850},
                   {"road", 0x1C1C20, 0x585860, 0xF0F0F0},
                   {"meadow", 0x24300E, 0x7E9A40, 0xC0D07A},
                   {"glacier", 0x4A7898, 0xC4E2F4, 0xF4FCFF}},
     .waterMaterial = alpine::Lake,
     .waterFalloff = 2.0,
     .sunAzimuth = 150,
     .sunElevation = 26,
     .sky = {.zenith = 0x2E5CB4,
             .horizon = 0xD8E6F2,
             .haze = 0xB4C4D4,
             .sunGlow = 0xFFFFF0,
             .cloudLit = 0xFFFFFF,
             .cloudShade = 0xA8B4C8,
             .far = 0x7C90B0,
             .farTop = 0xE8F0FA,
             .cloudCover = 0.3,
             .silhouette = 2,
             .silhouetteRows = 22},
     .shape = ShapeAlpine},
    {.key = "islands",
     .trackName = "Islands",
     .title = "Tropical islands",
     .materials = {{"sea", 0x06284A, 0x1C8CB0, 0x8CF0E8},
                   {"beach", 0x6A5A3A, 0xEADCA8, 0xFFF8E0},
                   {"grass", 0x1A3A10, 0x62B03A, 0xB0E070},
                   {"jungle", 0x062010, 0x1E6A2C, 0x58A048},
                   {"lava rock", 0x1A1614, 0x5A4C44, 0xA09080},
                   {"road", 0x242226, 0x6C686C, 0xF4F4EC},
                   {"dry grass", 0x3A3414, 0xA8A050, 0xE0D890},
                   {"surf", 0x5A7A8A, 0xE0F4F8, 0xFFFFFF}},
     .waterMaterial = islands::Sea,
     .waterFalloff = 0.75,
     .sunAzimuth = 250,
     .sunElevation = 45,
     .sky = {.zenith = 0x1A6AD8,
             .horizon = 0xC8ECFA,
             .haze = 0x9CD4E4,
             .sunGlow = 0xFFF8E0,
             .cloudLit = 0xFFFFFF,
             .cloudShade = 0xA8B8CC,
             .far = 0x4C8CA0,
             .farTop = 0x6AA4A8,
             .cloudCover = 0.35,
             .silhouette = 0,
             .silhouetteRows = 10},
     .shape = ShapeIslands},
};

} // namespace

std::span<const SpriteInfo> SpriteTable() {
    return kSprites;
}

const SpriteInfo& InfoOf(SpriteKind kind) {
    for (const SpriteInfo& info : kSprites)
        if (info.kind == kind) return info;
    return kSprites[0];
}

std::span<const Style> Styles() {
    return kStyles;
}

std::optional<int> FindStyle(std::string_view key) {
    for (int i = 0; i < static_cast<int>(std::size(kStyles)); i++)
        if (key == kStyles[i].key) return i;
    return std::nullopt;
}

} // namespace trackgen
