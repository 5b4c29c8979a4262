/*
 * Runs the display without a window and checks the clock, the scripted input, the saved pictures
 * and how a run ends. Start sets the options, starts the host display and then creates the input
 * context and the chunky display. After that a call of Show is one frame: it moves the virtual
 * clock on and delivers the script events due by then, which the tests read through myic. Options,
 * clock, backend and myic are shared by the whole process, so TearDown has to put them back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "amiga/intuition.h"
#include "amiga/raw_keys.h"
#include "amiga/timer.h"
#include "display/display.h"
#include "input/events.h"
#include "input/input_setup.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/options.h"
#include "unit/track_fixture.h"

namespace {

// Joins the two 32-bit halves, so a difference between two readings stays right when the low half
// wraps.
std::uint64_t Clock() {
    EClockVal v{};
    ReadEClock(&v);
    return (std::uint64_t(v.ev_hi) << 32) | v.ev_lo;
}

// A headless run of the display with an event script and options.
class HeadlessRun : public ::testing::Test {
  protected:
    // A member of the fixture, so the folder is still there while TearDown stops the display.
    TempFolder folder;
    ChunkyDisplay* d = nullptr;

    void Start(const std::string& script) {
        Options() = HostOptions{};
        Options().Headless = true;
        if (!script.empty()) {
            const std::filesystem::path path = folder.Path() / "events.txt";
            // The unnamed stream is destroyed at the end of this statement, which writes out and
            // closes the file before HostDisplay_Start reads it.
            std::ofstream(path) << script;
            Options().InputScript = path.string();
        }
        ASSERT_TRUE(HostDisplay_Start());
        ASSERT_EQ(&HostDisplay_Backend(), &HeadlessBackend);
        myic = Input_Create();
        d = C2PH_New(320, 256);
        ASSERT_NE(d, nullptr);
        d->HandleEvents = Screen_HandleIDCMP;
    }
    void TearDown() override {
        // A test may already have disposed of the display and set d to null.
        if (d) d->Dispose(d);
        if (myic) myic->Dispose(myic);
        myic = nullptr;
        HostDisplay_Stop();
        HostClock_UseVirtual(false);
        Options() = HostOptions{};
    }
};

// A frame is 709379 / 50 = 14187.58 ticks. Dropping the fraction at each frame would give 28374
// after two frames and 709350 after fifty, so it has to be carried over.
TEST_F(HeadlessRun, EachFrameAdvancesTheClockOnePALFrameKeepingTheRemainder) {
    Start("");
    const std::uint64_t start = Clock();
    d->Show(d);
    EXPECT_EQ(Clock() - start, 14187u) << "709379 / 50 rounded down";
    d->Show(d);
    EXPECT_EQ(Clock() - start, 28375u) << "2 × 709379 / 50 rounded down";
    for (int i = 2; i < 50; i++)
        d->Show(d);
    EXPECT_EQ(Clock() - start, 709379u) << "50 frames are one second exactly";
}

TEST_F(HeadlessRun, ScriptEventsArriveAfterTheirFrame) {
    Start("# a tap of cursor up and a mouse move\n"
          "2 key down 0x4C\n"
          "3 key up 0x4C\n"
          "3 move 3 -2\n"
          "3 button down left\n");
    d->Show(d);
    EXPECT_EQ(myic->CheckKey(myic, RawKeyCursorUp), 0) << "after frame 1";
    d->Show(d);
    // Pressed since the last check and still down gives 3. This check uses up the press, so after
    // the release in frame 3 the answer is 0 and not the 2 of an unread tap.
    EXPECT_EQ(myic->CheckKey(myic, RawKeyCursorUp), 3) << "after frame 2";
    d->Show(d);
    EXPECT_EQ(myic->CheckKey(myic, RawKeyCursorUp), 0) << "after frame 3";
    EXPECT_EQ(myic->MouseX, 3);
    EXPECT_EQ(myic->MouseY, -2);
    EXPECT_EQ(myic->MouseButtons, 1u);
}

// The second Show meets "inactive" and reads on through the lines of frames 4 and 6 before it
// returns, while the count of shown frames stays at 2. Numbering then goes on from there, so the
// press of A still comes with frame 7.
TEST_F(HeadlessRun, InactiveWindowPausesUntilTheScriptActivatesIt) {
    Start("2 inactive\n"
          "4 key down 0x45\n" // dropped: it arrives during the pause
          "6 active\n"
          "7 key down 0x20\n");
    d->Show(d);
    d->Show(d); // the pause: the script runs on to "active" without frames passing
    EXPECT_EQ(HostDisplay_FramesShown(), 2u);
    EXPECT_EQ(myic->CheckKey(myic, RawKeyEsc), 0);
    for (int i = 3; i <= 7; i++)
        d->Show(d);
    EXPECT_EQ(myic->CheckKey(myic, RawKeyA), 3);
}

TEST_F(HeadlessRun, FramesOptionEndsTheRunAsEscWould) {
    Options().Frames = 3; // read as frames are shown
    Start("");
    // Start resets the options, so the limit has to be set after it to count for this run.
    Options().Frames = 3;
    d->Show(d);
    d->Show(d);
    EXPECT_EQ(myic->CheckKey(myic, RawKeyEsc), 0);
    d->Show(d);
    EXPECT_EQ(myic->CheckKey(myic, RawKeyEsc), 3);
}

// Pictures are named by the frame's number and not by a running count: five frames with a picture
// at every second one give 000002 and 000004.
TEST_F(HeadlessRun, ShotsEveryKFrames) {
    Start("");
    Options().ShotDir = folder.Path().string();
    Options().ShotEvery = 2;
    for (int i = 0; i < 5; i++)
        d->Show(d);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "frame-000001.png"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "frame-000002.png"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "frame-000004.png"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "frame-000005.png"));
}

TEST_F(HeadlessRun, AShotThatCannotBeWrittenEndsTheRunWithAFailure) {
    Start("");
    Options().ShotDir = folder.Path().string();
    Options().ShotEvery = 2;
    // A folder where the picture's temporary file would go: even root cannot
    // write there, as with a read-only or full disk.
    std::filesystem::create_directory(folder.Path() / "frame-000004.png.part");
    testing::internal::CaptureStderr();
    // Of frames 1 to 3 only frame 2 is due for a picture; frame 4, shown after the check, is the
    // one that cannot be saved.
    for (int i = 0; i < 3; i++)
        d->Show(d);
    EXPECT_EQ(myic->CheckKey(myic, RawKeyEsc), 0) << "frame 2 was written";
    d->Show(d);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "hamscape: cannot write " + (folder.Path() / "frame-000004.png").string() +
                           ": Is a directory; the run ends\n");
    EXPECT_EQ(myic->CheckKey(myic, RawKeyEsc), 3) << "the run ends as Esc would";
    d->Show(d);
    // Disposed of here so that the result of HostDisplay_Stop can be read inside the test; the
    // null pointer keeps TearDown from doing it a second time.
    d->Dispose(d);
    d = nullptr;
    EXPECT_FALSE(HostDisplay_Stop()) << "the run ends with a failure";
}

TEST(HeadlessStart, ABadScriptStopsTheStartWithItsLine) {
    TempFolder folder;
    const std::filesystem::path path = folder.Path() / "bad.txt";
    std::ofstream(path) << "1 key down 0x45\n2 jump\n";
    Options() = HostOptions{};
    Options().Headless = true;
    Options().InputScript = path.string();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(HostDisplay_Start());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("line 2"), std::string::npos) << said;
    // A failed start must not leave the headless backend chosen.
    EXPECT_EQ(&HostDisplay_Backend(), &NoBackend);
    // This test has no fixture to clean up after it, so the clock and the options are put back by
    // hand.
    HostClock_UseVirtual(false);
    Options() = HostOptions{};
}

} // namespace
