#include <gtest/gtest.h>

#include <cmath>

#include "amiga/raw_keys.h"
#include "engine/load_steps.h"
#include "render/maths.h"
#include "unit/car_scene.h"

namespace {

constexpr LONG Cell = 16384;

TEST(CarsSetup, TheCarStartsAtTheStartPointWithTheObjectsDimensions) {
    struct Case {
        std::int32_t carAngle;
        LONG heading;
    } cases[] = {{720, 0}, {180, 540}, {0, 720}};
    for (const Case& c : cases) {
        CarScene scene(c.carAngle);
        ASSERT_EQ(scene.setUp, 1);
        const CarSpec* car = scene.car;
        EXPECT_EQ(car->Node.ln_Pri, 127);
        EXPECT_EQ(car->X, 4 << 15);
        EXPECT_EQ(car->Y, 6 << 15);
        EXPECT_EQ(car->Heading, c.heading) << "CarAngle " << c.carAngle;
        EXPECT_EQ(car->TargetHeading, c.heading);
        EXPECT_EQ(car->Length, 1064960);
        EXPECT_EQ(car->Width, 983040);
        EXPECT_EQ(car->Height, 458752);
        EXPECT_EQ(car->Object, &scene.object);
        EXPECT_EQ(car->Node.ln_Succ, reinterpret_cast<Node*>(&CarList.lh_Tail)) << "one car";
    }
}

TEST(CarsSetup, ALoadedTrackPutsTheCarAtItsStartPoint) {
    TrackFolder folder;
    {
        InFolder here(folder.TrackDir());
        char name[] = "B.trk";
        ASSERT_EQ(LoadTrack(name, EngineLoadSteps), 1);
    }
    ASSERT_NE(CarList.lh_Head->ln_Succ, nullptr);
    const auto* car = reinterpret_cast<const CarSpec*>(CarList.lh_Head);
    EXPECT_EQ(car->X, FixtureCarX << 15);
    EXPECT_EQ(car->Y, FixtureCarY << 15);
    EXPECT_EQ(car->Heading, 720 - FixtureCarAngle);
    EXPECT_EQ(car->Object, reinterpret_cast<ObjectSpec*>(ObjectList.lh_TailPred));
    EXPECT_EQ(car->Object->Node.ln_Pri, -128) << "the built-in car object";
    FreeTrack(EngineLoadSteps);
    EXPECT_EQ(CarList.lh_Head->ln_Succ, nullptr) << "released with the track";
}

TEST(CarsSetup, TheCarTakesTheLastObjectListed) {
    CarScene scene;
    Cars_Cleanup();
    ObjectSpec scenery{};
    scenery.Node.ln_Pri = 5;
    Enqueue(&ObjectList, &scenery.Node); // goes in front of the car object
    ASSERT_EQ(Cars_Setup(), 1);
    EXPECT_EQ(reinterpret_cast<CarSpec*>(CarList.lh_Head)->Object, &scene.object);
    Cars_Cleanup();
}

TEST(CarsSetup, WithoutAStartPointTheCarStandsWhereItsObjectWasPlaced) {
    CarScene scene(720, false);
    ASSERT_EQ(scene.setUp, 1);
    EXPECT_EQ(scene.car->X, 819200);
    EXPECT_EQ(scene.car->Y, 0);
    EXPECT_EQ(scene.car->Heading, 0);
    EXPECT_EQ(scene.car->TargetHeading, 0);
}

TEST(CarsSetup, WithoutAnObjectThereIsNoCarAndNothingMoves) {
    CarScene scene;
    Cars_Cleanup();
    ObjectList = List{};
    NewList(&ObjectList);
    EXPECT_EQ(Cars_Setup(), 0);
    ViewSpec.X = 100;
    UpdateCars(); // no car: nothing to drive, aim at or draw
    PutCameraBehindCar();
    UpdateCarObjects();
    EXPECT_EQ(ViewSpec.X, 100);
}

TEST(CarsCleanup, AListNeverMadeOrAlreadyEmptiedIsHarmless) {
    const List saved = CarList;
    CarList = List{};
    Cars_Cleanup();
    EXPECT_EQ(CarList.lh_Head, nullptr);
    CarList = saved;
    CarScene scene;
    Cars_Cleanup();
    Cars_Cleanup();
    EXPECT_EQ(CarList.lh_Head->ln_Succ, nullptr) << "empty and valid";
}

// The car at a quarter into map cell (100, 100), so no sample lies on a
// cell boundary.
constexpr LONG CarAt = 100 * Cell + Cell / 4;

TEST(GetCarAlt, TakesTheHigherOfTwoSamplesBehindTheCentre) {
    // Half a length (32.5 cells) behind, a third of the width (20 cells) to
    // either side; heading 720 faces +Y, so behind is -Y and left is -X.
    struct Case {
        LONG heading;
        LONG leftX, leftY, rightX, rightY; // sample points, relative to the car
    } cases[] = {
        {0, -532480, 327680, -532480, -327680},
        {720, -327680, -532480, 327680, -532480},
    };
    for (const Case& c : cases) {
        CarScene scene;
        scene.car->X = CarAt, scene.car->Y = CarAt, scene.car->Heading = c.heading;
        scene.SetHeight(CarAt, CarAt, 200);          // under the centre
        scene.SetHeight(CarAt + 532480, CarAt, 250); // ahead at heading 0
        scene.SetHeight(CarAt, CarAt + 532480, 250); // ahead at heading 720
        scene.SetHeight(CarAt + c.leftX, CarAt + c.leftY, 7);
        scene.SetHeight(CarAt + c.rightX, CarAt + c.rightY, 9);
        EXPECT_EQ(GetCarAlt(scene.car), 9) << "heading " << c.heading;
        scene.SetHeight(CarAt + c.leftX, CarAt + c.leftY, 12);
        EXPECT_EQ(GetCarAlt(scene.car), 12) << "heading " << c.heading;
    }
}

TEST(UpdateCars, TheCarSitsAQuarterOfItsHeightAboveTheGround) {
    CarScene scene;
    scene.SetAllHeights(10);
    UpdateCars();
    EXPECT_EQ(scene.car->Z, 196608); // 10 << 13, plus 458752 / 4
    EXPECT_EQ(scene.object.Z, 196608);
}

TEST(UpdateCars, ASlopeAheadIsFeltOnlyWhenTheRearSamplesReachIt) {
    CarScene scene;
    scene.car->X = CarAt, scene.car->Y = CarAt;
    scene.Hold(RawKeyCursorUp);
    // Ground 10, rising to 60 from ten cells ahead of the car on.
    const LONG slope = CarAt + 10 * Cell;
    for (LONG x = 0; x < 1024 * Cell; x += Cell)
        for (LONG y = 0; y < 1024 * Cell; y += Cell)
            scene.SetHeight(x, y, x >= (slope & ~(Cell - 1)) && x < 400 * Cell ? 60 : 10);
    std::vector<LONG> heights;
    LONG rearAtSlope = -1;
    for (int frame = 0; frame < 40; ++frame) {
        UpdateCars();
        heights.push_back(scene.car->Z);
        if (rearAtSlope < 0 && scene.car->X - 532480 >= (slope & ~(Cell - 1))) rearAtSlope = frame;
    }
    ASSERT_GT(rearAtSlope, 0);
    for (int frame = 0; frame < rearAtSlope; ++frame)
        EXPECT_EQ(heights[frame], 196608) << "frame " << frame;
    EXPECT_EQ(heights[rearAtSlope], (60 << 13) + 114688);
}

TEST(UpdateCars, MasksTheCameraPositionIntoTheWorld) {
    CarScene scene;
    ViewSpec.X = -5, ViewSpec.Y = 0x1000010;
    UpdateCars();
    EXPECT_GE(ViewSpec.X, 0);
    EXPECT_LE(ViewSpec.X, 0xFFFFFF);
    EXPECT_LE(ViewSpec.Y, 0xFFFFFF);
}

// The camera 85 cells from the car along the camera heading, looking at it.
void LookAtCar(const CarSpec* car, LONG yaw) {
    ViewSpec.Yaw = yaw;
    ViewSpec.X = car->X - RCos(1392640, yaw);
    ViewSpec.Y = car->Y - RSin(1392640, yaw);
}

TEST(UpdateCarObjects, TheFrameFollowsTheLineOfSightRelativeToTheHeading) {
    // With the camera behind the car along its own heading, a = yaw - heading.
    struct Case {
        LONG yaw, heading, frame;
    } cases[] = {
        {0, 0, 9},                    // straight behind
        {0, 2841, 9},                 // a = -2841 wraps to 39: frame 9 covers -39..39
        {0, 39, 9},    {0, 2840, 10}, // 40 units a frame
        {0, 40, 8},    {0, 359, 1},   {0, 2521, 17}, // a = 359
        {0, 2520, 18},                               // a = 360 and beyond: the end frames are held
        {0, 360, 0},   {720, 0, 18},                 // camera right of the car, looking to its left
        {1440, 0, 18}, // ahead of the car looking back: 1440 stays 1440
        {0, 1440, 0},  // -1440 stays -1440
        {0, 1441, 18}, // a = -1441 wraps to 1439
    };
    for (const Case& c : cases) {
        CarScene scene;
        scene.car->X = CarAt, scene.car->Y = CarAt, scene.car->Heading = c.heading;
        LookAtCar(scene.car, c.yaw);
        UpdateCarObjects();
        EXPECT_EQ(scene.object.Frame, c.frame) << "yaw " << c.yaw << " heading " << c.heading;
    }
}

TEST(UpdateCarObjects, TheBillboardStandsASixthOfTheLengthTowardTheCamera) {
    CarScene scene;
    scene.car->X = CarAt, scene.car->Y = CarAt;
    LookAtCar(scene.car, 0);
    UpdateCarObjects();
    EXPECT_EQ(scene.object.X, CarAt - 177493); // 1064960 / 6, along the camera heading
    EXPECT_EQ(scene.object.Y, CarAt);
    // The car seen from the side: the sprite changes, the billboard moves
    // toward the camera along the camera's heading, not the car's.
    LookAtCar(scene.car, 720);
    UpdateCarObjects();
    EXPECT_NEAR(scene.object.X, CarAt, 1);
    EXPECT_EQ(scene.object.Y, CarAt - 177493);
    EXPECT_EQ(scene.object.Frame, 18);
}

} // namespace
