// The snowy mountains style: ridged peaks under snow, glaciers, pine woods
// and a lake in the valleys, the course climbing through a broad valley. Its
// materials, its shape function and its row of the style table.
#include "style_common.h"

#include "noise.h"

#include <algorithm>
#include <cmath>

namespace trackgen {

namespace {

// The materials by name: their indices into the row's materials and the
// land's material grid.
namespace alpine {
enum Material : int { Lake, Snow, DarkRock, Scree, Pines, Road, Meadow, Glacier };
static_assert(Road == kRoadMaterial);
} // namespace alpine

constexpr double kAlpineWater = 46;

// Ridged peaks over a gentler base.
void RaisePeaks(Land& land, std::uint32_t s) {
    for (int y = 0; y < kGridSize; y++)
        for (int x = 0; x < kGridSize; x++) {
            double wx, wy;
            Warp(x, y, 24, s + 3, wx, wy);
            double ridges = RidgedFbm(wx, wy, kGridSize, 3, 7, 0.52, s);
            double base = Fbm(wx, wy, kGridSize, 2, 4, 0.5, s + 9);
            double h = 30 + 215 * std::pow(ridges, 1.35) + 40 * base;
            land.height.At(x, y) = static_cast<float>(h);
        }
}

// A broad glacial valley along a preview of the course, made from a copy of
// the random state: its floor follows the course's heights, about a third as steep.
void CarveValley(Land& land, const CourseShape& shape, const Random& random) {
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
}

// Every sample's material by its height against a ragged snow line, its
// slope and noise; the lake flattened to its surface.
void PaintMaterials(Land& land, const Fields& fields, std::uint32_t s) {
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
}

// Where the scenery grows.
constexpr SceneryRule kScenery[] = {
    {SpriteKind::SnowPine, alpine::Pines, 0, 255, 0.7, 0.6, 24, 52, 20},
    {SpriteKind::SnowPine, alpine::Meadow, 0, 255, 0.5, 0.08, 22, 48, 20},
    {SpriteKind::Cabin, alpine::Meadow, 0, 255, 0.35, 0.05, 56, 30, 0},
    {SpriteKind::GreyRock, alpine::Scree, 0, 255, 0.7, 0.06, 20, 15, 10},
    {SpriteKind::Cabin, alpine::Snow, 0, 150, 0.3, 0.02, 56, 30, 0},
    {SpriteKind::GreyRock, alpine::Snow, 0, 255, 0.5, 0.02, 20, 15, 10},
};

void ShapeAlpine(Land& land, std::uint64_t seed) {
    Random random(seed ^ 0x416C7069ull);
    const std::uint32_t s = SeedOf(seed, 3);
    RaisePeaks(land, s);
    CourseShape shape;
    shape.radius = 150;
    shape.halfWidth = 13;
    shape.shoulder = 14;
    shape.minHeight = kAlpineWater + 5;
    shape.maxGrade = 0.2;
    CarveValley(land, shape, random);
    ErodeHydraulic(land.height, 60000, random, 1.2);
    ErodeThermal(land.height, 7.0, 8);
    Fields fields = LayCourse(land, shape, random);
    land.course.verge = 2.5;
    land.course.vergeMaterial = alpine::Snow;
    FillTexture(land, s + 40, 1.5);
    PaintMaterials(land, fields, s);
    PaintRoad(land, fields.course);
    PlaceScenery(land, fields, kScenery, random, 340);
}

} // namespace

constinit const Style kAlpineStyle = {
    .key = "alpine",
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
    .shape = ShapeAlpine,
};

} // namespace trackgen
