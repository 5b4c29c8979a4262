#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "objects/object_setup.h"
#include "objects/objects.h"
#include "objects/sprite_spans.h"
#include "system/system.h"
#include "unit/render_scene.h"

namespace {

using render_test::Listed;
using render_test::Rgb;
using render_test::Scene;
using render_test::UntouchedByte;
using render_test::UntouchedDepth;

constexpr Rgb Untouched = {UntouchedByte, UntouchedByte, UntouchedByte};

// A square sprite picture of frames × size rows of size texels (shift
// log2(size)) and its palette; texel (x, y) of frame f is Texel(f, x, y),
// never 0, and entry k shows (k, 255 - k, seed).
struct Picture {
    Picture(int size, int shift, int frames, UBYTE seed) : Size(size), Shift(shift) {
        Pixels.resize(size_t(frames) * (size_t(size) << shift));
        for (int f = 0; f < frames; ++f)
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    At(f, x, y) = Texel(f, x, y);
        Palette.resize(2048);
        for (int k = 0; k < 256; ++k)
            Scene::SetEntry(Palette.data(), k, Colour(k, seed));
        Seed = seed;
    }
    static UBYTE Texel(int f, int x, int y) { return UBYTE(1 + (f * 31 + x + 64 * y) % 251); }
    static Rgb Colour(int k, UBYTE seed) { return {UBYTE(k), UBYTE(255 - k), seed}; }
    UBYTE& At(int f, int x, int y) {
        return Pixels[(size_t(f) * Size + y) * (size_t(1) << Shift) + x];
    }
    int Size, Shift;
    UBYTE Seed = 0;
    std::vector<UBYTE> Pixels;
    std::vector<UBYTE> Palette;
};

// An object of the worked set-up: ten cells ahead at eye height, 2 × 2
// cells, no length.
ObjectSpec MakeObject(Picture& picture, BYTE priority = 0) {
    ObjectSpec o{};
    o.Node.ln_Pri = priority;
    o.X = 163840;
    o.Width = o.Height = 32768;
    o.Pixels = picture.Pixels.data();
    o.Palette = picture.Palette.data();
    o.SpriteWidth = o.SpriteHeight = picture.Size;
    o.SpriteShift = picture.Shift;
    return o;
}

TEST(ObjectSetUp, WorkedBillboard) {
    Scene scene;
    Picture picture(64, 6, 1, 9);
    ObjectSpec object = MakeObject(picture);
    ObjectSetUp s;
    ASSERT_TRUE(SetUpObject(&object, 106, 256, &s));
    EXPECT_EQ(s.Corner.X, 163840 * 0);
    EXPECT_EQ(s.Corner.Y, -36328);
    EXPECT_EQ(s.Corner.Z, 34217);
    EXPECT_EQ(s.StepAcross.Y, 840);
    EXPECT_EQ(s.StepAcross.Z, 0);
    EXPECT_EQ(s.StepDown.Y, 0);
    EXPECT_EQ(s.StepDown.Z, -305);
    EXPECT_EQ(s.Depth, 163840);
}

TEST(ObjectSetUp, TheBankTurnTakesOneUnitOffEachStep) {
    // With Roll 0 the steps are (0, 169, 0) and (0, 0, -62) before the turn
    // by 2879 units and (0, 168, 0), (0, 0, -61) after it. At a depth of
    // FocalLength (16384) and a billboard of 256 × 256 on a 16-texel sprite,
    // step 14 scales by 16 × 16 / 16 = 16.
    Scene scene;
    Picture picture(16, 4, 1, 9);
    ObjectSpec object = MakeObject(picture);
    object.X = 16384 * 2;
    object.Width = object.Height = 256;
    ObjectSetUp s;
    ASSERT_TRUE(SetUpObject(&object, 106, 256, &s));
    EXPECT_EQ(s.StepAcross.Y, 2 * 168 * 16);
    EXPECT_EQ(s.StepDown.Z, 2 * -61 * 16);
}

TEST(ObjectSetUp, WhichObjectsAreNotSetUp) {
    Scene scene;
    Picture picture(64, 6, 1, 9);
    struct Case {
        const char* what;
        LONG x, y, width, height;
        bool drawn;
    };
    const Case cases[] = {
        {"one cell ahead", 16384, 0, 32768, 32768, false},
        {"one unit more", 16385, 0, 32768, 32768, true},
        {"across the seam, just behind", 16777000, 0, 32768, 32768, false},
        {"far left, outside the view", 163840, 400000, 32768, 32768, false},
        {"far right, outside the view", 163840, -400000, 32768, 32768, false},
        {"narrower than 256", 163840, 0, 255, 32768, false},
        {"lower than 256", 163840, 0, 32768, 255, false},
        {"no width", 163840, 0, 0, 32768, false},
        {"256 wide", 163840, 0, 256, 256, true},
    };
    ViewSpec.X = 100;
    for (const Case& c : cases) {
        ObjectSpec object = MakeObject(picture);
        object.X = c.x + (c.x == 16777000 ? 0 : 100);
        object.Y = c.y;
        object.Width = c.width;
        object.Height = c.height;
        ObjectSetUp s;
        EXPECT_EQ(SetUpObject(&object, 106, 256, &s), c.drawn) << c.what;
    }
    ObjectSpec noPicture = MakeObject(picture);
    noPicture.Pixels = nullptr;
    noPicture.Palette = nullptr;
    noPicture.SpriteWidth = noPicture.SpriteHeight = noPicture.SpriteShift = 0;
    ObjectSetUp s;
    EXPECT_FALSE(SetUpObject(&noPicture, 106, 256, &s)) << "an object without sprite";
}

TEST(DrawObjects, WorkedBillboardCoversColumns44To62AndRows59To112) {
    Scene scene;
    Picture picture(64, 6, 1, 9);
    ObjectSpec object = MakeObject(picture);
    Listed listed({&object});
    DrawObjects();
    for (LONG row = 0; row < 256; ++row) {
        for (LONG column = 0; column < 106; ++column) {
            const bool covered = column >= 44 && column <= 62 && row >= 59 && row <= 112;
            ASSERT_EQ(scene.Depth(column, row), covered ? 163840 : UntouchedDepth)
                << "column " << column << " row " << row;
            if (!covered) {
                ASSERT_EQ(scene.Pixel(column, row), Untouched);
            }
        }
    }
    // The top-left covered pixel shows texel column 2 of the picture's top row.
    EXPECT_EQ(scene.Pixel(44, 59), Picture::Colour(Picture::Texel(0, 2, 0), 9));
    // u = -36328 + 840 × 62 = 15752 (texel 61); v = 34217 - 305 × 112 = 57 (the bottom row).
    EXPECT_EQ(scene.Pixel(62, 112), Picture::Colour(Picture::Texel(0, 61, 63), 9));
}

TEST(DrawObjects, PriorityAboveTheMaximumIsNeverDrawn) {
    for (BYTE priority : {BYTE(1), BYTE(0), BYTE(-5)}) {
        Scene scene;
        Picture picture(64, 6, 1, 9);
        ObjectSpec object = MakeObject(picture, priority);
        Listed listed({&object});
        DrawObjects();
        EXPECT_EQ(scene.Depth(53, 80) == 163840, priority <= 0) << "priority " << int(priority);
    }
}

TEST(DrawObjects, StrictDepthTestAndTransparentTexels) {
    Scene scene;
    Picture first(64, 6, 1, 10);
    Picture second(64, 6, 1, 20);
    Picture behind(64, 6, 1, 30);
    // The first object's texels in its left half are transparent.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x)
            first.At(0, x, y) = 0;
    ObjectSpec a = MakeObject(first, 5);
    ObjectSpec b = MakeObject(second, 5); // same depth, later in the list
    ObjectSpec c = MakeObject(behind, 0);
    c.X = 163840 + 16384; // one cell further
    c.Width = c.Height = 65536;
    Listed listed({&a, &b, &c});
    ViewSpec.MaxObjectPriority = 5;
    DrawObjects();
    // Right half: the first object keeps its pixels against the second.
    EXPECT_EQ(scene.Pixel(60, 80).B, 10);
    EXPECT_EQ(scene.Depth(60, 80), 163840);
    // Left half: the first is transparent there, so the second shows.
    EXPECT_EQ(scene.Pixel(46, 80).B, 20);
    // Beside both: the one behind shows.
    EXPECT_EQ(scene.Pixel(40, 80).B, 30);
    EXPECT_EQ(scene.Depth(40, 80), 163840 + 16384);
}

TEST(DrawObjects, ATransparentTexelLeavesTerrainAndDepthForLaterObjects) {
    Scene scene;
    Picture front(64, 6, 1, 10);
    Picture behind(64, 6, 1, 30);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            front.At(0, x, y) = 0;
    ObjectSpec a = MakeObject(front);
    ObjectSpec c = MakeObject(behind);
    c.X = 163840 + 16384;
    Listed listed({&a, &c});
    scene.SetPixel(53, 80, {1, 2, 3});
    DrawObjects();
    EXPECT_NE(scene.Pixel(53, 80), (Rgb{1, 2, 3}));
    EXPECT_EQ(scene.Pixel(53, 80).B, 30);
    EXPECT_EQ(scene.Depth(53, 80), 163840 + 16384);
}

TEST(DrawObjects, NearerTerrainHidesTheBillboard) {
    Scene scene;
    Picture picture(64, 6, 1, 9);
    ObjectSpec object = MakeObject(picture);
    object.Length = 2 * 1000; // the depth test uses 163840 - 1000
    Listed listed({&object});
    for (LONG i = 0; i < 106 * 256; ++i)
        ZBuffer[i] = 162840; // as near as the billboard
    ZBuffer[80 * 106 + 50] = 162841;
    DrawObjects();
    EXPECT_EQ(scene.Depth(53, 80), 162840) << "equal depth: the terrain stays";
    EXPECT_EQ(scene.Pixel(53, 80), Untouched);
    EXPECT_EQ(scene.Depth(50, 80), 162840) << "one unit further: the billboard";
    EXPECT_NE(scene.Pixel(50, 80), Untouched);
}

TEST(DrawObjects, TheFrameBaseMovesByAFrame) {
    Scene scene;
    Picture picture(64, 7, 19, 9); // rows 128 apart, like the car
    ObjectSpec object = MakeObject(picture);
    object.Frame = 18;
    Listed listed({&object});
    DrawObjects();
    EXPECT_EQ(scene.Pixel(44, 59), Picture::Colour(Picture::Texel(18, 2, 0), 9));
}

TEST(DrawObjects, ObjectsAcrossTheSeamStandWhereTheyAre) {
    // Camera just before the seam, object just after it: 16384 × 10 ahead.
    Scene scene;
    Picture picture(64, 6, 1, 9);
    ObjectSpec object = MakeObject(picture);
    ViewSpec.X = 16777215 - 81920;
    object.X = 81920;
    Listed listed({&object});
    DrawObjects();
    EXPECT_EQ(scene.Depth(53, 80), 163840);
}

TEST(DrawObjects, TheViewRectangleBoundsEveryWrite) {
    Scene scene;
    scene.SetViewSize(6);
    Picture picture(64, 6, 1, 9);
    ObjectSpec object = MakeObject(picture);
    object.Width = object.Height = 16384 * 40; // larger than the view
    Listed listed({&object});
    DrawObjects();
    int drawn = 0;
    for (LONG row = 0; row < 256; ++row)
        for (LONG column = 0; column < 106; ++column) {
            if (!scene.InView(column, row)) {
                ASSERT_EQ(scene.Depth(column, row), UntouchedDepth) << column << ", " << row;
                ASSERT_EQ(scene.Pixel(column, row), Untouched) << column << ", " << row;
            } else {
                drawn += scene.Depth(column, row) == 163840;
            }
        }
    EXPECT_GT(drawn, 0);
}

} // namespace

