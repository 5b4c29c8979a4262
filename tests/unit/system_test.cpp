/*
 * Checks that the two display libraries open and close in balance, that memory blocks come back
 * cleared and with their length known, and that messages reach standard output only when the
 * program was not started from Workbench. The library tests share a fixture that compares the
 * host's count of open libraries before and after each one. The message tests change process-wide
 * globals, so they put these back to their defaults before they end.
 */
#include <gtest/gtest.h>

#include <string>

#include "amiga/requester.h"
#include "amiga/test_hooks.h"
#include "platform/options.h"
#include "system/system.h"

namespace {

class SystemLibraries : public ::testing::Test {
  protected:
    void SetUp() override { open = HostHook_OpenLibraries(); }
    void TearDown() override {
        // Closing comes before the count, so a test that stops early with libraries open still
        // ends balanced as long as CloseLibs works.
        CloseLibs();
        HostHook_Reset();
        EXPECT_EQ(HostHook_OpenLibraries(), open);
    }
    long open = 0;
};

TEST_F(SystemLibraries, OpenLibsOpensBothDisplayLibraries) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(OpenLibs(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(IntuitionBase, nullptr);
    EXPECT_NE(GfxBase, nullptr);
    EXPECT_EQ(HostHook_OpenLibraries(), open + 2);
    CloseLibs();
    EXPECT_EQ(IntuitionBase, nullptr);
    EXPECT_EQ(GfxBase, nullptr);
    CloseLibs(); // safe when nothing is open
}

TEST_F(SystemLibraries, AMissingLibraryIsNamedOnStandardOutputAndCloseLibsClosesWhatOpened) {
    struct Case {
        const char* missing;
        bool intuitionOpen;
    };
    // With graphics.library missing, Intuition is already open when OpenLibs fails and stays open
    // until CloseLibs; with intuition.library missing, neither base is set.
    const Case cases[] = {{"intuition.library", false}, {"graphics.library", true}};
    for (const Case& c : cases) {
        HostHook_Reset();
        HostHook_SetMissing(c.missing);
        testing::internal::CaptureStdout();
        EXPECT_EQ(OpenLibs(), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("Can't open ") + c.missing + "\n");
        EXPECT_EQ(IntuitionBase != nullptr, c.intuitionOpen) << c.missing;
        EXPECT_EQ(GfxBase, nullptr);
        CloseLibs();
        EXPECT_EQ(IntuitionBase, nullptr);
        EXPECT_EQ(HostHook_OpenLibraries(), open) << c.missing;
    }
}

TEST(SystemMemory, AllocHonoursTheKindAndBlockSizeGivesTheLength) {
    long live = HostHook_LiveAllocations();
    auto* block = static_cast<UBYTE*>(Alloc(1000, 0x10002));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(BlockSize(block), 1000u);
    // One flag gathers all 1000 bytes, so a dirty block gives one failure and not up to 1000.
    bool clear = true;
    for (int i = 0; i < 1000; i++)
        clear = clear && block[i] == 0;
    EXPECT_TRUE(clear);
    Free(block);
    Free(nullptr);
    EXPECT_EQ(HostHook_LiveAllocations(), live);
}

TEST(SystemMessages, ErrorRequestEchoesItsTextAfterTheRequester) {
    Options().Headless = true; // no message box in tests
    testing::internal::CaptureStdout();
    ErrorRequest("Problems with Display Modules!");
    ProgressMessage("Loaded");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Problems with Display Modules!\nLoaded\n");
    Options() = HostOptions{};
}

TEST(SystemMessages, NothingReachesStandardOutputWhenStartedFromWorkbench) {
    Options().Headless = true;
    int startup = 0;
    // The pointer refers to a local, so it must be cleared before the test returns or it would
    // dangle.
    WBenchMsg = &startup;
    testing::internal::CaptureStdout();
    ErrorRequest("DefObject: Out of memory!");
    ProgressMessage("Loaded");
    std::string out = testing::internal::GetCapturedStdout();
    WBenchMsg = nullptr;
    Options() = HostOptions{};
    EXPECT_EQ(out, "");
}

TEST(SystemMessages, TheRequesterShowsNothingWhenHeadless) {
    Options().Headless = true;
    const EasyStruct easy = {20, 0, "Kelderin!", "Can't Load Sprite", "Continue"};
    EXPECT_EQ(EasyRequestArgs(nullptr, &easy, nullptr, nullptr), 0);
    Options() = HostOptions{};
}

} // namespace
