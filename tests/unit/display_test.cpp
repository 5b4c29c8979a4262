/*
 * Exercises the chunky display from creation to Dispose on an emulated Exec and Intuition.
 * C2PH_New opens a screen with two bitmaps, and Show converts the chunky pixels into the back one,
 * swaps the two and passes on window events; C2PH_NewMemory offers the same pixel geometry with no
 * screen behind it. Most tests record what is open beforehand and compare after Dispose or after a
 * failure provoked through the host hooks. The hooks and the globals myic and MyCaos are shared by
 * the tests, so the fixture resets the hooks and replaces the input object each time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "amiga/exec.h"
#include "amiga/intuition.h"
#include "amiga/m68k.h"
#include "amiga/raw_keys.h"
#include "amiga/test_hooks.h"
#include "amiga/timer.h"
#include "display/c2p.h"
#include "display/display.h"
#include "display/screen.h"
#include "input/events.h"
#include "input/input_setup.h"
#include "platform/clock.h"
#include "system/system.h"
#include "unit/ham_display.h"

namespace {

// Everything the display module can hold open.
struct DisplayCounts {
    // The initialisers read the counters when the object is constructed, so it must be declared
    // before the step under test.
    long allocations = HostHook_LiveAllocations();
    long ports = HostHook_LivePorts();
    long screens = HostHook_OpenScreens();
    long windows = HostHook_OpenWindows();
    long buffers = HostHook_LiveScreenBuffers();
};

// Compares with the starting counts instead of zero, so whatever the fixture already holds does
// not matter. MyCaos alone has to be null outright.
void ExpectNothingOpen(const DisplayCounts& start, const std::string& what) {
    EXPECT_EQ(HostHook_LiveAllocations(), start.allocations) << what << ": blocks";
    EXPECT_EQ(HostHook_LivePorts(), start.ports) << what << ": ports";
    EXPECT_EQ(HostHook_OpenScreens(), start.screens) << what << ": screens";
    EXPECT_EQ(HostHook_OpenWindows(), start.windows) << what << ": windows";
    EXPECT_EQ(HostHook_LiveScreenBuffers(), start.buffers) << what << ": screen buffers";
    EXPECT_EQ(MyCaos, nullptr) << what << ": call record";
}

// The input object exists because Show may hand window events to myic. TearDown disarms the hooks,
// so a failure set up in one test cannot strike in the next.
class DisplayTest : public ::testing::Test {
  protected:
    void SetUp() override { myic = Input_Create(); }
    void TearDown() override {
        myic->Dispose(myic);
        myic = nullptr;
        HostHook_Reset();
        HostHook_ResetIntuition();
    }
};

TEST_F(DisplayTest, CreationFor320x256) {
    DisplayCounts start;
    ChunkyDisplay* d = C2PH_New(320, 256);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->PlanarWidth, 320);
    EXPECT_EQ(d->PlanarHeight, 256);
    // Three screen pixels carry one chunky pixel: 320 / 3 = 106, and the 2 left over appear as
    // Modulo.
    EXPECT_EQ(d->Width, 106);
    EXPECT_EQ(d->Height, 256);
    EXPECT_EQ(d->BytesPerRow, 320);
    EXPECT_EQ(d->Modulo, 2);
    EXPECT_EQ(d->BytesPerPixel, 3);
    EXPECT_EQ(d->XScale, 1);
    EXPECT_EQ(d->YScale, 1);
    // One bit per pixel in each plane: 320 / 8 * 256 = 10240 bytes.
    EXPECT_EQ(d->PlaneSize, 10240u);
    EXPECT_EQ(d->ViewLeft, 0);
    EXPECT_EQ(d->ViewTop, 0);
    EXPECT_EQ(d->ViewRight, 106);
    EXPECT_EQ(d->ViewBottom, 256);
    ASSERT_EQ(BlockSize(d->Pixels), 81920u);
    for (ULONG i = 0; i < 81920; i++)
        ASSERT_EQ(d->Pixels[i], 0) << "chunky byte " << i;
    for (const BitMap& bm : d->BitMaps) {
        EXPECT_EQ(bm.BytesPerRow, 40);
        EXPECT_EQ(bm.Rows, 256);
        EXPECT_EQ(bm.Depth, 8);
        // Planes 6 and 7 hold the HAM8 control bits and stay constant. Read as plane 7 then plane
        // 6, the first three pixels are 10, 11 and 01: change red, change green, change blue. The
        // pattern repeats every three pixels, and byte 39 starts at pixel 312, a multiple of
        // three, so it begins the pattern afresh.
        EXPECT_EQ(bm.Planes[6][0], 0x6D);
        EXPECT_EQ(bm.Planes[7][39], 0xDB);
    }
    // The screen opens on bitmap 0, so the first frame is drawn into bitmap 1.
    EXPECT_EQ(d->BackBuffer, 1);
    EXPECT_EQ(d->FrontBuffer, 0);
    EXPECT_EQ(d->PendingSwaps, 0);
    EXPECT_EQ(d->Show, &SwapScreenBuffers);
    EXPECT_EQ(d->HandleEvents, &Screen_KeepEvents);
    ASSERT_NE(d->Window, nullptr);
    EXPECT_EQ(d->SignalMask, 1u << d->Window->UserPort->mp_SigBit);
    EXPECT_EQ(d->Window->IDCMPFlags, 0x1C0418u);
    EXPECT_TRUE(d->Window->Active);
    ASSERT_NE(d->Screen, nullptr);
    EXPECT_EQ(d->Screen->BitMap, &d->BitMaps[0]) << "the screen opens on the first bitmap";
    EXPECT_EQ(d->Screen->ViewPort.Colours[0], 0u);
    ASSERT_NE(MyCaos, nullptr);
    EXPECT_EQ(BlockSize(MyCaos), 88u);
    EXPECT_EQ(HostHook_OpenScreens(), start.screens + 1);
    EXPECT_EQ(HostHook_OpenWindows(), start.windows + 1);
    EXPECT_EQ(HostHook_LiveScreenBuffers(), start.buffers + 2);
    d->Dispose(d);
    ExpectNothingOpen(start, "after Dispose");
}

TEST_F(DisplayTest, WidthsAreCutToAMultipleOf64) {
    struct Case {
        LONG width, planarWidth, chunkyWidth, bytesPerRow, modulo;
    };
    // 330 and 383 both fall to 320, and 100 falls to 64. The chunky width and the modulo come from
    // the cut width: 64 / 3 = 21 with 1 left over.
    const Case cases[] = {{330, 320, 106, 320, 2},
                          {100, 64, 21, 64, 1},
                          {640, 640, 213, 640, 1},
                          {383, 320, 106, 320, 2}};
    for (const Case& c : cases) {
        ChunkyDisplay* d = C2PH_New(c.width, 200);
        ASSERT_NE(d, nullptr) << "width " << c.width;
        EXPECT_EQ(d->PlanarWidth, c.planarWidth) << "width " << c.width;
        EXPECT_EQ(d->Width, c.chunkyWidth) << "width " << c.width;
        EXPECT_EQ(d->BytesPerRow, c.bytesPerRow) << "width " << c.width;
        EXPECT_EQ(d->Modulo, c.modulo) << "width " << c.width;
        EXPECT_EQ(d->BitMaps[1].BytesPerRow, c.planarWidth / 8) << "width " << c.width;
        EXPECT_EQ(d->PlaneSize, ULONG(c.planarWidth / 8 * 200)) << "width " << c.width;
        d->Dispose(d);
    }
}

// The display in memory has the chunky geometry the screen display has, and
// nothing behind it: no bitmaps, screen, window or call record.
TEST_F(DisplayTest, MemoryDisplayHasTheScreenDisplaysGeometryAndNothingOpen) {
    // The first three are multiples of 64 and can be compared with a real screen display; 4 takes
    // the other branch below.
    const LONG widths[] = {320, 64, 640, 4};
    for (LONG width : widths) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        DisplayCounts start;
        ChunkyDisplay* memory = C2PH_NewMemory(width, 200);
        ASSERT_NE(memory, nullptr);
        EXPECT_EQ(HostHook_OpenScreens(), start.screens);
        EXPECT_EQ(HostHook_OpenWindows(), start.windows);
        EXPECT_EQ(MyCaos, nullptr);
        EXPECT_EQ(memory->BitMaps[0].Planes[0], nullptr);
        ASSERT_EQ(BlockSize(memory->Pixels), ULONG(width * 200));
        for (LONG i = 0; i < width * 200; i++)
            ASSERT_EQ(memory->Pixels[i], 0) << "chunky byte " << i;
        // The three calls go through the same pointers as on a screen display, so callers need not
        // know which kind they hold. Here there is no window or screen for them to act on.
        memory->Show(memory);
        memory->HidePointer(memory);
        memory->ShowPointer(memory);
        if (width % 64 == 0) {
            ChunkyDisplay* screen = C2PH_New(width, 200);
            ASSERT_NE(screen, nullptr);
            // The two arrays are compared by position, so a field added to one has to go in the
            // same place in the other.
            const LONG got[] = {memory->Width,     memory->Height,     memory->BytesPerRow,
                                memory->Modulo,    memory->ViewLeft,   memory->ViewTop,
                                memory->ViewRight, memory->ViewBottom, memory->PlanarWidth};
            const LONG expected[] = {screen->Width,     screen->Height,     screen->BytesPerRow,
                                     screen->Modulo,    screen->ViewLeft,   screen->ViewTop,
                                     screen->ViewRight, screen->ViewBottom, screen->PlanarWidth};
            EXPECT_TRUE(std::equal(std::begin(got), std::end(got), std::begin(expected)));
            screen->Dispose(screen);
        } else {
            EXPECT_EQ(memory->Width, width / 3) << "the width is not cut";
            EXPECT_EQ(memory->Modulo, width % 3);
        }
        memory->Dispose(memory);
        ExpectNothingOpen(start, "after Dispose");
    }
}

// On the caller's buffer: drawn into as it stands, and left to the caller.
TEST_F(DisplayTest, MemoryDisplayOnTheCallersPixelsLeavesThemToTheCaller) {
    struct Case {
        LONG width, height, chunkyWidth, modulo;
    };
    // 320 / 3 leaves 2 over, 150 / 3 leaves nothing, and 4 x 1 is a single chunky pixel with one
    // byte over.
    const Case cases[] = {{320, 256, 106, 2}, {3 * 50, 20, 50, 0}, {4, 1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // The fill value makes any write visible. A buffer the display allocates itself starts at
        // zero, but this one must not be cleared.
        std::vector<UBYTE> pixels(std::size_t(c.width * c.height), 0xA5);
        DisplayCounts start;
        ChunkyDisplay* d = C2PH_NewMemory(c.width, c.height, pixels.data());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Pixels, pixels.data());
        EXPECT_EQ(d->Width, c.chunkyWidth);
        EXPECT_EQ(d->Height, c.height);
        EXPECT_EQ(d->BytesPerRow, c.width);
        EXPECT_EQ(d->Modulo, c.modulo);
        EXPECT_EQ(d->ViewRight, c.chunkyWidth);
        EXPECT_EQ(d->ViewBottom, c.height);
        // The count stays level because the pixels are the caller's, and the display object itself
        // is not among the counted blocks.
        EXPECT_EQ(HostHook_LiveAllocations(), start.allocations);
        d->Dispose(d);
        ExpectNothingOpen(start, "after Dispose");
        // Checked after Dispose, so neither creating nor releasing the display may have touched a
        // byte.
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xA5), long(pixels.size()));
    }
}

TEST_F(DisplayTest, MemoryDisplayRefusesANegativeSizeAndSurvivesNoMemory) {
    EXPECT_EQ(C2PH_NewMemory(-3, 10), nullptr);
    EXPECT_EQ(C2PH_NewMemory(320, -1), nullptr);
    DisplayCounts start;
    // With no bitmaps or call record to make, the chunky buffer is the first allocation here.
    HostHook_FailAllocation(1);
    EXPECT_EQ(C2PH_NewMemory(320, 256), nullptr);
    HostHook_Reset();
    ExpectNothingOpen(start, "no memory");
}

// Each creation step made to fail: nothing stays open and no object comes back.
TEST_F(DisplayTest, FailureAtEachCreationStepLeavesNothingOpen) {
    struct Case {
        const char* step;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*arrange)();
    };
    // Allocations in order: first bitmap, blank pointer (not fatal), second
    // bitmap, chunky buffer, call record.
    const Case cases[] = {
        {"first bitmap", [] { HostHook_FailAllocation(1); }},
        {"second bitmap", [] { HostHook_FailAllocation(3); }},
        {"chunky buffer", [] { HostHook_FailAllocation(4); }},
        {"call record", [] { HostHook_FailAllocation(5); }},
        {"screen", [] { HostHook_RefuseScreen(); }},
        {"first screen buffer", [] { HostHook_RefuseScreenBuffer(1); }},
        {"second screen buffer", [] { HostHook_RefuseScreenBuffer(2); }},
        {"window", [] { HostHook_RefuseWindow(); }},
    };
    for (const Case& c : cases) {
        // Taken anew for each case and before the failure is armed, so a leak is reported under
        // the step that caused it.
        DisplayCounts start;
        c.arrange();
        EXPECT_EQ(C2PH_New(320, 256), nullptr) << c.step;
        // Disarms a hook that was not reached, so that it cannot fail a later case.
        HostHook_Reset();
        HostHook_ResetIntuition();
        ExpectNothingOpen(start, c.step);
    }
}

TEST_F(DisplayTest, NoBlankPointerIsNotAFailure) {
    // The second allocation is the image of the blank pointer, the one block that creation can do
    // without.
    HostHook_FailAllocation(2);
    ChunkyDisplay* d = C2PH_New(320, 256);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->BlankPointer, nullptr);
    d->HidePointer(d);
    EXPECT_FALSE(d->Window->PointerHidden) << "without the image the pointer stays";
    d->Dispose(d);
}

TEST_F(DisplayTest, HideAndShowPointer) {
    ChunkyDisplay* d = C2PH_New(320, 256);
    ASSERT_NE(d, nullptr);
    d->HidePointer(d);
    EXPECT_TRUE(d->Window->PointerHidden);
    d->ShowPointer(d);
    EXPECT_FALSE(d->Window->PointerHidden);
    d->Dispose(d);
}

// Screen_Setup on its own, each step made to fail: its text, and what
// Screen_Cleanup then has to release.
TEST_F(DisplayTest, ScreenSetupFailureTexts) {
    struct Case {
        void (*arrange)();
        const char* text;
    };
    // The bitmaps already exist here, so the first allocation is the call record, not a bitmap as
    // in C2PH_New.
    const Case cases[] = {
        {[] { HostHook_FailAllocation(1); }, "Can't get Caos!"},
        {[] { HostHook_RefuseScreen(); }, "Unable to open screen!"},
        {[] { HostHook_RefuseScreenBuffer(1); }, "Can't create the first ScreenBuffer!"},
        {[] { HostHook_RefuseScreenBuffer(2); }, "Can't create the second ScreenBuffer!"},
        {[] { HostHook_RefuseWindow(); }, "Unable to open window!"},
    };
    for (const Case& c : cases) {
        HamDisplay ham;
        ChunkyDisplay& d = ham.d;
        ASSERT_TRUE(ham.Made);
        // Counted after HamDisplay has made its bitmaps, which Screen_Cleanup is not expected to
        // release.
        DisplayCounts start;
        c.arrange();
        // Returns null on success and otherwise the text for the step that failed. Whatever was
        // opened before that step stays open until Screen_Cleanup.
        const char* text = Screen_Setup(&d);
        HostHook_Reset();
        HostHook_ResetIntuition();
        ASSERT_NE(text, nullptr) << c.text;
        EXPECT_STREQ(text, c.text);
        // Has to cope with a display that is only partly set up, releasing what exists and
        // clearing the pointers checked below.
        Screen_Cleanup(&d);
        ExpectNothingOpen(start, c.text);
        EXPECT_EQ(d.Screen, nullptr);
        EXPECT_EQ(d.DBufPort, nullptr);
    }
}

TEST_F(DisplayTest, ScreenSetupWithoutAPortForTheBufferSwaps) {
    HamDisplay ham;
    ChunkyDisplay& d = ham.d;
    ASSERT_TRUE(ham.Made);
    DisplayCounts start;
    // Every signal bit taken: no port can be made.
    std::vector<MsgPort*> ports;
    // Each port takes one of the task's limited signal bits, so the loop ends when none is free
    // and CreateMsgPort returns null.
    while (MsgPort* p = CreateMsgPort())
        ports.push_back(p);
    const char* text = Screen_Setup(&d);
    // The borrowed ports go back before the counts are compared, or they would look like a leak.
    for (MsgPort* p : ports)
        DeleteMsgPort(p);
    EXPECT_STREQ(text, "Can't create the DBuf message port!");
    Screen_Cleanup(&d);
    ExpectNothingOpen(start, "no port");
}

TEST_F(DisplayTest, BothSafeMessagesReplyToTheSwapPortAndNoDisplayMessageIsSent) {
    ChunkyDisplay* d = C2PH_New(320, 256);
    ASSERT_NE(d, nullptr);
    // The safe message tells when the old buffer may be drawn into again, which is what Show waits
    // for. Without a reply port, no display message is sent that nobody would collect.
    for (ScreenBuffer* b : d->ScreenBuffers) {
        EXPECT_EQ(b->sb_DBufInfo->dbi_SafeMessage.mn_ReplyPort, d->DBufPort);
        EXPECT_EQ(b->sb_DBufInfo->dbi_DispMessage.mn_ReplyPort, nullptr);
    }
    EXPECT_EQ(PutPortInScreenBuffer68K[10], 0);
    EXPECT_EQ(PutPortInScreenBuffer68K[11], 0);
    d->Dispose(d);
}

TEST(PPCCallM68k, UnknownCodeDoesNothing) {
    const UBYTE code[] = {0x4E, 0x71, 0x4E, 0x75, 0, 0, 0, 0, 0, 0}; // nop; rts
    ScreenBuffer buffer{};
    DBufInfo info{};
    buffer.sb_DBufInfo = &info;
    Caos record{};
    record.caos_Function = code;
    // Both registers point to the same buffer, so a port stored through either of them would show
    // up in info.
    record.caos_a0 = &buffer;
    record.caos_a1 = &buffer;
    EXPECT_EQ(PPCCallM68k(&record), 0u);
    EXPECT_EQ(info.dbi_SafeMessage.mn_ReplyPort, nullptr);
}

// Show converts into the back bitmap, brings it to the front and exchanges the two indices. After
// frame 1 bitmap 1 is visible and bitmap 0 is next, and after frame 2 it is the other way round.
TEST_F(DisplayTest, FramesAlternateStartingWithTheSecondBitmap) {
    ChunkyDisplay* d = C2PH_New(320, 256);
    ASSERT_NE(d, nullptr);
    for (int frame = 1; frame <= 4; frame++) {
        const int expected = frame % 2; // 1, 0, 1, 0
        d->Show(d);
        EXPECT_EQ(d->Screen->BitMap, &d->BitMaps[expected]) << "frame " << frame;
        EXPECT_EQ(d->TargetPlanes, d->BitMaps[expected].Planes[0]) << "frame " << frame;
        EXPECT_EQ(d->FrontBuffer, expected) << "frame " << frame;
        EXPECT_EQ(d->BackBuffer, 1 - expected) << "frame " << frame;
        // An empty port means Show collected the reply itself. One left behind would be taken for
        // the reply to a later swap.
        EXPECT_EQ(GetMsg(d->DBufPort), nullptr) << "the safe message was taken, frame " << frame;
    }
    d->Dispose(d);
}

TEST_F(DisplayTest, ShowPutsTheChunkyPictureOnTheEmulatedScreen) {
    ChunkyDisplay* d = C2PH_New(320, 256);
    ASSERT_NE(d, nullptr);
    // Row 10: an orange pixel, then a grey one.
    UBYTE* row = d->Pixels + 10 * d->BytesPerRow;
    // Three bytes make a chunky pixel, so these six cover screen pixels 0 to 5.
    const UBYTE pixels[6] = {0xFF, 0x80, 0x00, 0x40, 0x40, 0x40};
    std::copy(pixels, pixels + 6, row);
    d->Show(d);
    LONG w = 0, h = 0;
    const UBYTE* picture = HostIntuition_Picture(&w, &h);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(w, 320);
    ASSERT_EQ(h, 256);
    // Each screen pixel sets one component and keeps the other two from its left neighbour. Pixel
    // 3 already has the grey's red 0x40 but still the orange's green 0x80, and only pixel 5 shows
    // the full grey. Components carry six bits, so 0xFF arrives as 0xFC.
    const UBYTE* shown = picture + (10 * 320) * 3;
    // Screen pixels 0..5 change red, green, blue in turn (low two bits 0).
    const UBYTE expected[6][3] = {{0xFC, 0, 0},    {0xFC, 0x80, 0}, {0xFC, 0x80, 0},
                                  {0x40, 0x80, 0}, {0x40, 0x40, 0}, {0x40, 0x40, 0x40}};
    for (int x = 0; x < 6; x++)
        for (int c = 0; c < 3; c++)
            EXPECT_EQ(shown[3 * x + c], expected[x][c]) << "pixel " << x << " component " << c;
    d->Dispose(d);
}

TEST_F(DisplayTest, ShowWaitsInTicksWhileTheDisplayIsNotReady) {
    ChunkyDisplay* d = C2PH_New(320, 256);
    ASSERT_NE(d, nullptr);
    // Switched on before the first reading, so both readings come from the same clock and the wait
    // does not depend on the speed of the machine.
    HostClock_UseVirtual(true);
    EClockVal before{}, after{};
    ReadEClock(&before);
    HostHook_DelayScreenChanges(3);
    d->Show(d);
    ReadEClock(&after);
    HostClock_UseVirtual(false);
    // The halves are joined to 64 bits first, so a carry out of the low word between the readings
    // does no harm.
    const std::uint64_t waited = ((std::uint64_t(after.ev_hi) << 32) | after.ev_lo) -
                                 ((std::uint64_t(before.ev_hi) << 32) | before.ev_lo);
    // A tick is a fiftieth of a second. The upper bound of four ticks catches one wait too many.
    const std::uint64_t tick = EClockFrequency / 50;
    EXPECT_GE(waited, 3 * tick) << "three ticks of waiting";
    EXPECT_LT(waited, 4 * tick) << "three ticks of waiting";
    EXPECT_EQ(d->FrontBuffer, 1) << "the change went through in the end";
    d->Dispose(d);
}

TEST_F(DisplayTest, ShowHandsTheWindowsEventsToTheInputObject) {
    ChunkyDisplay* d = C2PH_New(320, 256);
    ASSERT_NE(d, nullptr);
    // Creation installs Screen_KeepEvents, so the handler that feeds myic has to be set here.
    d->HandleEvents = Screen_HandleIDCMP;
    // Starts from an empty input state, so the key and the movement found below can only be the
    // posted ones.
    myic->Flush(myic);
    ASSERT_TRUE(HostIntuition_PostKey(RawKeyCursorUp));
    ASSERT_TRUE(HostIntuition_PostMouseMove(5, -1));
    // Posting only queues the message at the window; the input object learns of it when Show runs
    // the handler.
    EXPECT_EQ(myic->CheckKey(myic, RawKeyCursorUp), 0) << "nothing before Show";
    d->Show(d);
    EXPECT_EQ(myic->CheckKey(myic, RawKeyCursorUp), 3);
    EXPECT_EQ(myic->MouseX, 5);
    EXPECT_EQ(myic->MouseY, -1);
    d->Dispose(d);
}

TEST_F(DisplayTest, DisposeAfterFramesReleasesEverything) {
    DisplayCounts start;
    ChunkyDisplay* d = C2PH_New(320, 256);
    ASSERT_NE(d, nullptr);
    HostIntuition_PostKey(RawKeyQ); // a message still queued at the end
    for (int i = 0; i < 3; i++)
        d->Show(d);
    // Posted after the last Show, so Dispose meets a message that nothing has read and has to
    // release it along with the window.
    HostIntuition_PostKey(RawKeyQ);
    d->Dispose(d);
    ExpectNothingOpen(start, "after three frames");
}

} // namespace
