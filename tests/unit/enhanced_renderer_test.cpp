// The enhanced renderer on small in-memory scenes: one projection for the
// terrain and the billboards at any shape, the same scene at every size, the
// same picture on any number of threads, a steady far terrain in a slow pan,
// the haze meeting the sky without a band, the near plane, and the track's
// own sky picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "enhanced/assets.h"
#include "enhanced/renderer.h"
#include "objects/objects.h"
#include "render/enhanced.h"
#include "render/view.h"
#include "system/system.h"
#include "unit/render_scene.h"

namespace {

using render_test::Listed;
using render_test::Rgb;
using render_test::Scene;

constexpr double Cell = 16384.0;
constexpr double Step = 8192.0;

// The enhanced renderer's settings for the test's lifetime, and its levels
// and pictures dropped after it.
class EnhancedOn {
  public:
    explicit EnhancedOn(int threads = 1) : saved(Enhanced) {
        Enhanced.On = Enhanced.OwnRenderer = true;
        Enhanced.Threads = threads;
    }
    ~EnhancedOn() {
        Enhanced = saved;
        EnhancedRenderer_Cleanup();
        EnhancedTrackLook = EnhancedLook{};
    }

  private:
    EnhancedSettings saved;
};

// Smooth rolling hills with colours that vary from cell to cell, a sky of
// rows from blue to white.
void RollingHills(Scene& s) {
    for (int r = 0; r < 1024; ++r)
        for (int c = 0; c < 1024; ++c) {
            const double h = 70 + 45 * std::sin(c * 0.049) * std::cos(r * 0.061);
            s.SetCell(r, c, UBYTE(h), UBYTE((c * 7 + r * 13) & 255));
        }
    for (int k = 0; k < 256; ++k) {
        Scene::SetEntry(s.TexturePalette.data(), k, {UBYTE(40 + k / 3), UBYTE(90 + k / 4), 30});
        Scene::SetEntry(s.SkyMap.data(), k, {UBYTE(k), UBYTE(k), 255});
    }
    for (int row = 0; row < 128; ++row)
        for (int col = 0; col < 1024; ++col)
            s.SkyMap[1024 + row * 1024 + col] = UBYTE(row * 2);
}

void Camera(double xCells, double yCells, double zSteps, LONG yaw, LONG pitch, LONG roll) {
    ViewSpec.X = LONG(xCells * Cell), ViewSpec.Y = LONG(yCells * Cell);
    ViewSpec.Z = LONG(zSteps * Step);
    ViewSpec.Yaw = yaw, ViewSpec.Pitch = pitch, ViewSpec.Roll = roll;
}

// A one-colour square sprite and its object.
struct Sprite {
    explicit Sprite(Rgb colour) : Pixels(64 * 64, 1), Palette(2048, 0) {
        Scene::SetEntry(Palette.data(), 1, colour);
        Object.Pixels = Pixels.data();
        Object.Palette = Palette.data();
        Object.SpriteWidth = Object.SpriteHeight = 64;
        Object.SpriteShift = 6;
        Object.Width = Object.Height = LONG(2 * Cell);
    }
    std::vector<UBYTE> Pixels, Palette;
    ObjectSpec Object{};
};

struct Frame {
    LONG Width = 0, Height = 0;
    std::vector<UBYTE> Pixels;
    std::vector<LONG> Depths;
};

// One whole frame of the scene's display, view filling it.
Frame Draw(Scene& s) {
    s.SetViewSize(0);
    EnhancedDrawFrame();
    Frame f{s.Display.Width, s.Display.Height, s.Pixels,
            std::vector<LONG>(ZBuffer, ZBuffer + s.Display.Width * s.Display.Height)};
    return f;
}

// A frame of w × h drawn from the same camera on a scene like s.
template <typename SetUp> Frame DrawAt(LONG w, LONG h, SetUp setUp) {
    Scene s(w, h);
    setUp(s);
    EnhancedRenderer_Load();
    return Draw(s);
}

// The 2 × 2 box-filtered picture of a frame of twice the size.
std::vector<double> Halved(const Frame& big) {
    const LONG w = big.Width / 2, h = big.Height / 2;
    std::vector<double> out(size_t(w) * h * 3);
    for (LONG y = 0; y < h; ++y)
        for (LONG x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) {
                double sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += big.Pixels[(size_t(2 * y + dy) * big.Width + 2 * x + dx) * 3 + k];
                out[(size_t(y) * w + x) * 3 + k] = sum / 4;
            }
    return out;
}

double MeanDifference(const std::vector<double>& a, const Frame& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::fabs(a[i] - b.Pixels[i]);
    return sum / double(a.size());
}

// The topmost row in each column of the terrain nearer than a depth (the
// view's height when a column has none).
std::vector<LONG> TerrainTops(const Frame& f, LONG nearer) {
    std::vector<LONG> tops(size_t(f.Width), f.Height);
    for (LONG x = 0; x < f.Width; ++x)
        for (LONG y = 0; y < f.Height; ++y)
            if (f.Depths[size_t(y) * f.Width + x] < nearer) {
                tops[size_t(x)] = y;
                break;
            }
    return tops;
}

// A peak (a cone of 45 degrees) on a flat plain, off the viewing axis: found by the terrain where
// the projection puts it, at every shape of the view, the same number of
// view heights from the axis (the vertical field of vision is kept, the
// horizontal one widens); the billboard standing on it is drawn there too.
TEST(EnhancedRenderer, TerrainAndBillboardsShareOneProjectionAtEveryShape) {
    EnhancedOn on;
    const auto plainWithPeak = [](Scene& s) {
        s.FillMap(10, 1);
        for (int r = 452; r <= 572; ++r)
            for (int c = 452; c <= 572; ++c) {
                const int d = std::max(std::abs(r - 512), std::abs(c - 512));
                s.SetCell(r, c, UBYTE(10 + 2 * (60 - d)), 1);
            }
        Scene::SetEntry(s.TexturePalette.data(), 1, {90, 140, 60});
        Camera(400, 540, 250, 0, 0, 0);
    };
    // The peak's top: the centre of cell (512, 512), 130 steps up.
    const double peakX = 512.5 * Cell - 400 * Cell, peakY = 512.5 * Cell - 540 * Cell;
    const double peakZ = 130 * Step - 250 * Step;
    struct Size {
        LONG W, H;
    };
    double firstAcross = 0, firstDown = 0;
    for (const Size size :
         {Size{320, 240}, Size{640, 360}, Size{840, 360}, Size{300, 300}, Size{270, 480}}) {
        const Frame f = DrawAt(size.W, size.H, plainWithPeak);
        // The topmost pixel of the terrain nearer than the plain behind the peak.
        const std::vector<LONG> tops = TerrainTops(f, LONG(130 * Cell));
        // (The middle of the columns that reach the top row.)
        const auto highest = std::min_element(tops.begin(), tops.end());
        const auto last = std::find_if(highest, tops.end(), [&](LONG t) { return t != *highest; });
        const double column = double((highest - tops.begin()) + (last - tops.begin())) / 2,
                     row = double(*highest);
        const EnhancedCamera camera = EnhancedCamera_Make(size.W, size.H);
        double pc = 0, pr = 0, depth = 0;
        ASSERT_TRUE(EnhancedCamera_Project(camera, peakX, peakY, peakZ, &pc, &pr, &depth));
        EXPECT_NEAR(column, pc, 2.0) << size.W << "x" << size.H;
        EXPECT_NEAR(row, pr, 1.5) << size.W << "x" << size.H;
        const double across = (column - size.W / 2.0) / size.H, down = row / size.H;
        if (firstDown == 0) firstAcross = across, firstDown = down;
        EXPECT_NEAR(across, firstAcross, 2.0 / 240) << size.W << "x" << size.H;
        EXPECT_NEAR(down, firstDown, 1.5 / 240) << size.W << "x" << size.H;

        // A red billboard on the peak, its bottom edge on the top.
        Sprite sign({255, 0, 0});
        sign.Object.Width = sign.Object.Height = LONG(6 * Cell);
        sign.Object.X = LONG(512.5 * Cell), sign.Object.Y = LONG(512.5 * Cell);
        sign.Object.Z = LONG(130 * Step + 3 * Cell);
        Listed listed({&sign.Object});
        Scene s(size.W, size.H);
        plainWithPeak(s);
        EnhancedRenderer_Load();
        Draw(s);
        const Rgb above = s.Pixel(LONG(pc), LONG(pr) - 3);
        EXPECT_EQ(above, (Rgb{255, 0, 0})) << size.W << "x" << size.H;
        EnhancedRenderer_Cleanup();
    }
}

// Twice the width and height, box-filtered 2 × 2, against the size itself:
// the mean difference of a channel stays within MostMeanDifference (measured
// 0.5 to 1.4 over these cases; the differences are the silhouettes'
// antialiasing and the finer levels read at the larger size).
TEST(EnhancedRenderer, TheSameSceneAtEverySize) {
    constexpr double MostMeanDifference = 2.5;
    EnhancedOn on;
    struct Case {
        LONG W, H;
        double X, Y, Z;
        LONG Yaw, Pitch, Roll;
    };
    const Case cases[] = {
        {160, 100, 300, 300, 160, 100, 40, 0},
        {240, 135, 700, 200, 260, 1500, 100, 60},
        {200, 200, 100, 900, 130, 2600, 2850, 2800},
    };
    for (const Case& c : cases) {
        const auto setUp = [&](Scene& s) {
            RollingHills(s);
            Camera(c.X, c.Y, c.Z, c.Yaw, c.Pitch, c.Roll);
        };
        const Frame small = DrawAt(c.W, c.H, setUp);
        const Frame big = DrawAt(2 * c.W, 2 * c.H, setUp);
        const double difference = MeanDifference(Halved(big), small);
        EXPECT_LE(difference, MostMeanDifference) << c.W << "x" << c.H;
    }
}

// Pixels and depths to the bit on 1, 2, 3 and 8 threads, objects included.
TEST(EnhancedRenderer, TheSamePictureOnAnyNumberOfThreads) {
    Sprite near({200, 30, 30}), far({30, 30, 200});
    near.Object.X = LONG(330 * Cell), near.Object.Y = LONG(300 * Cell),
    near.Object.Z = LONG(130 * Step);
    far.Object.X = LONG(360 * Cell), far.Object.Y = LONG(305 * Cell),
    far.Object.Z = LONG(130 * Step);
    Listed listed({&near.Object, &far.Object});
    const auto setUp = [](Scene& s) {
        RollingHills(s);
        Camera(300, 300, 160, 0, 30, 45);
    };
    Frame reference;
    for (const int threads : {1, 2, 3, 8}) {
        EnhancedOn on(threads);
        const Frame f = DrawAt(333, 187, setUp);
        if (threads == 1) {
            reference = f;
            continue;
        }
        EXPECT_EQ(f.Pixels, reference.Pixels) << threads << " threads";
        EXPECT_EQ(f.Depths, reference.Depths) << threads << " threads";
    }
}

// A slow pan (one angle unit a frame): the far terrain (the rows between the
// horizon and a tenth of the view below it) changes from frame to frame no
// more than PanRatio times as much as a 4 × 4 supersampled reference of the
// same frames does (measured 1.36).
TEST(EnhancedRenderer, TheFarTerrainIsSteadyInASlowPan) {
    constexpr double PanRatio = 1.6;
    EnhancedOn on(4);
    constexpr LONG W = 160, H = 100;
    const auto farRows = [](const std::vector<double>& rgb, const std::vector<double>& before) {
        double sum = 0;
        const LONG top = H / 3, end = H / 3 + H / 10;
        for (LONG y = top; y < end; ++y)
            for (LONG x = 0; x < W * 3; ++x)
                sum += std::fabs(rgb[size_t(y) * W * 3 + x] - before[size_t(y) * W * 3 + x]);
        return sum;
    };
    const auto frameAt = [&](int scale, LONG yaw) {
        const Frame f = DrawAt(W * scale, H * scale, [&](Scene& s) {
            RollingHills(s);
            Camera(200, 200, 110, yaw, 0, 0);
        });
        std::vector<double> rgb(size_t(W) * H * 3, 0.0);
        for (LONG y = 0; y < H * scale; ++y)
            for (LONG x = 0; x < W * scale; ++x)
                for (int k = 0; k < 3; ++k)
                    rgb[(size_t(y / scale) * W + x / scale) * 3 + k] +=
                        f.Pixels[(size_t(y) * f.Width + x) * 3 + k] / double(scale * scale);
        return rgb;
    };
    double change = 0, reference = 0;
    std::vector<double> before = frameAt(1, 100), beforeFine = frameAt(4, 100);
    for (LONG yaw = 101; yaw <= 106; ++yaw) {
        const std::vector<double> now = frameAt(1, yaw), fine = frameAt(4, yaw);
        change += farRows(now, before);
        reference += farRows(fine, beforeFine);
        before = now, beforeFine = fine;
    }
    ASSERT_GT(reference, 0);
    EXPECT_LE(change / reference, PanRatio) << change << " against " << reference;
}

// On a plain, down each column from the sky to the terrain's far edge,
// neighbouring rows differ by no more than MostStep in any channel, and the
// sky meets the edge in the haze colour, at every height: no band of another
// colour between terrain and sky. (Below the edge a row spans ever more depth
// and the haze steps faster than that from row to row at small sizes, as it
// does in a supersampled picture.)
TEST(EnhancedRenderer, NoBandBetweenTerrainAndSkyAtAnyHeight) {
    constexpr int MostStep = 8;
    constexpr Rgb Haze{180, 200, 220};
    EnhancedOn on;
    for (const double height : {30.0, 120.0, 250.0}) {
        Scene s(200, 150);
        RollingHills(s);
        s.FillMap(20, 1);
        EnhancedTrackLook.FromTrack = true;
        for (int k = 0; k < 3; ++k)
            EnhancedTrackLook.Haze[k] = EnhancedTrackLook.Horizon[k] = (&Haze.R)[k];
        Camera(500, 500, height, 700, 0, 0);
        EnhancedRenderer_Load();
        const Frame f = Draw(s);
        const std::vector<LONG> edge = TerrainTops(f, SkyDepth);
        for (LONG x = 0; x < f.Width; x += 7) {
            const LONG top = edge[size_t(x)];
            ASSERT_LT(top, f.Height) << "height " << height << ": no terrain";
            int worst = 0;
            for (LONG y = f.Height / 3 - 30; y + 1 < top; ++y)
                for (int k = 0; k < 3; ++k)
                    worst = std::max(
                        worst, std::abs(int(f.Pixels[(size_t(y) * f.Width + x) * 3 + k]) -
                                        int(f.Pixels[(size_t(y + 1) * f.Width + x) * 3 + k])));
            EXPECT_LE(worst, MostStep) << "height " << height << ", column " << x;
            const UBYTE* above = &f.Pixels[(size_t(top - 1) * f.Width + x) * 3];
            for (int k = 0; k < 3; ++k)
                EXPECT_LE(std::abs(int(above[k]) - int((&Haze.R)[k])), MostStep)
                    << "height " << height << ", column " << x;
        }
    }
}

// A billboard nearer than the near plane is not drawn; one beyond it is.
TEST(EnhancedRenderer, BillboardsNearerThanTheNearPlaneAreNotDrawn) {
    EnhancedOn on;
    struct Case {
        double Ahead;
        bool Drawn;
    };
    for (const Case c : {Case{1.0 * Cell, false}, Case{EnhancedNearPlane * 0.9, false},
                         Case{EnhancedNearPlane * 2.0, true}}) {
        Sprite tree({0, 255, 0});
        tree.Object.Width = tree.Object.Height = LONG(4 * Cell);
        tree.Object.X = LONG(300 * Cell + c.Ahead), tree.Object.Y = LONG(300 * Cell);
        tree.Object.Z = LONG(200 * Step);
        Listed listed({&tree.Object});
        Scene s(160, 120);
        RollingHills(s);
        Camera(300, 300, 200, 0, 0, 0);
        EnhancedRenderer_Load();
        Draw(s);
        EXPECT_EQ(s.Pixel(80, 40) == (Rgb{0, 255, 0}), c.Drawn) << c.Ahead;
        EnhancedRenderer_Cleanup();
    }
}

// The track's 4 × sky is drawn where it is given, the designed one otherwise.
TEST(EnhancedRenderer, DrawsTheTracksOwnSkyWhenGiven) {
    EnhancedOn on;
    Scene s(160, 120);
    RollingHills(s);
    Camera(300, 300, 120, 0, 0, 0);
    EnhancedRenderer_Load();
    Draw(s);
    const Rgb designed = s.Pixel(80, 5);
    EnhancedPicture& sky = EnhancedTrackLook.Sky;
    sky.Width = 4096, sky.Height = 512, sky.Frames = 1;
    sky.Rgba.assign(size_t(4096) * 512 * 4, 0);
    for (size_t i = 0; i < sky.Rgba.size(); i += 4)
        sky.Rgba[i] = 250, sky.Rgba[i + 1] = 100, sky.Rgba[i + 2] = 10, sky.Rgba[i + 3] = 255;
    Draw(s);
    EXPECT_NE(designed, (Rgb{250, 100, 10}));
    EXPECT_EQ(s.Pixel(80, 5), (Rgb{250, 100, 10}));
}

// The view-size keys' steps shrink the view by 1/22 of the display's width
// and height on every side, whatever its shape; the renderer draws inside
// the view only and the border keeps what the background painted.
TEST(EnhancedRenderer, TheViewSizeStepsShrinkTheViewInsideTheDisplay) {
    EnhancedOn on;
    struct Case {
        LONG W, H, Size;
    };
    for (const Case c : {Case{440, 220, 0}, Case{440, 220, 3}, Case{210, 300, 10}}) {
        Scene s(c.W, c.H);
        RollingHills(s);
        Camera(300, 300, 150, 0, 20, 0);
        EnhancedRenderer_Load();
        s.SetViewSize(c.Size);
        EXPECT_EQ(s.Display.ViewLeft, c.W * c.Size / 22) << c.W << "x" << c.H << " " << c.Size;
        EXPECT_EQ(s.Display.ViewRight, c.W - c.W * c.Size / 22);
        EXPECT_EQ(s.Display.ViewTop, c.H * c.Size / 22);
        EXPECT_EQ(s.Display.ViewBottom, c.H - c.H * c.Size / 22);
        EnhancedDrawFrame();
        long outsideTouched = 0, insideUntouched = 0;
        for (LONG y = 0; y < c.H; ++y)
            for (LONG x = 0; x < c.W; ++x) {
                const bool untouched = s.Depth(x, y) == render_test::UntouchedDepth;
                if (s.InView(x, y))
                    insideUntouched += untouched;
                else
                    outsideTouched += !untouched;
            }
        EXPECT_EQ(outsideTouched, 0) << c.W << "x" << c.H << " " << c.Size;
        EXPECT_EQ(insideUntouched, 0) << c.W << "x" << c.H << " " << c.Size;
        EnhancedRenderer_Cleanup();
    }
}

} // namespace
