#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <vector>

#include "render/frame_setup.h"
#include "render/renderers.h"
#include "render_scene.h"

static bool operator==(const Vector& a, const Vector& b) {
    return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
}
static std::ostream& operator<<(std::ostream& out, const Vector& v) {
    return out << "(" << v.X << ", " << v.Y << ", " << v.Z << ")";
}

namespace {

using render_test::Rgb;
using render_test::Scene;
using render_test::SkyDepth;

constexpr LONG Cell = 16384;
constexpr LONG Step = 8192;
// The start view: 68 columns by 164 rows from (19, 46).
constexpr LONG StartSize = 4;
constexpr LONG Left = 19, Top = 46, Vw = 68, Vh = 164;

constexpr Rgb Ground{10, 200, 30};
constexpr Rgb Wall{250, 40, 90};
constexpr UBYTE GroundColour = 7, WallColour = 200;

// A scene at the start view with the ground and wall colours in the texture
// palette, the sky drawn, and the camera in the middle of cell (row, column).
class Terrain : public Scene {
  public:
    Terrain(int cameraRow = 500, int cameraColumn = 500) {
        SetViewSize(StartSize);
        SetEntry(TexturePalette.data(), GroundColour, Ground, 0x99);
        SetEntry(TexturePalette.data(), WallColour, Wall, 0x99);
        ViewSpec.X = cameraColumn * Cell + Cell / 2;
        ViewSpec.Y = cameraRow * Cell + Cell / 2;
    }
    // Draws sky then terrain; returns the events the terrain spent.
    ULONG Draw() {
        DrawSky();
        sky = Pixels;
        return DrawVoxel_CountEvents();
    }
    // The viewport row counted from the bottom: 0 is the bottom row.
    Rgb Up(LONG x, LONG fromBottom) const { return Pixel(Left + x, Top + Vh - 1 - fromBottom); }
    LONG DepthUp(LONG x, LONG fromBottom) const {
        return Depth(Left + x, Top + Vh - 1 - fromBottom);
    }
    Rgb SkyUp(LONG x, LONG fromBottom) const {
        const UBYTE* p = sky.data() + (Top + Vh - 1 - fromBottom) * 320 + (Left + x) * 3;
        return {p[0], p[1], p[2]};
    }

