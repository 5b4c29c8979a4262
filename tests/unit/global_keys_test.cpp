/*
 * Drives HandleKeys with raw key codes put into an input context and checks what becomes of the
 * globals EngineState, DisplaySize and DisplayVolatile. The fixture points mycb and mybg at a
 * display and a background of its own for the length of a test, and a counting Draw function takes
 * the place of a real picture. A test stores its presses and releases first, then runs Frame, then
 * reads the globals.
 */
#include <gtest/gtest.h>

#include <vector>

#include "amiga/raw_keys.h"
#include "display/display.h"
#include "engine/keys.h"
#include "engine/main.h"
#include "input/input_setup.h"
#include "render/background.h"
#include "render/zbuffer.h"

namespace {

// Lives outside the fixture because the Draw callback is a plain function with no access to it;
// SetUp sets it back to 0.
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
        // Size 4 leaves room for steps both ways: minus raises DisplaySize and makes the view
        // smaller, plus lowers it.
        EngineState = 1, DisplaySize = 4, DisplayVolatile = 0;
    }
    void TearDown() override {
        input->Dispose(input);
        if (display) display->Dispose(display);
        mycb = saved.first;
        mybg = saved.second;
    }
    void Press(UWORD key) { input->StoreKey(input, key); }
    void Release(UWORD key) { input->StoreKey(input, key | IECODE_UP_PREFIX); }
    void Frame() { HandleKeys(input, display); }

    ChunkyDisplay* display = nullptr;
    BackgroundPicture background{};
    InputContext* input = nullptr;
    std::pair<ChunkyDisplay*, BackgroundPicture*> saved;
};

TEST_F(GlobalKeys, OnePressOfMinusOrPlusStepsOnce) {
    Press(RawKeyMinus), Release(RawKeyMinus);
    Frame();
    EXPECT_EQ(DisplaySize, 5);
    EXPECT_EQ(DisplayVolatile, 2);
    EXPECT_EQ(backgroundDraws, 1);

    // backgroundDraws is not reset here, so the 1 expected further down is still the draw of the
    // minus step.
    DisplaySize = 4, DisplayVolatile = 0;
    Press(RawKeyEquals), Release(RawKeyEquals);
    Frame();
    EXPECT_EQ(DisplaySize, 3);
    EXPECT_EQ(DisplayVolatile, 0) << "growing converts the view only";
    EXPECT_EQ(backgroundDraws, 1) << "growing draws no background";
}

TEST_F(GlobalKeys, HeldMinusShrinksEveryFrameAndStillRedrawsAtTheLimit) {
    Press(RawKeyPadMinus);
    // The key stays down, so the size goes from 4 to 10 in six frames and the last two find it at
    // the limit. Draws go on there: 8 in this loop and one below make 9.
    for (int frame = 0; frame < 8; frame++)
        Frame();
    EXPECT_EQ(DisplaySize, 10);
    // Cleared so that the 2 expected next can come from the frame at the limit alone.
    DisplayVolatile = 0;
    Frame();
    EXPECT_EQ(DisplaySize, 10);
    EXPECT_EQ(DisplayVolatile, 2);
    EXPECT_EQ(backgroundDraws, 9);
    EXPECT_EQ(display->ViewLeft, 10 * 106 / 22) << "the view follows the size";
}

TEST_F(GlobalKeys, HeldPlusStopsAtTheFullView) {
    Press(RawKeyPadPlus);
    // Four steps lead from 4 to 0; the two frames after that would show a size running below 0.
    for (int frame = 0; frame < 6; frame++)
        Frame();
    EXPECT_EQ(DisplaySize, 0);
    EXPECT_EQ(display->ViewLeft, 0);
    EXPECT_EQ(display->ViewRight, 106);
}

TEST_F(GlobalKeys, BothKeysOfAPairActOnceAndBothLatchesClear) {
    // Both keys are latched before one frame. Were the second latch left unread once the first key
    // had acted, the next frame would step on to 6.
    Press(RawKeyMinus), Release(RawKeyMinus);
    Press(RawKeyPadMinus), Release(RawKeyPadMinus);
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
        {{RawKeyEsc}, 0},
        {{RawKeyDel}, 1},
        {{RawKeyHelp}, 2},
        {{RawKeyF10}, 3},
        {{RawKeyEsc, RawKeyF10}, 3},  // Esc and F10: the loop still ends on the held Esc
        {{RawKeyHelp, RawKeyDel}, 2}, // Help is asked after Del
    };
    for (const Case& c : cases) {
        // Drops what the previous case left in the key table, so that its keys cannot decide this
        // one.
        input->Flush(input);
        EngineState = 1;
        for (UWORD key : c.keys)
            Press(key), Release(key);
        Frame();
        EXPECT_EQ(EngineState, c.state) << "first key " << c.keys[0];
    }
}

TEST_F(GlobalKeys, ATapShorterThanAFrameStillStops) {
    Press(RawKeyEsc), Release(RawKeyEsc);
    Frame();
    EXPECT_EQ(EngineState, 0);
}

// With mybg null the size and DisplayVolatile change just as they do with a background; the draw
// alone is left out.
TEST_F(GlobalKeys, NoBackgroundObjectMeansNothingIsDrawnThroughIt) {
    mybg = nullptr;
    Press(RawKeyMinus);
    Frame();
    EXPECT_EQ(DisplaySize, 5);
    EXPECT_EQ(DisplayVolatile, 2);
    EXPECT_EQ(backgroundDraws, 0);
}

} // namespace
