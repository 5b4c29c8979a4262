#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/enhanced.h"
#include "render/frame_setup.h"
#include "render/renderers.h"
#include "render_scene.h"

namespace {

using render_test::Rgb;
using render_test::Scene;

// Palette entry k of the test sky: red k, green and blue other functions of
// k, byte 0 set to something that must not show.
Rgb SkyColour(int k) {
    return {UBYTE(k), UBYTE(k ^ 0xFF), UBYTE(k ^ 0x5A)};
}

struct PictureCell {
    int Row, Column;
};

// Draws the sky three times, with pictures whose colour indices are the
// picture row, the low eight bits of the column and its top two bits, and
// reads back which picture cell every viewport pixel shows. Fails when a
// pixel's colour is not the full palette entry of its index.
std::vector<PictureCell> DrawAndDecode(Scene& scene) {
    for (int k = 0; k < 256; ++k)
        Scene::SetEntry(scene.SkyMap.data(), k, SkyColour(k), 0xEE);
    const LONG vw = scene.Display.ViewRight - scene.Display.ViewLeft;
    const LONG vh = scene.Display.ViewBottom - scene.Display.ViewTop;
    std::vector<PictureCell> cells(vw * vh);
    int (*const encodings[])(int row, int column) = {
        [](int row, int) { return row; },
        [](int, int column) { return column & 0xFF; },
        [](int, int column) { return column >> 8; },
    };
    for (int pass = 0; pass < 3; ++pass) {
        for (int row = 0; row < 128; ++row)
            for (int column = 0; column < 1024; ++column)
                scene.SkyMap[1024 + row * 1024 + column] = UBYTE(encodings[pass](row, column));
        DrawSky();
        for (LONG y = 0; y < vh; ++y)
            for (LONG x = 0; x < vw; ++x) {
                Rgb got = scene.Pixel(scene.Display.ViewLeft + x, scene.Display.ViewTop + y);
                EXPECT_EQ(got, SkyColour(got.R)) << "pixel " << x << ", " << y;
                PictureCell& cell = cells[y * vw + x];
                if (pass == 0) cell.Row = got.R;
                if (pass == 1) cell.Column = got.R;
                if (pass == 2) cell.Column += got.R << 8;
            }
    }
    return cells;
}

struct Camera {
    LONG Roll, Pitch, Yaw;
};

void Aim(Camera camera) {
    ViewSpec.Roll = camera.Roll;
    ViewSpec.Pitch = camera.Pitch;
    ViewSpec.Yaw = camera.Yaw;
}

struct SetUpCase {
    LONG Roll;
    SkyCoordinates Column, Row;
};

TEST(DrawSky, StepsTurnWithTheRollAtTheStartView) {
    const SetUpCase cases[] = {
        {0, {615, 0}, {0, 565}},
        {240, {533, 768}, {-113, 489}},
    };
    Scene scene;
    for (const SetUpCase& c : cases) {
        Aim({c.Roll, 0, 0});
        SkySetUp sky = SetUpSky(68, 164);
        EXPECT_EQ(sky.Column.U, c.Column.U) << "roll " << c.Roll;
        EXPECT_EQ(sky.Column.V, c.Column.V) << "roll " << c.Roll;
        EXPECT_EQ(sky.Row.U, c.Row.U) << "roll " << c.Roll;
        EXPECT_EQ(sky.Row.V, c.Row.V) << "roll " << c.Roll;
    }
}

// A viewport pixel (x, y), counted from the viewport's top-left corner, and
// the picture row and column it must show; -1 is not checked.
struct SkyPixelCase {
    const char* What;
    Camera Aim;
    LONG X, Y;
    int Row, Column;
};

TEST(DrawSky, ShowsThePictureCellOfEachDirectionAtTheStartView) {
    const SkyPixelCase cases[] = {
        {"level, top left", {0, 0, 0}, 0, 0, 58, 941},
        {"level, top right wraps across", {0, 0, 0}, 67, 0, 58, 78},
        {"level, viewing axis", {0, 0, 0}, 34, 54, 88, -1},
        {"level, viewing axis left end", {0, 0, 0}, 0, 54, 88, -1},
        {"level, bottom row wraps after 127", {0, 0, 0}, 0, 163, 20, -1},
        {"turned, top left", {0, 0, 720}, 0, 0, -1, 685},
        {"rolled, middle of the viewing axis", {240, 0, 0}, 34, 54, 88, -1},
    };
    Scene scene;
    scene.SetViewSize(4);
    for (const SkyPixelCase& c : cases) {
        Aim(c.Aim);
        std::vector<PictureCell> cells = DrawAndDecode(scene);
        const PictureCell& got = cells[c.Y * 68 + c.X];
        if (c.Row >= 0) {
            EXPECT_EQ(got.Row, c.Row) << c.What;
        }
        if (c.Column >= 0) {
            EXPECT_EQ(got.Column, c.Column) << c.What;
        }
    }
}

TEST(DrawSky, LookingStraightUpShowsRowZeroEverywhere) {
    Scene scene;
    scene.SetViewSize(4);
    Aim({0, -720, 0});
    std::vector<PictureCell> up = DrawAndDecode(scene);
    for (size_t i = 0; i < up.size(); ++i)
        ASSERT_EQ(up[i].Row, 0) << "pixel " << i % 68 << ", " << i / 68;
    // A pitch beyond half a turn is taken a turn back: 2160 is -720.
    Aim({0, 2160, 0});
    std::vector<PictureCell> wrapped = DrawAndDecode(scene);
    for (size_t i = 0; i < up.size(); ++i) {
        ASSERT_EQ(wrapped[i].Row, up[i].Row) << "pixel " << i % 68 << ", " << i / 68;
        ASSERT_EQ(wrapped[i].Column, up[i].Column) << "pixel " << i % 68 << ", " << i / 68;
    }
}

// Every pixel follows the set-up's start point and steps, at every view size
// and under every rotation: the loop's pointers and steps stay in line with
// the set-up.
TEST(DrawSky, EveryPixelFollowsTheStartPointAndSteps) {
    // Rolled and level cameras; the level ones (roll 0) looking up, down and
    // far past the top of the picture, where many rows show picture row 0.
    std::vector<Camera> cameras = {{0, 0, 0},          {240, 100, 1000}, {-500, -300, -77},
                                   {1300, 1500, 2879}, {0, 700, 100},    {0, -1200, 2000},
                                   {0, 1440, 5},       {0, 2400, -1500}};
    // And random ones, half of them level (a fixed xorshift, so that a
    // failure repeats).
    std::uint32_t state = 0x2545F491u;
    auto next = [&state] {
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        return state;
    };
    for (int i = 0; i < 12; ++i) {
        const LONG roll = i % 2 ? LONG(next() % 5761) - 2880 : 0;
        cameras.push_back({roll, LONG(next() % 5761) - 2880, LONG(next() % 5761) - 2880});
    }
    Scene scene;
    for (LONG size : {0, 4, 7, 10}) {
        scene.SetViewSize(size);
        const LONG vw = scene.Display.ViewRight - scene.Display.ViewLeft;
        const LONG vh = scene.Display.ViewBottom - scene.Display.ViewTop;
        for (const Camera& camera : cameras) {
            Aim(camera);
            SkySetUp sky = SetUpSky(vw, vh);
            std::vector<PictureCell> cells = DrawAndDecode(scene);
            for (LONG y = 0; y < vh; ++y)
                for (LONG x = 0; x < vw; ++x) {
                    LONG u = sky.Start.U + y * sky.Row.U + x * sky.Column.U;
                    LONG v = sky.Start.V + y * sky.Row.V + x * sky.Column.V;
                    int row = ((v < 0 ? 0 : v) >> 10) & 127;
                    int column = (u >> 8) & 1023;
                    const PictureCell& got = cells[y * vw + x];
                    ASSERT_TRUE(got.Row == row && got.Column == column)
                        << "size " << size << " camera " << camera.Roll << ", " << camera.Pitch
                        << ", " << camera.Yaw << " pixel " << x << ", " << y << ": expected row "
                        << row << " column " << column << ", got row " << got.Row << " column "
                        << got.Column;
                }
        }
    }
}

// With the rows clamped (enhanced mode) a pixel past the picture's last row
// shows that row instead of wrapping to the top; every other pixel shows what
// it shows without the clamp.
TEST(DrawSky, ClampedRowsRepeatTheLastRowBelowThePicture) {
    const Camera cameras[] = {{0, 0, 0}, {0, 300, 500}, {240, 200, 100}, {-600, 700, 2000}};
    Scene scene;
    const EnhancedSettings saved = Enhanced;
    for (LONG size : {0, 4}) {
        scene.SetViewSize(size);
        const LONG vw = scene.Display.ViewRight - scene.Display.ViewLeft;
        const LONG vh = scene.Display.ViewBottom - scene.Display.ViewTop;
        for (const Camera& camera : cameras) {
            Aim(camera);
            Enhanced.ClampSkyRows = false;
            const std::vector<PictureCell> wrapped = DrawAndDecode(scene);
            Enhanced.ClampSkyRows = true;
            const std::vector<PictureCell> clamped = DrawAndDecode(scene);
            const SkySetUp sky = SetUpSky(vw, vh);
            LONG below = 0;
            for (LONG y = 0; y < vh; ++y)
                for (LONG x = 0; x < vw; ++x) {
                    const LONG v = sky.Start.V + y * sky.Row.V + x * sky.Column.V;
                    const bool past = v >= 128 << 10;
                    below += past;
                    const PictureCell& on = clamped[y * vw + x];
                    const PictureCell& off = wrapped[y * vw + x];
                    const int row = past ? 127 : off.Row;
                    ASSERT_TRUE(on.Row == row && on.Column == off.Column)
                        << "size " << size << " roll " << camera.Roll << " pitch " << camera.Pitch
                        << " pixel " << x << ", " << y << ": expected row " << row << " column "
                        << off.Column << ", got row " << on.Row << " column " << on.Column;
                }
            EXPECT_GT(below, 0) << "size " << size << " pitch " << camera.Pitch
                                << ": no pixel below the picture";
        }
    }
    Enhanced = saved;
}

TEST(DrawSky, SetsEveryViewportDepthToFarAndTouchesNothingOutside) {
    Scene scene;
    scene.SetViewSize(4);
    Aim({100, 200, 300});
    DrawAndDecode(scene);
    for (LONG row = 0; row < 256; ++row)
        for (LONG column = 0; column < 106; ++column) {
            if (scene.InView(column, row)) {
                ASSERT_EQ(scene.Depth(column, row), render_test::SkyDepth)
                    << "pixel " << column << ", " << row;
            } else {
                ASSERT_EQ(scene.Depth(column, row), render_test::UntouchedDepth)
                    << "pixel " << column << ", " << row;
                ASSERT_EQ(scene.Pixel(column, row),
                          (Rgb{render_test::UntouchedByte, render_test::UntouchedByte,
                               render_test::UntouchedByte}))
                    << "pixel " << column << ", " << row;
            }
        }
    for (LONG row = 0; row < 256; ++row) {
        ASSERT_EQ(scene.Pixels[row * 320 + 318], render_test::UntouchedByte) << "row " << row;
        ASSERT_EQ(scene.Pixels[row * 320 + 319], render_test::UntouchedByte) << "row " << row;
    }
}

} // namespace