  private:
    std::vector<UBYTE> sky;
};

TEST(DrawVoxel, SetsUpTheStartViewRaysOfTheStandardProjection) {
    Scene scene;
    VoxelSetUp rays = SetUpVoxel(Vw, Vh);
    EXPECT_EQ(rays.Forward, (Vector{16384, 0, -10666}));
    EXPECT_EQ(rays.ColumnStep, (Vector{0, -264, 0}));
    EXPECT_EQ(rays.RowStep, (Vector{0, 0, 97}));
    EXPECT_EQ(rays.FirstRay, (Vector{16384, 8976, -10666}));
    EXPECT_EQ(rays.OctaveEvents, 133);
}

struct ClearanceCase {
    const char* What;
    LONG X, Y, Z;
    LONG Want;
};

TEST(DrawVoxel, KeepsTheCameraFortyStepsAboveTheCellUnderIt) {
    const ClearanceCase cases[] = {
        {"below: raised", 500 * Cell + 5, 600 * Cell + 5, 0, (10 + 40) * Step},
        {"above: left alone", 500 * Cell + 5, 600 * Cell + 5, 409601, 409601},
        {"exactly at the clearance", 500 * Cell, 600 * Cell, 409600, 409600},
        {"under ground: raised", 500 * Cell, 600 * Cell, -5000000, 409600},
        {"negative coordinates wrap to the far side", -524 * Cell, -424 * Cell, 7, 409600},
        {"coordinates beyond the map wrap", 500 * Cell + (1 << 24), 600 * Cell - (1 << 24), 0,
         409600},
    };
    for (const ClearanceCase& c : cases) {
        Scene scene;
        scene.SetViewSize(StartSize);
        scene.SetCell(600, 500, 10, 0);
        ViewSpec.X = c.X;
        ViewSpec.Y = c.Y;
        ViewSpec.Z = c.Z;
        DrawSky();
        DrawVoxel();
        EXPECT_EQ(ViewSpec.Z, c.Want) << c.What;
    }
}

TEST(DrawVoxel, FlatMapColumnsDrawTheirBottom106RowsAndRunOutBeforeTheHorizon) {
    Terrain scene;
    scene.FillMap(0, GroundColour);
    ViewSpec.Z = 40 * Step;
    ULONG events = scene.Draw();
    for (LONG x = 0; x < Vw; ++x) {
        SCOPED_TRACE(testing::Message() << "column " << x);
        for (LONG row = 0; row < 106; ++row) {
            ASSERT_EQ(scene.Up(x, row), Ground) << "row " << row << " from the bottom";
            ASSERT_NE(scene.DepthUp(x, row), SkyDepth) << "row " << row << " from the bottom";
            if (row > 0) {
                ASSERT_GE(scene.DepthUp(x, row), scene.DepthUp(x, row - 1));
            }
        }
        EXPECT_EQ(scene.DepthUp(x, 0), 507904); // hit after 31 ray lengths
        EXPECT_EQ(scene.DepthUp(x, 105), 11190272);
        // Rows 106 to 109 would be hit further away; 110 and up look above
        // the horizon. All keep the sky picture and the far depth.
        for (LONG row = 106; row < Vh; ++row) {
            ASSERT_EQ(scene.Up(x, row), scene.SkyUp(x, row)) << "row " << row;
            ASSERT_EQ(scene.DepthUp(x, row), SkyDepth) << "row " << row;
        }
    }
    // Every column spends its three octaves: 106 drawing events and 293
    // distance steps.
    EXPECT_EQ(events, ULONG(Vw * 3 * 133));
}

TEST(DrawVoxel, ASamplePointExactlyAtGroundLevelIsAboveTheGround) {
    // The camera's cell is at height 0, the rest at 40; the bottom rays
    // descend 10666 a ray length, so a camera 4 × 10666 above the ground puts
    // the first sample of every bottom ray exactly on it.
    const struct {
        LONG Z, BottomDepth;
    } cases[] = {
        {40 * Step + 4 * 10666, 5 * Cell},     // on the ground: one ray length further
        {40 * Step + 4 * 10666 - 1, 4 * Cell}, // just under it: drawn at the first sample
    };
    for (const auto& c : cases) {
        Terrain scene;
        scene.FillMap(40, GroundColour);
        scene.SetCell(500, 500, 0, GroundColour);
        ViewSpec.Z = c.Z;
        scene.Draw();
        for (LONG x = 0; x < Vw; ++x)
            ASSERT_EQ(scene.DepthUp(x, 0), c.BottomDepth) << "camera Z " << c.Z << ", column " << x;
    }
}

TEST(DrawVoxel, ACloseWallFillsEveryColumnAtTheFirstSample) {
    Terrain scene;
    scene.FillMap(255, WallColour);
    scene.SetCell(500, 500, 0, GroundColour);
    ViewSpec.Z = 0; // raised to the clearance of the camera's cell, 40 steps
    ULONG events = scene.Draw();
    EXPECT_EQ(ViewSpec.Z, 40 * Step);
    for (LONG x = 0; x < Vw; ++x)
        for (LONG row = 0; row < Vh; ++row) {
            ASSERT_EQ(scene.Up(x, row), Wall) << "column " << x << " row " << row;
            ASSERT_EQ(scene.DepthUp(x, row), 4 * Cell) << "column " << x << " row " << row;
        }
    // One event a row: each column stops as soon as its top row is drawn.
    EXPECT_EQ(events, ULONG(Vw * Vh));
}

struct WrapCase {
    const char* What;
    LONG X, Y, Yaw;
    bool WallAcross; // the wall is a column of cells (else a row)
};

TEST(DrawVoxel, RaysLeavingTheMapContinueOnTheFarSide) {
    // Four cells ahead of the camera, across the map's edge, stands a wall.
    const WrapCase cases[] = {
        {"east from column 1023", 1023 * Cell + Cell / 2, 500 * Cell + 5, 0, true},
        {"east from column -1", -Cell / 2, 500 * Cell + 5, 0, true},
        {"north from row 1023", 500 * Cell + 5, 1023 * Cell + Cell / 2, 720, false},
        {"north from row -1", 500 * Cell + 5, -Cell / 2, 720, false},
        {"west from column 0", Cell / 2, 500 * Cell + 5, 1440, true},
    };
    for (const WrapCase& c : cases) {
        Terrain scene;
        scene.FillMap(0, GroundColour);
        int wall = c.Yaw == 1440 ? 1020 : 3;
        for (int i = 0; i < 1024; ++i) {
            if (c.WallAcross)
                scene.SetCell(i, wall, 255, WallColour);
            else
                scene.SetCell(wall, i, 255, WallColour);
        }
        ViewSpec.X = c.X;
        ViewSpec.Y = c.Y;
        ViewSpec.Yaw = c.Yaw;
        scene.Draw();
        for (LONG x = 0; x < Vw; ++x)
            for (LONG row = 0; row < Vh; ++row) {
                ASSERT_EQ(scene.Up(x, row), Wall) << c.What << ": column " << x << " row " << row;
                ASSERT_EQ(scene.DepthUp(x, row), 4 * Cell)
                    << c.What << ": column " << x << " row " << row;
            }
    }
}

TEST(DrawVoxel, TerrainColoursFollowTheWorkingPaletteOfEachFrame) {
    Terrain scene;
    scene.FillMap(0, GroundColour);
    ViewSpec.Z = 40 * Step;
    scene.Draw();
    EXPECT_EQ(scene.Up(0, 0), Ground);
    const Rgb rebalanced{1, 2, 3};
    Scene::SetEntry(scene.TexturePalette.data(), GroundColour, rebalanced);
    scene.Draw();
    EXPECT_EQ(scene.Up(0, 0), rebalanced);
    EXPECT_EQ(scene.Up(Vw - 1, 105), rebalanced);
}

TEST(DrawVoxel, TouchesNothingOutsideTheViewport) {
    Terrain scene;
    scene.FillMap(255, WallColour);
    scene.SetCell(500, 500, 0, GroundColour);
    scene.Draw();
    for (LONG row = 0; row < 256; ++row)
        for (LONG column = 0; column < 106; ++column)
            if (!scene.InView(column, row)) {
                ASSERT_EQ(scene.Depth(column, row), render_test::UntouchedDepth)
                    << "pixel " << column << ", " << row;
                ASSERT_EQ(scene.Pixel(column, row).R, render_test::UntouchedByte)
                    << "pixel " << column << ", " << row;
            }
}

// Coordinates at the ends of the 32-bit range: the sample points wrap
// around and the march still only ever reads the map, with depths that never
// fall up a column.
TEST(DrawVoxel, CoordinatesAtTheLimitsWrapAround) {
    const struct {
        LONG X, Y, Z, Roll, Pitch, Yaw;
    } cameras[] = {
        {INT_MAX, INT_MIN, 300 * Step, 0, 0, 0},
        {INT_MIN, INT_MAX, INT_MAX - 10, 300, 1000, 2000},
        {-1, -1, 45 * Step, 2000, -600, -2880},
    };
    for (const auto& c : cameras) {
        Terrain scene;
        for (int r = 0; r < 1024; ++r)
            for (int k = 0; k < 1024; ++k)
                scene.SetCell(r, k, UBYTE((r * 7 + k * 13) & 0xFF), 7);
        ViewSpec.X = c.X, ViewSpec.Y = c.Y, ViewSpec.Z = c.Z;
        ViewSpec.Roll = c.Roll, ViewSpec.Pitch = c.Pitch, ViewSpec.Yaw = c.Yaw;
        ULONG events = scene.Draw();
        EXPECT_LE(events, ULONG(Vw * 3 * 133));
        for (LONG x = 0; x < Vw; ++x)
            for (LONG row = 1; row < Vh; ++row)
                if (scene.DepthUp(x, row) != SkyDepth) {
                    ASSERT_GE(scene.DepthUp(x, row), scene.DepthUp(x, row - 1))
                        << "column " << x << " row " << row;
                }
    }
}

} // namespace
