/*
 * Feeds keys, mouse movement and frame times to the player's car and the chase camera, and checks
 * the exact positions and angles that come out. Input and results pass through the globals
 * DeltaTime, myic and ViewSpec, which the tests set before each step, and through the car of a
 * scene built afresh for each case. A full turn is 2880 angle units, counted from +X toward +Y,
 * and world coordinates wrap at 0x1000000. In a running frame the input step comes first, then the
 * car, then the camera's position, because the camera is placed from where the car has just moved
 * to.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "amiga/raw_keys.h"
#include "render/maths.h"
#include "unit/car_scene.h"

namespace {

constexpr UWORD Left = RawKeyCursorLeft, Right = RawKeyCursorRight, Forward = RawKeyCursorUp;

TEST(Driving, WithNoElapsedTimeOnlyTheMouseSteersAndPitches) {
    CarScene scene;
    // With no frame time the held keys add nothing and the heading may not turn, but mouse
    // movement is applied in full: the target goes from 100 to 70 while the heading stays. Pitch
    // 2860 is 20 below zero, wrapped.
    DeltaTime = 0;
    scene.car->Heading = scene.car->TargetHeading = 100;
    scene.Hold(Forward), scene.Hold(Left);
    myic->MouseX = 30, myic->MouseY = 20;
    HandleInput_Driving();
    HandlePlayerCarInput();
    EXPECT_EQ(scene.car->X, 4 << 15);
    EXPECT_EQ(scene.car->Y, 6 << 15);
    EXPECT_EQ(scene.car->Heading, 100);
    EXPECT_EQ(scene.car->TargetHeading, 70); // mouse right turns right
    EXPECT_EQ(ViewSpec.Pitch, 2860);         // mouse toward the user looks up
    // The movement is used up once applied; left in place it would steer again in the next frame.
    EXPECT_EQ(myic->MouseX, 0);
    EXPECT_EQ(myic->MouseY, 0);
}

TEST(Driving, TheKeysMoveTheTargetByThreeEighthsOfTheFrameTime) {
    // At frame time 20 the step is (20 × 3) >> 3 = 7, added for left and subtracted for right. The
    // fraction is dropped from the size of the step, not from a signed value, so both directions
    // move equally far.
    struct Case {
        UWORD key;
        LONG deltaTime, target;
    } cases[] = {
        {Left, 1, 500}, // (1 × 3) >> 3 = 0: too short a frame to steer
        {Left, 3, 501}, {Left, 20, 507}, {Right, 20, 493}, {Right, 256, 404},
    };
    for (const Case& c : cases) {
        CarScene scene;
        scene.car->Heading = scene.car->TargetHeading = 500;
        DeltaTime = c.deltaTime;
        scene.Hold(c.key);
        HandlePlayerCarInput();
        EXPECT_EQ(scene.car->TargetHeading, c.target) << "key " << c.key << " dt " << c.deltaTime;
    }
}

TEST(Driving, TheHeadingTurnsTheShortWayAtALimitedRate) {
    // The difference is taken the short way round and cut to (frame time × 600) >> 10. From 2870
    // toward 10 it is +20, cut to 11, and 2881 wraps to 1. At exactly half a turn both ways are
    // equally long, and the sign of target minus heading decides.
    struct Case {
        LONG heading, target, deltaTime, want;
    } cases[] = {
        {2870, 10, 256, 10},                       // turn 20 across the 0 line
        {2870, 10, 20, 1},                         // limit (20 × 600) >> 10 = 11
        {10, 2870, 20, 2879}, {0, 1440, 256, 150}, // exactly half a turn: left, 150 at most a frame
        {1440, 0, 256, 1290},                      // -1440: right
        {0, 1000, 0, 0},                           // no time, no turn
        {100, 100, 256, 100},
    };
    for (const Case& c : cases) {
        CarScene scene;
        scene.car->Heading = c.heading, scene.car->TargetHeading = c.target;
        DeltaTime = c.deltaTime;
        HandlePlayerCarInput();
        EXPECT_EQ(scene.car->Heading, c.want) << c.heading << " toward " << c.target;
        EXPECT_EQ(scene.car->TargetHeading, c.target);
    }
}

TEST(Driving, TheTargetIsKeptSoTheCarGoesOnTurningWhileStandingStill) {
    CarScene scene;
    scene.car->Heading = scene.car->TargetHeading = 0;
    DeltaTime = 100; // limit 58 a frame
    myic->MouseX = -200;
    // This call turns the mouse movement into a target of 200 and uses it up. The later calls have
    // no input and turn only because the target is remembered: 58, 116, 174, then the last 26.
    HandlePlayerCarInput();
    EXPECT_EQ(scene.car->Heading, 58);
    HandlePlayerCarInput();
    HandlePlayerCarInput();
    HandlePlayerCarInput();
    EXPECT_EQ(scene.car->Heading, 200);
    EXPECT_EQ(scene.car->X, 4 << 15) << "turning does not move the car";
}

TEST(Driving, ForwardDrives1536UnitsAFrameTimeUnitAlongTheHeading) {
    // The step is 1536 × the frame time, wrapped at 0x1000000: 0xFFFFF0 + 1536 passes the end and
    // comes out at 1520, while 1000 - 1536 = -536 comes out just below the top.
    struct Case {
        LONG x, heading, deltaTime;
        LONG wantX, wantY;
    } cases[] = {
        {1000, 0, 256, 1000 + 393216, 6 << 15},               // 24 cells in the longest frame
        {0xFFFFF0, 0, 1, 1520, 6 << 15},                      // across 0xFFFFFF
        {1000, 720, 10, 1000, (6 << 15) + 15360},             // heading 720 drives along +Y
        {1000, 1440, 1, 0xFFFFFF + 1000 - 1536 + 1, 6 << 15}, // over 0 backward
    };
    for (const Case& c : cases) {
        CarScene scene;
        scene.car->X = c.x, scene.car->Heading = scene.car->TargetHeading = c.heading;
        DeltaTime = c.deltaTime;
        scene.Hold(Forward);
        HandlePlayerCarInput();
        EXPECT_EQ(scene.car->X, c.wantX) << "heading " << c.heading;
        EXPECT_EQ(scene.car->Y, c.wantY) << "heading " << c.heading;
    }
}

TEST(Driving, KeyAndButtonTogetherMoveOnceAndTheButtonAloneDrives) {
    CarScene scene;
    scene.car->Heading = scene.car->TargetHeading = 0;
    DeltaTime = 10;
    myic->MouseButtons = 1;
    HandlePlayerCarInput();
    EXPECT_EQ(scene.car->X, (4 << 15) + 15360);
    // Both inputs now ask for forward, yet the car advances by one step of 15360, not two.
    scene.Hold(Forward);
    HandlePlayerCarInput();
    EXPECT_EQ(scene.car->X, (4 << 15) + 2 * 15360);
    myic->MouseButtons = 0;
    scene.Release(Forward);
    HandlePlayerCarInput();
    EXPECT_EQ(scene.car->X, (4 << 15) + 2 * 15360) << "released: the car stops at once";
}

TEST(Driving, TheInputStepWrapsTheCameraIntoTheWorld) {
    CarScene scene;
    // This X is what placing the camera behind a car at X 100 leaves behind: a negative number,
    // which the input step brings back into the world's range.
    ViewSpec.X = 100 - 1392640, ViewSpec.Y = 0x1000005;
    HandleInput_Driving();
    EXPECT_EQ(ViewSpec.X, 0x1000000 + 100 - 1392640);
    EXPECT_EQ(ViewSpec.Y, 5);
}

// The chase camera.

constexpr LONG D = 1392640;

TEST(ChaseCamera, TurnsTowardTheCarAtALimitedRateAndBanksByTheError) {
    // The car 85 cells from the camera, at a bearing given in angle units.
    struct Case {
        double bearing;
        LONG yaw, deltaTime;
        LONG wantRoll, wantYaw;
    } cases[] = {
        {0, 0, 20, 0, 0},             // already looking at it
        {0, 2850, 20, 2820, 2857},    // 30 to the left: roll -60, yaw +7
        {0, 2850, 256, 2820, 0},      // the whole error in one long frame
        {0, 30, 20, 60, 23},          // 30 to the right
        {1400.5, 2870, 20, 58, 2877}, // error -1469 + 2880 = 1411: the short way
        {1400.5, 2870, 256, 58, 90},  // ... across 0
        {1440, 1440, 20, 0, 1440},
    };
    for (const Case& c : cases) {
        CarScene scene;
        // Half a turn is 1440 units. The camera is set back from the car along this direction, so
        // the car appears from it at the given bearing.
        const double radians = c.bearing * 3.141592653589789 / 1440;
        scene.car->X = 8 << 20, scene.car->Y = 8 << 20;
        ViewSpec.X = scene.car->X - LONG(std::lround(D * std::cos(radians)));
        ViewSpec.Y = scene.car->Y - LONG(std::lround(D * std::sin(radians)));
        ViewSpec.Yaw = c.yaw;
        DeltaTime = c.deltaTime;
        // Roll is minus twice the error, wrapped: looking from 2850 toward 0 the error is +30,
        // giving -60, or 2820. Yaw moves by the error cut to a limit, 7 units at frame time 20 and
        // 100 at 256, so 2870 goes to 2970, or 90.
        PointCameraAtCar(scene.car);
        EXPECT_EQ(ViewSpec.Roll, c.wantRoll) << "bearing " << c.bearing << " yaw " << c.yaw;
        EXPECT_EQ(ViewSpec.Yaw, c.wantYaw) << "bearing " << c.bearing << " yaw " << c.yaw;
    }
}

TEST(ChaseCamera, LooksAcrossTheWrapLineTheShortWay) {
    struct Case {
        LONG carX, carY, cameraX, cameraY;
    } cases[] = {
        {100, 5000, 16777000, 5000}, // dx = -16776900 + 16777215 = 315: ahead
        {16777000, 5000, 100, 5000}, // dx = 16776900 - 16777215: behind
        {5000, 100, 5000, 16777000}, // dy likewise
    };
    for (const Case& c : cases) {
        CarScene scene;
        scene.car->X = c.carX, scene.car->Y = c.carY;
        ViewSpec.X = c.cameraX, ViewSpec.Y = c.cameraY;
        // The directions look reversed because the short way leads over the seam: a car with the
        // smaller X lies ahead along +X, at yaw 0. The yaw starts on target, and the long frame
        // allows a large turn, so a difference taken the long way would show.
        const LONG yaw = c.carX < c.cameraX ? 0 : c.carX > c.cameraX ? 1440 : 720;
        ViewSpec.Yaw = yaw;
        DeltaTime = 256;
        PointCameraAtCar(scene.car);
        EXPECT_EQ(ViewSpec.Yaw, yaw) << "the car lies straight ahead";
        EXPECT_EQ(ViewSpec.Roll, 0);
    }
}

// At zero distance there is no direction to the car, and the bearing counts as 0. The error from
// yaw 100 is then -100: yaw moves by 7, and the roll is 200.
TEST(ChaseCamera, OnTheCarTheCameraTurnsTowardHeadingZero) {
    CarScene scene;
    ViewSpec.X = scene.car->X, ViewSpec.Y = scene.car->Y, ViewSpec.Yaw = 100;
    DeltaTime = 20;
    PointCameraAtCar(scene.car);
    EXPECT_EQ(ViewSpec.Yaw, 93);
    EXPECT_EQ(ViewSpec.Roll, 200);
}

TEST(ChaseCamera, StandsBehindAndAboveTheCarRaisedByThePitch) {
    // Pitch swings the camera on a circle of radius D around a point 245760 above the car: the
    // cosine shortens the distance behind, the sine adds height. At 720 the height is 1392640 +
    // 245760 - 1 = 1638399, and a negative pitch of 240 lowers the camera.
    struct Case {
        LONG pitch, carZ;
        LONG wantDX, wantZ; // camera X - car X; camera Z
    } cases[] = {
        {0, 196608, -D, 196608 + 245760},
        {720, 0, 0, 1638399}, // straight above: sin just below 1, truncated
        {720, 196608, 0, 196608 + 1638399},
        {720, 458752, 0, 458752 + 1638399}, // ground 42 under the car
        {2880 - 240, 196608, -RCos(D, 240), 196608 - RSin(D, 240) + 245760 - 1},
    };
    for (const Case& c : cases) {
        CarScene scene;
        scene.car->X = 8 << 20, scene.car->Y = 8 << 20, scene.car->Z = c.carZ;
        ViewSpec.Pitch = c.pitch;
        PutCameraBehindCar();
        EXPECT_NEAR(ViewSpec.X - scene.car->X, c.wantDX, 1) << "pitch " << c.pitch;
        EXPECT_EQ(ViewSpec.Y, scene.car->Y) << "pitch " << c.pitch;
        EXPECT_EQ(ViewSpec.Z, c.wantZ) << "pitch " << c.pitch << " car Z " << c.carZ;
    }
}

TEST(ChaseCamera, IsSetBackAlongTheCameraHeadingAndLeftUnmasked) {
    CarScene scene;
    scene.car->X = 100, scene.car->Y = 8 << 20, scene.car->Z = 0;
    ViewSpec.Yaw = 0;
    PutCameraBehindCar();
    EXPECT_EQ(ViewSpec.X, 100 - D) << "masked only by the next input step";
    // The camera's own yaw sets the direction, not the car's heading, so a quarter turn moves the
    // whole offset from X to Y.
    ViewSpec.Yaw = 720;
    PutCameraBehindCar();
    EXPECT_NEAR(ViewSpec.X, 100, 1);
    EXPECT_NEAR(ViewSpec.Y, (8 << 20) - D, 1);
}

// A drive across the map seam in either direction: the camera stays behind
// the car, looking at it, and the sprite shows its back, every frame.
TEST(ChaseCamera, NothingJumpsWhenTheCarCrossesTheMapSeam) {
    struct Case {
        LONG x, y, heading;
    } cases[] = {
        {200000, 8 << 20, 1440}, // toward -X over 0
        {0xFFFFFF - 200000, 8 << 20, 0},
        {8 << 20, 200000, 2160}, // toward -Y
        {8 << 20, 0xFFFFFF - 200000, 720},
    };
    for (const Case& c : cases) {
        CarScene scene;
        scene.car->X = c.x, scene.car->Y = c.y;
        // Car and camera start aligned, with nothing left to turn, so any change of yaw or roll in
        // the loop comes from the crossing.
        scene.car->Heading = scene.car->TargetHeading = ViewSpec.Yaw = c.heading;
        PutCameraBehindCar();
        DeltaTime = 20;
        scene.Hold(Forward);
        for (int frame = 0; frame < 16; ++frame) { // 30720 units a frame: over the seam
            // The input step wraps the camera position left by the previous frame. The car then
            // moves, and the camera is placed again from its new position; the car starts 200000
            // units from the seam and crosses it in the seventh frame.
            HandleInput_Driving();
            UpdateCars();
            PutCameraBehindCar();
            UpdateCarObjects();
            // Plain subtraction is enough even in the frame of the crossing, because the camera
            // has just been placed relative to the car and is not yet wrapped.
            const LONG back = LONG(std::lround(
                std::hypot(double(ViewSpec.X) - scene.car->X, double(ViewSpec.Y) - scene.car->Y)));
            EXPECT_NEAR(back, D, 1) << "heading " << c.heading << " frame " << frame;
            EXPECT_EQ(ViewSpec.Yaw, c.heading) << "heading " << c.heading << " frame " << frame;
            EXPECT_EQ(ViewSpec.Roll, 0) << "heading " << c.heading << " frame " << frame;
            EXPECT_EQ(scene.object.Frame, 9) << "heading " << c.heading << " frame " << frame;
        }
        // 16 frames of 30720 units, over the seam and into the world's other side.
        const LONG moved =
            AddWrap(SubWrap(scene.car->X, c.x), SubWrap(scene.car->Y, c.y)) & 0xFFFFFF;
        // One axis moves in each case, so the sum is that movement alone; a drive toward lower
        // coordinates shows up as 0x1000000 minus the distance.
        EXPECT_TRUE(moved == 491520 || moved == 0x1000000 - 491520) << "moved " << moved;
    }
}

} // namespace