namespace {

// DrawObjects (rows found by division or by table, nearest first, covered
// pixels passed over) against the plain pixel-by-pixel walk in list order, on
// random scenes: random cameras, random depth buffers and billboards of every
// size, some far enough out that coordinates wrap and the plain walk takes
// over. Crowded scenes stand the billboards close together in front of the
// camera, a third of them at the very spot of another (equal depths, where
// list order decides), so that most pixels are covered several times over.
void ExpectThePlainWalkOnRandomScenes(std::uint32_t seed, bool crowded) {
    std::mt19937 random(seed);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    long drawnPixels = 0;
    for (int scene = 0; scene < 60; ++scene) {
        std::vector<Picture> pictures;
        pictures.reserve(8);
        for (int i = 0; i < 8; ++i) {
            const int shift = pick(3, 7);
            pictures.emplace_back(1 << shift, shift, 2, UBYTE(i * 30));
            for (UBYTE& texel : pictures.back().Pixels)
                if (pick(0, 3) == 0) texel = 0;
        }
        // Half the pictures are listed sprites, whose shown spans per row
        // let the fast walk pass over transparent texels.
        std::vector<SpriteSpec> sprites(8);
        for (int i = 0; i < 8; ++i) {
            SpriteSpec& sprite = sprites[size_t(i)];
            sprite.File =
                static_cast<UBYTE*>(Alloc(ULONG(1024 + pictures[size_t(i)].Pixels.size()), 0));
            std::copy(pictures[size_t(i)].Palette.begin(),
                      pictures[size_t(i)].Palette.begin() + 1024, sprite.File);
            std::copy(pictures[size_t(i)].Pixels.begin(), pictures[size_t(i)].Pixels.end(),
                      sprite.File + 1024);
            sprite.Width = sprite.Height = pictures[size_t(i)].Size;
            sprite.Shift = pictures[size_t(i)].Shift;
            if (i % 2 == 0) MakeSpriteSpans(&sprite);
        }
        std::vector<ObjectSpec> objects(40);
        for (ObjectSpec& o : objects) {
            const size_t k = size_t(pick(0, 7));
            Picture& p = pictures[k];
            o = MakeObject(p, BYTE(pick(-3, 1)));
            o.Sprite = &sprites[k];
            o.Pixels = sprites[k].File + 1024;
            o.X = pick(-60, 60) * 8192 + pick(0, 8191);
            o.Y = pick(-60, 60) * 8192;
            o.Z = pick(-10, 10) * 8192;
            o.Width = pick(0, 3) == 0 ? pick(200, 4000) : pick(1, 8) * 16384;
            o.Height = pick(1, 8) * 16384;
            o.Length = pick(0, 4) * 16384;
            o.Frame = pick(0, 1);
            if (pick(0, 9) == 0) o.X = pick(0, 1) ? 8000000 : -8000000; // far: coordinates wrap
            if (crowded) {
                o.X = pick(3, 12) * 16384 + pick(0, 8191);
                o.Y = pick(-4, 4) * 8192;
                o.Z = pick(-1, 1) * 8192;
                if (&o != &objects[0] && pick(0, 2) == 0) {
                    const ObjectSpec& other = objects[size_t(pick(0, int(&o - &objects[0]) - 1))];
                    o.X = other.X, o.Y = other.Y, o.Z = other.Z, o.Length = other.Length;
                }
            }
        }
        ViewRecord view{};
        view.Roll = pick(0, 3) == 0 ? pick(0, 2879) : 0;
        view.Pitch = pick(-100, 100);
        view.Yaw = pick(0, 2879);
        if (crowded) view.Yaw = (pick(-30, 30) + 2880) % 2880; // towards them
        const LONG size = pick(0, 10);
        std::vector<UBYTE> pixels[2];
        std::vector<LONG> depths[2];
        std::vector<LONG> terrain(106 * 256);
        for (LONG& d : terrain)
            d = pick(0, 2) == 0 ? SkyDepth : pick(16384, 3000000);
        for (int run = 0; run < 2; ++run) {
            Scene s;
            ViewSpec.Roll = view.Roll, ViewSpec.Pitch = view.Pitch, ViewSpec.Yaw = view.Yaw;
            s.SetViewSize(size);
            std::copy(terrain.begin(), terrain.end(), ZBuffer);
            std::vector<ObjectSpec> copy = objects;
            std::vector<ObjectSpec*> listed;
            for (ObjectSpec& o : copy)
                listed.push_back(&o);
            Listed l(listed);
            if (run == 0)
                DrawObjects();
            else
                DrawObjects_Plain();
            pixels[run] = s.Pixels;
            depths[run].assign(ZBuffer, ZBuffer + 106 * 256);
        }
        for (SpriteSpec& sprite : sprites) {
            ForgetSpriteSpans(&sprite);
            Free(sprite.File);
        }
        ASSERT_EQ(pixels[0], pixels[1]) << "scene " << scene;
        ASSERT_EQ(depths[0], depths[1]) << "scene " << scene;
        for (size_t i = 0; i < terrain.size(); ++i)
            drawnPixels += depths[0][i] != terrain[i];
    }
    EXPECT_GT(drawnPixels, 60 * (crowded ? 3000 : 500)) << "the scenes draw billboards";
}

TEST(DrawObjects, MatchesThePlainWalkOnRandomScenes) {
    ExpectThePlainWalkOnRandomScenes(20261222, false);
}

TEST(DrawObjects, MatchesThePlainWalkOnCrowdedScenes) {
    ExpectThePlainWalkOnRandomScenes(20261223, true);
}

} // namespace
