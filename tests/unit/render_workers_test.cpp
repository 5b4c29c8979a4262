// The enhanced mode's render workers draw the same bits as one task: sky,
// terrain and billboards, at display sizes of every shape, whatever the
// thread count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "display/chunky_display.h"
#include "display/display.h"
#include "objects/objects.h"
#include "objects/sprite_spans.h"
#include "render/enhanced.h"
#include "render/maths.h"
#include "render/renderers.h"
#include "render/view.h"
#include "render/zbuffer.h"
#include "system/system.h"
#include "track/track.h"

namespace {

constexpr LONG CellUnits = 16384; // world units across one map cell
const int ThreadCounts[] = {1, 2, 3, 4, 8};

using Random = std::mt19937;
int Pick(Random& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

// A sprite of frames × size rows of size texels, a quarter of them
// transparent, in a sprite record (with shown spans when asked for).
struct Sprite {
    Sprite(Random& random, int shift, bool spans) : Size(1 << shift), Shift(shift) {
        const int frames = 2;
        Record.File = static_cast<UBYTE*>(Alloc(ULONG(1024 + frames * Size * Size), 0));
        for (int i = 0; i < 1024 + frames * Size * Size; ++i)
            Record.File[i] = UBYTE(i < 1024 || Pick(random, 0, 3) != 0 ? Pick(random, 1, 255) : 0);
        Record.Width = Record.Height = Size;
        Record.Shift = shift;
        Palette.resize(2048);
        for (UBYTE& b : Palette)
            b = UBYTE(Pick(random, 0, 255));
        if (spans) MakeSpriteSpans(&Record);
    }
    ~Sprite() {
        ForgetSpriteSpans(&Record);
        Free(Record.File);
    }
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;
    int Size, Shift;
    SpriteSpec Record{};
    std::vector<UBYTE> Palette;
};

// A display of any size over a landscape of hills, with its sky, a field of
// billboards and a car-sized one in front of the camera, all installed in
// the engine's globals for the scene's lifetime.
class WideScene {
  public:
    WideScene(Random& random, LONG width, LONG height)
        : Pixels(std::size_t(3 * width + 2) * height), Map(0x200000), TexturePalette(2048),
          SkyMap(1024 + 1024 * 128),
          Display(*C2PH_NewMemory(3 * width + 2, height, Pixels.data())) {
        SetDisplaySize(&Display, 0);
        saved = {mycb, TrackSpec, ViewSpec, ZBuffer, ObjectList};
        mycb = &Display;
        ZBuffer = nullptr;
        MakeZBuffer(&Display);
        const double a = Pick(random, 20, 60), b = Pick(random, 20, 60);
        for (int row = 0; row < 1024; ++row)
            for (int column = 0; column < 1024; ++column) {
                const double h =
                    110 + 60 * std::sin(column / a) * std::cos(row / b) + Pick(random, 0, 12);
                Map[2 * (row * 1024 + column)] = UBYTE(h);
                Map[2 * (row * 1024 + column) + 1] = UBYTE(Pick(random, 0, 255));
            }
        for (UBYTE& byte : TexturePalette)
            byte = UBYTE(Pick(random, 0, 255));
        for (UBYTE& byte : SkyMap)
            byte = UBYTE(Pick(random, 0, 255));
        TrackSpec.TerrainMap = Map.data();
        TrackSpec.TexturePalette = TexturePalette.data();
        TrackSpec.SkyMap = SkyMap.data();
        ViewSpec = ViewRecord{};
        SetFieldOfVision();
        for (int i = 0; i < 6; ++i)
            sprites.push_back(std::make_unique<Sprite>(random, Pick(random, 3, 7), i % 2 == 0));
        NewList(&ObjectList);
        Objects.resize(60);
    }
    ~WideScene() {
        Display.Dispose(&Display);
        Free(ZBuffer);
        mycb = saved.Display;
        TrackSpec = saved.Track;
        ViewSpec = saved.View;
        ZBuffer = saved.Depths;
        ObjectList = saved.Objects;
    }
    WideScene(const WideScene&) = delete;
    WideScene& operator=(const WideScene&) = delete;

    LONG GroundUnder(LONG x, LONG y) const {
        const ULONG column = (ULONG(x) >> 14) & 1023, row = (ULONG(y) >> 14) & 1023;
        return LONG(Map[2 * (row * 1024 + column)]) << 13;
    }
    // Billboards scattered around the camera, some far enough out that their
    // coordinates wrap, and one car-sized one just ahead of it.
    void PlaceObjects(Random& random) {
        NewList(&ObjectList);
        for (std::size_t i = 0; i < Objects.size(); ++i) {
            Sprite& s = *sprites[std::size_t(Pick(random, 0, int(sprites.size()) - 1))];
            ObjectSpec& o = Objects[i];
            o = ObjectSpec{};
            o.Node.ln_Pri = BYTE(Pick(random, -3, 1));
            o.Pixels = s.Record.File + 1024;
            o.Palette = s.Palette.data();
            o.Sprite = &s.Record;
            o.SpriteWidth = o.SpriteHeight = s.Size;
            o.SpriteShift = s.Shift;
            o.Frame = Pick(random, 0, 1);
            o.X = ViewSpec.X + Pick(random, -40, 40) * CellUnits / 2 + Pick(random, 0, 8191);
            o.Y = ViewSpec.Y + Pick(random, -40, 40) * CellUnits / 2;
            if (Pick(random, 0, 9) == 0)
                o.X = ViewSpec.X + (Pick(random, 0, 1) ? 8000000 : -8000000);
            o.Z = GroundUnder(o.X, o.Y) + Pick(random, 0, 8) * 8192;
            o.Width =
                Pick(random, 0, 4) == 0 ? Pick(random, 300, 4000) : Pick(random, 1, 8) * CellUnits;
            o.Height = Pick(random, 1, 8) * CellUnits;
            o.Length = Pick(random, 0, 4) * CellUnits;
        }
        // The car: 60 × 28 × 65 cells' worth of world units, a few cells ahead.
        ObjectSpec& car = Objects.back();
        car.Node.ln_Pri = -128;
        car.Width = 983040, car.Height = 458752, car.Length = 1064960;
        const double yaw = ViewSpec.Yaw * 2 * M_PI / 2880;
        car.X = ViewSpec.X + LONG(6 * CellUnits * std::cos(yaw));
        car.Y = ViewSpec.Y + LONG(6 * CellUnits * std::sin(yaw));
        car.Z = GroundUnder(car.X, car.Y);
        for (ObjectSpec& o : Objects)
            Enqueue(&ObjectList, &o.Node);
    }

    // Sky, terrain and billboards on the given number of threads; with
    // skyAboveTerrain the terrain first, then the sky above it, as the frame
    // pipelines draw them.
    void Draw(int threads, bool skyAboveTerrain = false) {
        Enhanced.Threads = threads;
        if (skyAboveTerrain) {
            DrawVoxel();
            DrawSkyAboveTerrain();
        } else {
            DrawSky();
            DrawVoxel();
        }
        DrawObjects();
        Enhanced.Threads = 1;
    }
    std::vector<LONG> Depths() const {
        return {ZBuffer, ZBuffer + std::size_t(Display.Width) * Display.Height};
    }

    std::vector<UBYTE> Pixels;
    std::vector<UBYTE> Map, TexturePalette, SkyMap;
    ChunkyDisplay& Display; // two bytes past each row's last pixel, as on the screen
    std::vector<ObjectSpec> Objects;

  private:
    std::vector<std::unique_ptr<Sprite>> sprites;
    struct Saved {
        ChunkyDisplay* Display;
        TrackRecord Track;
        ViewRecord View;
        LONG* Depths;
        List Objects;
    } saved;
};

// The enhanced mode's choices for the length of a test.
class EnhancedOn {
  public:
    EnhancedOn() {
        Enhanced.On = true;
        Enhanced.ReachByHeight = true;
        Enhanced.ClampSkyRows = true;
    }
    ~EnhancedOn() { Enhanced = EnhancedSettings{}; }
};

// What one frame showed: the picture, the depths, and whether it held sky,
// terrain and billboards.
struct Seen {
    long Sky = 0, Ground = 0, Billboard = 0;
};

// Draws the frame of the current camera on one thread and on every other
// thread count from the same starting buffers, and compares pixels and
// depths.
void ExpectSameOnEveryThreadCount(WideScene& scene, const std::string& what, Seen& seen) {
    // Leftovers of the frame before, as a real frame has them; then the same
    // with every byte and depth changed, so that a pixel left undrawn shows.
    scene.Draw(1);
    const std::vector<UBYTE> leftPixels = scene.Pixels;
    const std::vector<LONG> leftDepths = scene.Depths();
    std::vector<UBYTE> changedPixels = leftPixels;
    std::vector<LONG> changedDepths = leftDepths;
    for (UBYTE& b : changedPixels)
        b ^= 0xA5;
    for (LONG& d : changedDepths)
        d ^= 0x11;
    const struct {
        const char* Name;
        const std::vector<UBYTE>& Pixels;
        const std::vector<LONG>& Depths;
    } starts[] = {{"after the same frame", leftPixels, leftDepths},
                  {"after a changed frame", changedPixels, changedDepths}};
    for (const auto& start : starts) {
        auto restart = [&] {
            scene.Pixels = start.Pixels;
            std::copy(start.Depths.begin(), start.Depths.end(), ZBuffer);
        };
        restart();
        Enhanced.Threads = 1;
        DrawSky();
        DrawVoxel();
        const std::vector<LONG> terrain = scene.Depths();
        DrawObjects();
        const std::vector<UBYTE> pixels = scene.Pixels;
        const std::vector<LONG> depths = scene.Depths();
        for (std::size_t i = 0; i < depths.size(); ++i) {
            seen.Sky += depths[i] == SkyDepth;
            seen.Ground += terrain[i] != SkyDepth;
            seen.Billboard += depths[i] != terrain[i];
        }
        // The sky drawn whole before the terrain on every other thread count,
        // and above the terrain on every thread count.
        for (const bool above : {false, true})
            for (int threads : ThreadCounts) {
                if (threads == 1 && !above) continue;
                const std::string how =
                    what + ", " + start.Name + ", on " + std::to_string(threads) + " threads" +
                    (above ? ", the sky above the terrain" : ", the sky before the terrain");
                restart();
                scene.Draw(threads, above);
                ASSERT_TRUE(scene.Pixels == pixels) << how << ": pixels";
                ASSERT_TRUE(scene.Depths() == depths) << how << ": depths";
            }
    }
}

struct Size {
    LONG Width, Height, ViewSize;
};
const Size Sizes[] = {
    {106, 256, 0},                                // the designed display
    {333, 191, 3},                                // odd both ways, inside a border
    {640, 480, 0}, {1281, 721, 1}, {97, 1000, 0}, // narrower than the workers' bands
};

TEST(RenderWorkers, RandomCamerasDrawTheSameOnEveryThreadCount) {
    EnhancedOn enhanced;
    Random random(20261222);
    Seen seen;
    for (const Size& size : Sizes) {
        WideScene scene(random, size.Width, size.Height);
        SetDisplaySize(&scene.Display, size.ViewSize);
        for (int camera = 0; camera < 6; ++camera) {
            ViewSpec.X = Pick(random, 0, 1 << 24);
            ViewSpec.Y = Pick(random, 0, 1 << 24);
            ViewSpec.Z =
                scene.GroundUnder(ViewSpec.X, ViewSpec.Y) +
                (Pick(random, 0, 3) == 0 ? Pick(random, 300, 3000) : Pick(random, 40, 120)) * 8192;
            ViewSpec.Yaw = Pick(random, 0, 2879);
            ViewSpec.Pitch =
                Pick(random, 0, 2) == 0 ? Pick(random, 0, 2879) : Pick(random, -150, 150);
            ViewSpec.Roll = Pick(random, 0, 2) == 0 ? Pick(random, 0, 2879) : 0;
            scene.PlaceObjects(random);
            ExpectSameOnEveryThreadCount(scene,
                                         std::to_string(size.Width) + " x " +
                                             std::to_string(size.Height) + ", camera " +
                                             std::to_string(camera),
                                         seen);
        }
    }
    EXPECT_GT(seen.Sky, 0) << "some frames show sky";
    EXPECT_GT(seen.Ground, 0) << "some frames show terrain";
    EXPECT_GT(seen.Billboard, 10000) << "some frames show billboards";
}

// A lap: low over the hills, climbing, banking through a turn, pitching down
// toward the ground and up again, past the billboards.
TEST(RenderWorkers, AFlightDrawsTheSameOnEveryThreadCount) {
    EnhancedOn enhanced;
    Random random(7);
    Seen seen;
    for (const Size& size : {Sizes[1], Sizes[3]}) {
        WideScene scene(random, size.Width, size.Height);
        ViewSpec.X = 300 * CellUnits, ViewSpec.Y = 500 * CellUnits;
        ViewSpec.Z = scene.GroundUnder(ViewSpec.X, ViewSpec.Y) + 60 * 8192;
        scene.PlaceObjects(random);
        for (int frame = 0; frame < 40; ++frame) {
            const double yaw = ViewSpec.Yaw * 2 * M_PI / 2880;
            ViewSpec.X += LONG(CellUnits * std::cos(yaw));
            ViewSpec.Y += LONG(CellUnits * std::sin(yaw));
            if (frame >= 10 && frame < 20) ViewSpec.Z += 100 * 8192; // climbing
            if (frame >= 15 && frame < 30) ViewSpec.Roll = NormaliseAngle(ViewSpec.Roll + 40);
            if (frame >= 15 && frame < 30) ViewSpec.Yaw = NormaliseAngle(ViewSpec.Yaw + 30);
            if (frame >= 25 && frame < 35) ViewSpec.Pitch = NormaliseAngle(ViewSpec.Pitch + 60);
            if (frame >= 35) ViewSpec.Pitch = NormaliseAngle(ViewSpec.Pitch - 120);
            ExpectSameOnEveryThreadCount(
                scene, std::to_string(size.Width) + " wide, frame " + std::to_string(frame), seen);
        }
    }
    EXPECT_GT(seen.Sky, 0);
    EXPECT_GT(seen.Ground, 0);
    EXPECT_GT(seen.Billboard, 0);
}

} // namespace
