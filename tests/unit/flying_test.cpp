/*
 * Checks how one call of HandleInput_Flying turns held keys, mouse movement and frame time into a
 * new view. The function takes no arguments: a test sets the globals ViewSpec and DeltaTime, feeds
 * the input context behind myic, makes the call and reads ViewSpec back. Angles run from 0 to 2879
 * for a full circle, and positions move in steps of 32.
 */
#include <gtest/gtest.h>

#include "amiga/raw_keys.h"
#include "input/input.h"
#include "input/input_setup.h"
#include "render/frame_time.h"
#include "render/view.h"
#include "vehicles/vehicles.h"

namespace {

class Flying : public ::testing::Test {
  protected:
    void SetUp() override {
        ViewSpec = ViewRecord{};
        input = Input_Create();
        ASSERT_NE(input, nullptr);
        saved = myic;
        // The handler finds its input through this global, so the fixture's context takes its
        // place until TearDown puts the saved one back.
        myic = input;
        // One unit of frame time moves the view 50 steps of 32, which is the 1600 seen in many
        // expectations.
        DeltaTime = 1;
    }
    void TearDown() override {
        myic = saved;
        input->Dispose(input);
    }
    // Leaves the key up but its press still latched, as when both events fall between two frames.
    void Tap(UWORD key) {
        input->StoreKey(input, key);
        input->StoreKey(input, key | IECODE_UP_PREFIX);
    }
    void Hold(UWORD key) { input->StoreKey(input, key); }

