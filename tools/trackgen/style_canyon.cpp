// The desert canyon style: terraced mesas of banded rock cut by dry canyons,
// the course along the canyon floors. Its materials, its shape function and
// its row of the style table.
#include "style_common.h"

#include "noise.h"

#include <algorithm>
#include <cmath>

namespace trackgen {

namespace {

// The materials by name: their indices into the row's materials and the
// land's material grid.
namespace canyon {
enum Material : int { Sand, RedRock, PaleRock, DarkRock, MesaTop, Road, Scrub, Wash };
static_assert(Road == kRoadMaterial);
} // namespace canyon

// The height of the canyon floors.
constexpr double kFloorHeight = 34;

// Terraced plateaus, flat benches with steep risers, cut by canyons where
// the ridged noise crests.
void RaiseMesas(Land& land, std::uint32_t s) {
    for (int y = 0; y < kGridSize; y++)
        for (int x = 0; x < kGridSize; x++) {
            double wx, wy;
            Warp(x, y, 40, s + 3, wx, wy);
            double plateau = Fbm(wx, wy, kGridSize, 3, 6, 0.45, s);
            double h = 120 + 150 * plateau;
            const double step = 26;
            double k = std::floor(h / step), f = h / step - k;
            h = (k + SmoothStep(0.55, 0.9, f)) * step + 3 * Fbm(x, y, kGridSize, 16, 3, 0.5, s + 7);
            double channel = RidgedFbm(wx, wy, kGridSize, 3, 5, 0.5, s + 13);
            h = Lerp(h, kFloorHeight, SmoothStep(0.52, 0.68, channel));
            land.height.At(x, y) = static_cast<float>(std::max(h, kFloorHeight - 2));
        }
}

// A canyon cut for the course before it is laid in, along a preview of it
// made from a copy of the random state.
void CutCourseCanyon(Land& land, const CourseShape& shape, const Random& random, std::uint32_t s) {
    Random courseRandom = random;
    Course preview = MakeCourse(land.height, shape, courseRandom);
    CourseField corridor = MeasureCourse(preview, 60);
    for (int y = 0; y < kGridSize; y++)
        for (int x = 0; x < kGridSize; x++) {
            double d = corridor.distance.At(x, y);
            double wall = SmoothStep(18, 34, d + 6 * Fbm(x, y, kGridSize, 12, 3, 0.5, s + 17));
            float& h = land.height.At(x, y);
            h = static_cast<float>(Lerp(kFloorHeight + 2, h, wall));
        }
}

// Every sample's material: banded rock strata on the steep walls, sand,
// washes and scrub on the floors (with ripples), mesa tops above.
void PaintMaterials(Land& land, const Fields& fields, std::uint32_t s) {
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
            } else if (h < kFloorHeight + 6) {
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
}

// Where the scenery grows.
constexpr SceneryRule kScenery[] = {
    {SpriteKind::Saguaro, canyon::Sand, 0, 255, 0.3, 0.10, 22, 44, 25},
    {SpriteKind::Saguaro, canyon::Scrub, 0, 255, 0.3, 0.25, 20, 40, 25},
    {SpriteKind::Boulder, canyon::Sand, 0, 255, 0.5, 0.05, 18, 14, 20},
    {SpriteKind::Hoodoo, canyon::MesaTop, 0, 255, 0.4, 0.05, 14, 56, 20},
    {SpriteKind::Boulder, canyon::MesaTop, 0, 255, 0.45, 0.06, 20, 15, 20},
    {SpriteKind::Saguaro, canyon::Wash, 0, 255, 0.2, 0.03, 20, 40, 25},
};

void ShapeCanyon(Land& land, std::uint64_t seed) {
    Random random(seed ^ 0x43616E79ull);
    const std::uint32_t s = SeedOf(seed, 2);
    RaiseMesas(land, s);
    ErodeHydraulic(land.height, 30000, random, 0.6);
    CourseShape shape;
    shape.radius = 165;
    shape.halfWidth = 12;
    shape.shoulder = 8;
    shape.minHeight = kFloorHeight;
    shape.maxGrade = 0.12;
    CutCourseCanyon(land, shape, random, s);
    Fields fields = LayCourse(land, shape, random);
    land.course.verge = 2;
    land.course.vergeMaterial = canyon::Wash;
    FillTexture(land, s + 40, 1.4);
    PaintMaterials(land, fields, s);
    PaintRoad(land, fields.course);
    PlaceScenery(land, fields, kScenery, random, 300);
}

} // namespace

constinit const Style kCanyonStyle = {
    .key = "canyon",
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
    .shape = ShapeCanyon,
};

} // namespace trackgen
