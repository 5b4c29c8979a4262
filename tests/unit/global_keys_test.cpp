/*
 * Feeds key events to an InputContext, lets HandleKeys poll them once per simulated frame, and
 * checks the globals it changes: EngineState, DisplaySize and DisplayVolatile. DisplaySize runs
 * from 0, the full view, to 10, the smallest, so a shrinking key raises it. The fixture installs
 * its own display and background in mycb and mybg, and the background's Draw is a counter, so a
 * redraw shows up as a number instead of pixels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "display/display.h"
#include "engine/keys.h"
#include "engine/main.h"
#include "input/input_setup.h"
#include "render/background.h"
#include "render/zbuffer.h"

namespace {

// Draw is a plain function pointer and cannot carry test state, so the count is a global that
// SetUp clears.
int backgroundDraws = 0;
void CountDraw(BackgroundPicture*, ChunkyDisplay*) {
    backgroundDraws++;
}

class GlobalKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        display = C2PH_NewMemory(320, 256);
        ASSERT_NE(display, nullptr);
        background = BackgroundPicture{};
        background.Draw = CountDraw;
        saved = {mycb, mybg};
        mycb = display;
        mybg = &background;
        input = Input_Create();
        ASSERT_NE(input, nullptr);
        backgroundDraws = 0;
        EngineState = 1, DisplaySize = 4, DisplayVolatile = 0;
    }
    // The saved globals come back whatever a test did to them; one test sets mybg to null itself.
    void TearDown() override {
        input->Dispose(input);
        if (display) display->Dispose(display);
        mycb = saved.first;
        mybg = saved.second;
    }
    void Press(UWORD key) { input->StoreKey(input, key); }
    void Release(UWORD key) { input->StoreKey(input, key | 0x80); }
    void Frame() { HandleKeys(input, display); }

    ChunkyDisplay* display = nullptr;
    BackgroundPicture background{};
    InputContext* input = nullptr;
    std::pair<ChunkyDisplay*, BackgroundPicture*> saved;
};

TEST_F(GlobalKeys, OnePressOfMinusOrPlusStepsOnce) {
    Press(0x0B), Release(0x0B);
    Frame();
    EXPECT_EQ(DisplaySize, 5);
    EXPECT_EQ(DisplayVolatile, 2);
    EXPECT_EQ(backgroundDraws, 1);

    // Back to the starting values, so the second half measures the plus key alone. The draw count
    // is kept and must stay at 1.
    DisplaySize = 4, DisplayVolatile = 0;
    Press(0x0C), Release(0x0C);
    Frame();
    EXPECT_EQ(DisplaySize, 3);
    EXPECT_EQ(DisplayVolatile, 0) << "growing converts the view only";
    EXPECT_EQ(backgroundDraws, 1) << "growing draws no background";
}

TEST_F(GlobalKeys, HeldMinusShrinksEveryFrameAndStillRedrawsAtTheLimit) {
    Press(0x4A);
    for (int frame = 0; frame < 8; frame++)
        Frame();
    // Six frames take the size from 4 to 10 and the other two leave it there.
    EXPECT_EQ(DisplaySize, 10);
    DisplayVolatile = 0;
    Frame();
    EXPECT_EQ(DisplaySize, 10);
    EXPECT_EQ(DisplayVolatile, 2);
    EXPECT_EQ(backgroundDraws, 9);
    // 1060 / 22 truncates to 48.
    EXPECT_EQ(display->ViewLeft, 10 * 106 / 22) << "the view follows the size";
}

TEST_F(GlobalKeys, HeldPlusStopsAtTheFullView) {
    Press(0x5E);
    for (int frame = 0; frame < 6; frame++)
        Frame();
    // Four frames reach 0; the last two must not push the size below it.
    EXPECT_EQ(DisplaySize, 0);
    EXPECT_EQ(display->ViewLeft, 0);
    EXPECT_EQ(display->ViewRight, 106);
}

// The pair counts as one request, so 4 becomes 5 and not 6. Both keys must still be polled: if the
// first hit skipped the second key, its latch would survive and the next frame would shrink again.
TEST_F(GlobalKeys, BothKeysOfAPairActOnceAndBothLatchesClear) {
    Press(0x0B), Release(0x0B);
    Press(0x4A), Release(0x4A);
    Frame();
    EXPECT_EQ(DisplaySize, 5);
    EXPECT_EQ(backgroundDraws, 1);
    Frame();
    EXPECT_EQ(DisplaySize, 5) << "the pad key's latch was cleared by the first frame";
}

TEST_F(GlobalKeys, TheLastStateKeyOfACallWins) {
    struct Case {
        std::vector<UWORD> keys;
        LONG state;
    } cases[] = {
        {{0x45}, 0},       // Esc
        {{0x46}, 1},       // Del
        {{0x5F}, 2},       // Help
        {{0x59}, 3},       // F10
        {{0x45, 0x59}, 3}, // Esc and F10: the loop still ends on the held Esc
        {{0x5F, 0x46}, 2}, // Help is asked after Del
    };
    for (const Case& c : cases) {
        // Drops what the previous row left in the key table, so that a row sees only its own taps.
        input->Flush(input);
        EngineState = 1;
        for (UWORD key : c.keys)
            Press(key), Release(key);
        Frame();
        EXPECT_EQ(EngineState, c.state) << "first key " << c.keys[0];
    }
}

// The key is already up when the frame polls it, so a test for held keys alone would lose the
// request to stop.
TEST_F(GlobalKeys, ATapShorterThanAFrameStillStops) {
    Press(0x45), Release(0x45);
    Frame();
    EXPECT_EQ(EngineState, 0);
}

// Only the draw depends on mybg: the size and DisplayVolatile change as they do with a background.
TEST_F(GlobalKeys, NoBackgroundObjectMeansNothingIsDrawnThroughIt) {
    mybg = nullptr;
    Press(0x0B);
    Frame();
    EXPECT_EQ(DisplaySize, 5);
    EXPECT_EQ(DisplayVolatile, 2);
    EXPECT_EQ(backgroundDraws, 0);
}

} // namespace
