// DrawVoxel's march against the plain column-by-column march, and the terrain
// drawn first with the sky above it against the sky drawn whole with the
// plain march over it: every pixel, every depth and the camera height must
// come out the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/enhanced.h"
#include "render/frame_setup.h"
#include "render/renderers.h"
#include "render_scene.h"

namespace {

using render_test::Scene;

constexpr LONG Cell = 16384;
constexpr LONG Step = 8192;

// A small deterministic generator (xorshift) so that failures repeat.
struct Random {
    std::uint32_t State;
    std::uint32_t Next() {
        State ^= State << 13;
        State ^= State >> 17;
        State ^= State << 5;
        return State;
    }
    LONG Between(LONG low, LONG high) { return low + LONG(Next() % std::uint32_t(high - low + 1)); }
};

enum class Landscape { Flat, Hills, Noise, Walls, High, Islands, Terraces };
const char* const LandscapeNames[] = {"flat", "hills",   "noise",   "walls",
                                      "high", "islands", "terraces"};
constexpr int Landscapes = 7;

void MakeLandscape(Scene& scene, Landscape kind, Random& random) {
    for (int r = 0; r < 1024; ++r)
        for (int c = 0; c < 1024; ++c) {
            UBYTE height = 0;
            switch (kind) {
            case Landscape::Flat:
                height = 0;
                break;
            case Landscape::Hills:
                height = UBYTE(((r * 3 + c * 5) & 255) ^ ((r * c) >> 7));
                break;
            case Landscape::Noise:
                height = UBYTE(random.Next() >> 24);
                break;
            case Landscape::Walls:
                height = (r % 37 == 0 || c % 53 == 0) ? 255 : 10;
                break;
            case Landscape::High:
                height = 255;
                break;
            case Landscape::Islands: {
                // Cones on open water, some cut off by the map's edge.
                const int dr = (r & 127) - 64, dc = (c & 127) - 40;
                height = UBYTE(std::max(0, 250 - 6 * (std::abs(dr) + std::abs(dc))));
                break;
            }
            case Landscape::Terraces:
                height = UBYTE((r / 64 + c / 48) * 23);
                break;
            }
            scene.SetCell(r, c, height, UBYTE(random.Next() >> 24));
        }
    for (int k = 0; k < 256; ++k)
        Scene::SetEntry(scene.TexturePalette.data(), k,
                        {UBYTE(random.Next()), UBYTE(random.Next()), UBYTE(random.Next())},
                        UBYTE(random.Next()));
    // A sky picture and palette of random bytes, from their own generator.
    Random sky{0x5EED0000u + std::uint32_t(kind)};
    for (UBYTE& b : scene.SkyMap)
        b = UBYTE(sky.Next() >> 24);
}

struct Camera {
    LONG X, Y, Z, Roll, Pitch, Yaw, FocalLength, ScreenWidth, ScreenHeight;
};

std::string Describe(const Camera& c, LONG size, const char* landscape) {
    return std::string(landscape) + " size " + std::to_string(size) + " camera (" +
           std::to_string(c.X) + ", " + std::to_string(c.Y) + ", " + std::to_string(c.Z) +
           ") roll " + std::to_string(c.Roll) + " pitch " + std::to_string(c.Pitch) + " yaw " +
           std::to_string(c.Yaw) + " focal " + std::to_string(c.FocalLength) + " window " +
           std::to_string(c.ScreenWidth) + " x " + std::to_string(c.ScreenHeight);
}

// Draws one frame with the given renderer from a fixed sky and depth
// picture; returns the chunky buffer, the depth buffer and the camera height.
struct Frame {
    std::vector<UBYTE> Pixels;
    std::vector<LONG> Depths;
    LONG Z;
};

Frame DrawWith(Scene& scene, const Camera& c, void (*draw)()) {
    for (size_t i = 0; i < scene.Pixels.size(); ++i)
        scene.Pixels[i] = UBYTE(i * 7);
    const LONG entries = scene.Display.Width * scene.Display.Height;
    for (LONG i = 0; i < entries; ++i)
        ZBuffer[i] = i & 1 ? render_test::SkyDepth : i * 3;
    ViewSpec.X = c.X, ViewSpec.Y = c.Y, ViewSpec.Z = c.Z;
    ViewSpec.Roll = c.Roll, ViewSpec.Pitch = c.Pitch, ViewSpec.Yaw = c.Yaw;
    ViewSpec.FocalLength = c.FocalLength;
    ViewSpec.ScreenWidth = c.ScreenWidth;
    ViewSpec.ScreenHeight = c.ScreenHeight;
    draw();
    return {scene.Pixels, std::vector<LONG>(ZBuffer, ZBuffer + entries), ViewSpec.Z};
}

// DrawVoxel as this processor runs it, and the lookup of processors
// without BMI2.
const struct Path {
    const char* Name;
    void (*Draw)();
} Paths[] = {{"DrawVoxel", DrawVoxel}, {"shifts and masks", DrawVoxel_ShiftsAndMasks}};

// The whole sky and terrain: every march first, then the sky above it,
// against the sky drawn whole and the plain march over it.
const Path SkyAboveTerrain[] = {
    {"DrawVoxel, DrawSkyAboveTerrain",
     [] {
         DrawVoxel();
         DrawSkyAboveTerrain();
     }},
    {"shifts and masks, DrawSkyAboveTerrain",
     [] {
         DrawVoxel_ShiftsAndMasks();
         DrawSkyAboveTerrain();
     }},
    {"one by one, DrawSkyAboveTerrain",
     [] {
         DrawVoxel_OneByOne();
         DrawSkyAboveTerrain();
     }},
};
void SkyThenPlainTerrain() {
    DrawSky();
    DrawVoxel_OneByOne();
}

void ExpectSame(const Scene& scene, const Frame& fast, const Frame& plain,
                const std::string& what) {
    ASSERT_EQ(fast.Z, plain.Z) << what << ": camera height";
    const size_t bytesPerRow = size_t(scene.Display.BytesPerRow);
    const size_t width = size_t(scene.Display.Width);
    for (size_t i = 0; i < plain.Pixels.size(); ++i)
        ASSERT_EQ(fast.Pixels[i], plain.Pixels[i])
            << what << ": byte " << i % bytesPerRow << " of row " << i / bytesPerRow
            << ", expected " << int(plain.Pixels[i]) << ", got " << int(fast.Pixels[i]);
    for (size_t i = 0; i < plain.Depths.size(); ++i)
        ASSERT_EQ(fast.Depths[i], plain.Depths[i])
            << what << ": depth of pixel " << i % width << ", " << i / width << ", expected "
            << plain.Depths[i] << ", got " << fast.Depths[i];
}

void ExpectSameFrame(Scene& scene, const Camera& camera, LONG size, const char* landscape) {
    scene.SetViewSize(size);
    Frame plain = DrawWith(scene, camera, DrawVoxel_OneByOne);
    for (const Path& path : Paths)
        ExpectSame(scene, DrawWith(scene, camera, path.Draw), plain,
                   Describe(camera, size, landscape) + ", " + path.Name);
    // With the sky: the camera's roll and none (level rows, copied rows),
    // the sky's rows wrapping and clamped.
    const EnhancedSettings saved = Enhanced;
    for (const LONG roll : {camera.Roll, LONG(0)})
        for (const bool clamp : {false, true}) {
            Camera view = camera;
            view.Roll = roll;
            Enhanced.ClampSkyRows = clamp;
            const Frame whole = DrawWith(scene, view, SkyThenPlainTerrain);
            for (const Path& path : SkyAboveTerrain)
                ExpectSame(scene, DrawWith(scene, view, path.Draw), whole,
                           Describe(view, size, landscape) + (clamp ? ", clamped sky, " : ", ") +
                               path.Name);
        }
    Enhanced = saved;
}

TEST(DrawVoxelPaths, MatchThePlainMarchInTheWorkedScenes) {
    // The flat map, the ground-level sample, the close wall and the map edge,
    // at the standard projection.
    const struct {
        Landscape Kind;
        Camera View;
    } scenes[] = {
        {Landscape::Flat,
         {500 * Cell + Cell / 2, 500 * Cell + Cell / 2, 40 * Step, 0, 0, 0, 16384, 18000, 16000}},
        {Landscape::Flat, {1023 * Cell + Cell / 2, -Cell / 2, 0, 0, 0, 720, 16384, 18000, 16000}},
        {Landscape::High,
         {500 * Cell + Cell / 2, 500 * Cell + Cell / 2, 0, 0, 0, 0, 16384, 18000, 16000}},
        {Landscape::Walls, {INT_MAX, INT_MIN, 300 * Step, 0, 0, 0, 16384, 18000, 16000}},
        {Landscape::Hills, {INT_MIN, INT_MAX, INT_MAX - 10, 300, 1000, 2000, 16384, 18000, 16000}},
        // Open air over low ground: low between the islands, high above the
        // terraces, and rising rays that wrap past the top of the height
        // range onto the ground.
        {Landscape::Islands, {8 * Cell, 40 * Cell, 40 * Step, 0, 0, 200, 16384, 18000, 16000}},
        {Landscape::Islands,
         {100 * Cell, 3 * Cell, 300 * Step, 100, 2700, 900, 16384, 18000, 16000}},
        {Landscape::Terraces,
         {7 * Cell, 900 * Cell, 600 * Step, 0, 200, 1500, 16384, 18000, 16000}},
        {Landscape::Flat, {0, 0, INT_MAX - 20 * Step, 0, -300, 0, 16384, 18000, 16000}},
    };
    Random random{12345};
    for (const auto& s : scenes) {
        Scene scene;
        MakeLandscape(scene, s.Kind, random);
        for (LONG size = 0; size <= 10; ++size)
            ExpectSameFrame(scene, s.View, size, LandscapeNames[int(s.Kind)]);
    }
}

TEST(DrawVoxelPaths, MatchThePlainMarchFromRandomCamerasOverRandomLandscapes) {
    Random random{0x9E3779B9u};
    for (int kind = 0; kind < Landscapes; ++kind) {
        Scene scene;
        MakeLandscape(scene, Landscape(kind), random);
        for (int i = 0; i < 24; ++i) {
            Camera c{};
            c.X = LONG(random.Next());
            c.Y = LONG(random.Next());
            // Mostly near the ground; sometimes anywhere in the 32-bit range.
            c.Z = i % 4 == 3 ? LONG(random.Next()) : random.Between(0, 400) * Step;
            c.Roll = random.Between(-2880, 2880);
            c.Pitch = i % 3 == 0 ? 0 : random.Between(-1440, 1440);
            c.Yaw = random.Between(-2880, 2880);
            // The standard projection, or a random one.
            const bool standard = i % 2 == 0;
            c.FocalLength = standard ? 16384 : random.Between(1, 1 << 20);
            c.ScreenWidth = standard ? 18000 : random.Between(-100000, 100000);
            c.ScreenHeight = standard ? 16000 : random.Between(-100000, 100000);
            ExpectSameFrame(scene, c, random.Between(0, 10), LandscapeNames[kind]);
        }
    }
}

// Tall views spend more than 255 events an octave, and reaching by height
// adds octaves: the packed march must still match the plain one.
TEST(DrawVoxelPaths, MatchThePlainMarchAtLargeRenderSizesAndReachingByHeight) {
    const struct {
        LONG Width, Height;
        bool ReachByHeight;
        LONG Z; // height steps above the ground
    } cases[] = {
        {320, 1024, false, 40},   {320, 1080, true, 40}, {200, 800, true, 3000},
        {160, 1200, true, 60000}, {640, 512, true, 800}, {64, 2160, false, 40},
        {64, 2160, true, 500},
    };
    Random random{777};
    for (const auto& c : cases) {
        Scene scene(c.Width, c.Height);
        MakeLandscape(scene, Landscape::Hills, random);
        const EnhancedSettings saved = Enhanced;
        Enhanced.ReachByHeight = c.ReachByHeight;
        for (LONG size : {0, 3}) {
            const Camera camera{LONG(random.Next()),
                                LONG(random.Next()),
                                c.Z * Step,
                                random.Between(-200, 200),
                                random.Between(-100, 300),
                                random.Between(-2880, 2880),
                                16384,
                                18000,
                                16000};
            ExpectSameFrame(scene, camera, size,
                            c.ReachByHeight ? "hills, reaching by height" : "hills");
        }
        Enhanced = saved;
    }
}

// The sky above the terrain of another viewport is the whole sky.
TEST(DrawSkyAboveTerrain, DrawsTheWholeSkyWhenTheViewChangedSinceTheTerrain) {
    Random random{99};
    Scene scene;
    MakeLandscape(scene, Landscape::Hills, random);
    const Camera camera{300 * Cell, 200 * Cell, 60 * Step, 0, 100, 500, 16384, 18000, 16000};
    for (const LONG size : {0, 4, 10}) {
        scene.SetViewSize(size == 0 ? 4 : 0);
        DrawWith(scene, camera, DrawVoxel);
        scene.SetViewSize(size);
        const Frame whole = DrawWith(scene, camera, DrawSky);
        ExpectSame(scene, DrawWith(scene, camera, DrawSkyAboveTerrain), whole,
                   "size " + std::to_string(size));
    }
}

} // namespace