    InputContext* input = nullptr;
    InputContext* saved = nullptr;
};

TEST_F(Flying, WithNoElapsedTimeOnlyTheMouseBanksAndPitches) {
    DeltaTime = 0;
    ViewSpec.X = 5000, ViewSpec.Y = 6000, ViewSpec.Z = 7000, ViewSpec.Yaw = 100;
    Hold(RawKeyCursorUp), Hold(RawKeyQ), Hold(RawKeyComma), Hold(RawKeyCursorLeft);
    input->MouseX = 30, input->MouseY = 20;
    HandleInput_Flying();
    EXPECT_EQ(ViewSpec.X, 5000);
    EXPECT_EQ(ViewSpec.Y, 6000);
    EXPECT_EQ(ViewSpec.Z, 7000);
    EXPECT_EQ(ViewSpec.Yaw, 100);
    // The left cursor key is held too, but its share is scaled by the zero frame time, so the roll
    // is the mouse's 30 alone.
    EXPECT_EQ(ViewSpec.Roll, 30);
    EXPECT_EQ(ViewSpec.Pitch, 2880 - 20);
    EXPECT_EQ(input->MouseX, 0);
    EXPECT_EQ(input->MouseY, 0);
}

TEST_F(Flying, BankAndTurnFollowTheTable) {
    struct Case {
        LONG roll, mouseX, deltaTime, yaw;
        LONG wantRoll, wantYaw;
    } cases[] = {
        {2000, 0, 0, 0, 2880 - 360, 0},      // stored 2000 is bank -880, clamped to -360
        {7, 0, 100, 50, 7, 50},              // 7 * 100 / 1000 truncates to 0
        {360, 0, 256, 1000, 360, 1000 - 92}, // 360 * 256 / 1000 = 92, a positive bank turns right
        {2880 - 100, 0, 100, 5, 2780, 15},   // bank -100 turns left: yaw + 10
        {0, 500, 10, 0, 360, 2880 - 3},      // mouse banks, clamped to 360 first
        {1440, 0, 0, 0, 360, 0},             // 1440 stays 1440 and is clamped to 360
    };
    // Roll is stored as 0 to 2879 but clamped as a signed bank: 2000 becomes 2000 - 2880 = -880,
    // is limited to -360 and goes back as 2520. The turn uses the bank after clamping, so mouse
    // 500 over 10 units turns by 360 * 10 / 1000 = 3.
    for (const Case& c : cases) {
        ViewSpec = ViewRecord{};
        ViewSpec.Roll = c.roll, ViewSpec.Yaw = c.yaw;
        input->MouseX = c.mouseX;
        DeltaTime = c.deltaTime;
        HandleInput_Flying();
        EXPECT_EQ(ViewSpec.Roll, c.wantRoll) << "roll " << c.roll << " mouse " << c.mouseX;
        EXPECT_EQ(ViewSpec.Yaw, c.wantYaw) << "roll " << c.roll << " dt " << c.deltaTime;
    }
}

TEST_F(Flying, BankKeysChangeTheBankByHalfTheFrameTime) {
    DeltaTime = 100;
    Hold(RawKeyCursorRight);
    HandleInput_Flying();
    EXPECT_EQ(ViewSpec.Roll, 50);
    input->StoreKey(input, RawKeyCursorRight | IECODE_UP_PREFIX);
    // Polling once more makes sure no latched press of the right key counts against the left key
    // below.
    input->CheckKey(input, RawKeyCursorRight);
    Hold(RawKeyCursorLeft);
    HandleInput_Flying();
    HandleInput_Flying();
    // Two frames of 50 to the left take the bank from 50 through 0 to -50, stored as 2830.
    EXPECT_EQ(ViewSpec.Roll, 2880 - 50);
}

TEST_F(Flying, PitchIsNeverLimitedOnlyWrapped) {
    ViewSpec.Pitch = 2870;
    input->MouseY = -3000; // mouse away from the user lowers the nose
    HandleInput_Flying();
    // 5870 is more than two full circles, so subtracting 2880 once would not do; the result is
    // 110.
    EXPECT_EQ(ViewSpec.Pitch, (2870 + 3000) % 2880);
}

TEST_F(Flying, ForwardMovesAlongHeadingInStepsOf32AndWrapsTheWorld) {
    ViewSpec.X = 0xFFFFF0, ViewSpec.Y = 1000;
    Hold(RawKeyCursorUp);
    HandleInput_Flying(); // yaw 0: 1 * 50 along +X, times 32
    // The sum passes 0xFFFFFF, the largest coordinate, and comes out as 1584.
    EXPECT_EQ(ViewSpec.X, (0xFFFFF0 + 1600) & 0xFFFFFF);
    EXPECT_EQ(ViewSpec.Y, 1000);

    // Facing -X: a step back over 0. The angle constant makes cos(1440) a
    // hair above -1, so RCos(50, 1440) truncates to -49.
    ViewSpec.X = 100, ViewSpec.Yaw = 1440;
    HandleInput_Flying();
    EXPECT_EQ(ViewSpec.X, (100 - 49 * 32) & 0xFFFFFF);
}

TEST_F(Flying, PositivePitchDescendsWhileFlyingForward) {
    ViewSpec.Pitch = 720, ViewSpec.Z = 100000; // straight down
    DeltaTime = 2;
    Hold(RawKeyCursorUp);
    HandleInput_Flying();
    EXPECT_EQ(ViewSpec.Z, 100000 - 99 * 32) << "RSin(100, 720) truncates to 99";
}

TEST_F(Flying, KeyAndButtonTogetherMoveOnce) {
    Hold(RawKeyCursorUp);
    input->MouseButtons = 1;
    HandleInput_Flying();
    // The left button also flies forward; adding both inputs would give 3200.
    EXPECT_EQ(ViewSpec.X, 1600);
    // The key was polled too: its latch is cleared, the key is still held.
    EXPECT_EQ(input->CheckKey(input, RawKeyCursorUp), 1);
}

TEST_F(Flying, ClimbDescendAndSlide) {
    ViewSpec.Z = 0;
    Hold(RawKeyQ);
    HandleInput_Flying();
    EXPECT_EQ(ViewSpec.Z, 1600);
    Hold(RawKeyA);
    HandleInput_Flying(); // both held: they cancel
    EXPECT_EQ(ViewSpec.Z, 1600);

    ViewSpec = ViewRecord{};
    input->Flush(input);
    ViewSpec.X = 10000, ViewSpec.Y = 10000;
    Hold(RawKeyComma); // slide left at yaw 0: toward +Y
    HandleInput_Flying();
    EXPECT_EQ(ViewSpec.X, 10000);
    EXPECT_EQ(ViewSpec.Y, 10000 + 1600);
    // Comma has to be released first, or the two slides would cancel and Y would stay at 11600.
    input->Flush(input);
    Hold(RawKeyPeriod);
    HandleInput_Flying();
    EXPECT_EQ(ViewSpec.Y, 10000);
}

TEST_F(Flying, ATapBetweenFramesActsForOneFrame) {
    Tap(RawKeyQ);
    HandleInput_Flying();
    EXPECT_EQ(ViewSpec.Z, 1600);
    // The first call used up the latch and the key is not held, so this frame adds no climb.
    HandleInput_Flying();
    EXPECT_EQ(ViewSpec.Z, 1600);
}

} // namespace
