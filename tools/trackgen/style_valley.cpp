// The green valley style: rolling farmland and woods, a river across the
// map, hills rising to rocky tops. Its materials, its shape function and its
// row of the style table.
#include "style_common.h"

#include "noise.h"

#include <cmath>
#include <numbers>

namespace trackgen {

namespace {

// The materials by name: their indices into the row's materials and the
// land's material grid.
namespace valley {
enum Material : int { Water, Sand, Grass, Forest, Rock, Road, Fields, Snow };
static_assert(Road == kRoadMaterial);
} // namespace valley

constexpr double kValleyWater = 42;

// The river's line across the map: its x at every y.
struct River {
    double x, p1, p2, p3;
    double At(double y) const {
        double a = 2 * std::numbers::pi * y / kGridSize;
        return x + 46 * std::sin(a + p1) + 22 * std::sin(2 * a + p2) + 9 * std::sin(3 * a + p3);
    }
};

River RiverOf(Random& random) {
    River river{};
    river.x = random.Range(0, kGridSize);
    river.p1 = random.Range(0, 2 * std::numbers::pi);
    river.p2 = random.Range(0, 2 * std::numbers::pi);
    river.p3 = random.Range(0, 2 * std::numbers::pi);
    return river;
}

// Hills with rocky ridges, and the river valley through them: a wide floor
// that rises gently to the hills.
void RaiseHills(Land& land, const River& river, std::uint32_t s) {
    for (int y = 0; y < kGridSize; y++)
        for (int x = 0; x < kGridSize; x++) {
            double wx, wy;
            Warp(x, y, 28, s + 3, wx, wy);
            double hills = Fbm(wx, wy, kGridSize, 3, 7, 0.5, s);
            double ridges = RidgedFbm(wx, wy, kGridSize, 4, 6, 0.5, s + 11);
            double mask = SmoothStep(-0.05, 0.45, Fbm(x, y, kGridSize, 2, 3, 0.5, s + 21));
            double h = 78 + 60 * hills + 125 * mask * ridges * ridges;
            double dx = std::remainder(x - river.At(y), static_cast<double>(kGridSize));
            double slopeAlong = (river.At(y + 1) - river.At(y - 1)) / 2;
            double d = std::fabs(dx) / std::sqrt(1 + slopeAlong * slopeAlong);
            double floor = kValleyWater + 5;
            double rise = SmoothStep(18, 100, d);
            h = floor + (h - floor) * std::pow(rise, 0.8);
            if (d < 12) h = Lerp(kValleyWater - 7, h, SmoothStep(5, 12, d));
            land.height.At(x, y) = static_cast<float>(h);
        }
}

// A lake inside the loop, with a ragged shore.
void SinkLake(Land& land, Random& random, std::uint32_t s) {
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
}

// The patchwork of fields along a grid tilted by (ct, st): hedges, ploughed
// fields with furrows, ripe wheat and grass; adds to the sample's texture.
int FieldPatch(Land& land, int x, int y, double ct, double st, std::uint32_t s) {
    double u = (x * ct + y * st) / 23.0, v = (-x * st + y * ct) / 15.0;
    std::uint32_t cell = Hash3(static_cast<std::uint32_t>(std::floor(u) + 1000),
                               static_cast<std::uint32_t>(std::floor(v) + 1000), s);
    double fu = u - std::floor(u), fv = v - std::floor(v);
    bool hedge = fu < 0.07 || fv < 0.1;
    if (hedge) return valley::Forest;
    // The first third of the cells ploughed fields, the last third grass,
    // and of the middle third one cell in five fields.
    const std::uint32_t third = cell % 3;
    const int m = third == 0 || (third == 1 && cell % 5 == 1) ? valley::Fields : valley::Grass;
    if (third == 0) land.texture.At(x, y) += static_cast<float>(std::sin(u * 40) * 1.5); // furrows
    if (m == valley::Fields && cell % 2 == 0) land.texture.At(x, y) += 3; // ripe wheat
    return m;
}

// Every sample's material by its height, slope and noise; the river and the
// lake flattened to their surface.
void PaintMaterials(Land& land, const Fields& fields, Random& random, std::uint32_t s) {
    const double theta = random.Range(0, std::numbers::pi);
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
                m = FieldPatch(land, x, y, ct, st, s);
            }
            land.material.At(x, y) = static_cast<std::uint8_t>(m);
        }
}

// Where the scenery grows.
constexpr SceneryRule kScenery[] = {
    {SpriteKind::Oak, valley::Forest, 0, 200, 0.6, 0.55, 30, 44, 40},
    {SpriteKind::Poplar, valley::Grass, 0, 160, 0.35, 0.05, 12, 46, 30},
    {SpriteKind::Oak, valley::Grass, 0, 180, 0.4, 0.04, 28, 40, 40},
    {SpriteKind::Farmhouse, valley::Fields, 0, 140, 0.12, 0.035, 64, 32, 0},
};

void ShapeValley(Land& land, std::uint64_t seed) {
    Random random(seed ^ 0x56616C6Cull);
    const std::uint32_t s = SeedOf(seed, 1);
    RaiseHills(land, RiverOf(random), s);
    SinkLake(land, random, s);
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
    PaintMaterials(land, fields, random, s);
    PaintRoad(land, fields.course);
    PlaceScenery(land, fields, kScenery, random, 320);
}

} // namespace

constinit const Style kValleyStyle = {
    .key = "valley",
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
    .shape = ShapeValley,
};

} // namespace trackgen
