// The tropical islands style: a large island ringed by beaches and a lagoon,
// jungle hills round an old volcano, islets in a turquoise sea, the course
// along the coastal plain. Its materials, its shape function and its row of
// the style table.
#include "style_common.h"

#include "noise.h"

#include <cmath>

namespace trackgen {

namespace {

// The materials by name: their indices into the row's materials and the
// land's material grid.
namespace islands {
enum Material : int { Sea, Beach, Grass, Jungle, LavaRock, Road, DryGrass, Surf };
static_assert(Road == kRoadMaterial);
} // namespace islands

constexpr double kIslandWater = 40;

// The main island round an old volcano with its crater, ringed by islets,
// its centre near the map's.
void RaiseIslands(Land& land, Random& random, std::uint32_t s) {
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
}

// Every sample's material by its height, slope and noise; the sea flattened
// to its surface, with surf on the shallowest water.
void PaintMaterials(Land& land, const Fields& fields, std::uint32_t s) {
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
}

// Where the scenery grows.
constexpr SceneryRule kScenery[] = {
    {SpriteKind::Hut, islands::Beach, 0, 255, 0.45, 0.05, 48, 30, 0},
    {SpriteKind::Palm, islands::Beach, 0, 255, 0.45, 0.6, 24, 46, 20},
    {SpriteKind::Palm, islands::Grass, 0, 255, 0.4, 0.22, 24, 46, 20},
    {SpriteKind::Oak, islands::Jungle, 0, 255, 0.7, 0.25, 30, 40, 60},
    {SpriteKind::Hut, islands::Grass, 0, 255, 0.3, 0.03, 48, 30, 0},
};

void ShapeIslands(Land& land, std::uint64_t seed) {
    Random random(seed ^ 0x49736C61ull);
    const std::uint32_t s = SeedOf(seed, 4);
    RaiseIslands(land, random, s);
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
    PaintMaterials(land, fields, s);
    PaintRoad(land, fields.course);
    PlaceScenery(land, fields, kScenery, random, 320);
}

} // namespace

constinit const Style kIslandsStyle = {
    .key = "islands",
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
    .shape = ShapeIslands,
};

} // namespace trackgen
