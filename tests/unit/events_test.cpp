/*
 * Checks how events posted to a display's window become key, button and mouse state in the input
 * context. Posted events wait in a queue until Drain runs the display's hook, which applies them
 * to the context in the global myic. A window test therefore posts first, drains next and reads
 * myic last. The final test needs no window and calls the mouse summing directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "amiga/intuition.h"
#include "amiga/raw_keys.h"
#include "amiga/test_hooks.h"
#include "display/display.h"
#include "input/events.h"
#include "input/input_setup.h"

namespace {

// A display whose window receives posted events; Drain runs the display's
// event hook once, as Show does after every swap.
class WindowEvents : public ::testing::Test {
  protected:
    ChunkyDisplay* d = nullptr;
    void SetUp() override {
        // The context comes before the display because the event handler stores into myic;
        // TearDown goes in the opposite order.
        myic = Input_Create();
        d = C2PH_New(320, 256);
        ASSERT_NE(d, nullptr);
        d->HandleEvents = Screen_HandleIDCMP;
    }
    void TearDown() override {
        // TearDown also runs after the ASSERT in SetUp fails, and d is null then.
        if (d) d->Dispose(d);
        myic->Dispose(myic);
        myic = nullptr;
    }
    void Drain() { d->HandleEvents(d, d->SignalMask); }
};

TEST_F(WindowEvents, QueuedKeysAreStoredInOrder) {
    HostIntuition_PostKey(RawKeyA);
    HostIntuition_PostKey(RawKeyA | IECODE_UP_PREFIX);
    HostIntuition_PostKey(RawKeyS);
    Drain();
    // CheckKey returns 2 for a press since the last poll plus 1 for a key still down, and polling
    // clears the 2. A was pressed and released, giving 2, then 0 on the second poll; S is still
    // down, giving 3.
    EXPECT_EQ(myic->CheckKey(myic, RawKeyA), 2) << "press and release in one frame";
    EXPECT_EQ(myic->CheckKey(myic, RawKeyS), 3);
    EXPECT_EQ(myic->CheckKey(myic, RawKeyA), 0);
}

TEST_F(WindowEvents, MouseMotionSumsUntilRead) {
    HostIntuition_PostMouseMove(3, -2);
    HostIntuition_PostMouseMove(4, 5);
    Drain();
    EXPECT_EQ(myic->MouseX, 7);
    EXPECT_EQ(myic->MouseY, 3);
    myic->MouseX = myic->MouseY = 0; // as a reader does
    HostIntuition_PostMouseMove(-1, 0);
    Drain();
    EXPECT_EQ(myic->MouseX, -1);
    EXPECT_EQ(myic->MouseY, 0);
}

TEST_F(WindowEvents, ButtonBitsKeepOnlyTheLastTransition) {
    struct Case {
        std::vector<UWORD> codes;
        ULONG buttons;
    };
    // Select counts 1, menu 2 and middle 4, so the fourth case ends at 1 + 4 = 5 once menu is
    // released.
    const Case cases[] = {
        {{SELECTDOWN, SELECTUP}, 0}, {{SELECTDOWN}, 1},
        {{MENUDOWN, MIDDLEDOWN}, 6}, {{SELECTDOWN, MENUDOWN, MIDDLEDOWN, MENUUP}, 5},
        {{SELECTUP, 0x6B, 0x00}, 0}, // a release of what is up, and unknown codes
    };
    for (const Case& c : cases) {
        // Without the flush, the select button left down by the second case would turn the third
        // case's 6 into 7.
        myic->Flush(myic);
        for (UWORD code : c.codes)
            HostIntuition_PostButton(code);
        Drain();
        EXPECT_EQ(myic->MouseButtons, c.buttons) << "after " << c.codes.size() << " button events";
    }
}

TEST_F(WindowEvents, InactiveWindowPausesAndDropsWhatArrivesMeanwhile) {
    HostIntuition_PostKey(RawKeyQ); // before the pause: kept
    HostIntuition_PostActive(false);
    HostIntuition_PostKey(RawKeyEsc);
    HostIntuition_PostKey(RawKeyQ | IECODE_UP_PREFIX); // a release during the pause is lost too
    HostIntuition_PostMouseMove(9, 9);
    HostIntuition_PostButton(SELECTDOWN);
    HostIntuition_PostActive(true);
    HostIntuition_PostKey(RawKeyS); // after the pause: stored
    Drain();
    EXPECT_EQ(myic->CheckKey(myic, RawKeyEsc), 0);
    EXPECT_EQ(myic->CheckKey(myic, RawKeyQ), 3) << "still down: its release came during the pause";
    EXPECT_EQ(myic->CheckKey(myic, RawKeyS), 3);
    EXPECT_EQ(myic->MouseX, 0);
    EXPECT_EQ(myic->MouseButtons, 0u);
}

TEST_F(WindowEvents, ActiveWindowOutsideAPauseChangesNothing) {
    HostIntuition_Post(IDCMP_ACTIVEWINDOW, 0, 0, 0);
    HostIntuition_PostKey(RawKeyD);
    Drain();
    EXPECT_EQ(myic->CheckKey(myic, RawKeyD), 3);
    EXPECT_EQ(myic->MouseButtons, 0u);
}

TEST_F(WindowEvents, APauseThatCanNeverEndLetsTheEngineGoOn) {
    // No back-end: once the queue is empty no message can ever come.
    HostIntuition_PostActive(false);
    // This call has to return although the pause is still open; the next key is then stored with
    // no activation in between.
    Drain();
    HostIntuition_PostKey(RawKeyF);
    Drain();
    EXPECT_EQ(myic->CheckKey(myic, RawKeyF), 3);
}

TEST(UpdateMouse, SumsWrapAsThirtyTwoBitRegisters) {
    myic = Input_Create();
    myic->MouseX = 0x7FFFFFFF;
    UpdateMouse(1, -1);
    // 0x7FFFFFFF + 1 wraps to the lowest 32-bit value, written as a subtraction because the
    // literal 0x80000000 would be unsigned.
    EXPECT_EQ(myic->MouseX, -0x7FFFFFFF - 1);
    EXPECT_EQ(myic->MouseY, -1);
    myic->Dispose(myic);
    myic = nullptr;
}

} // namespace
