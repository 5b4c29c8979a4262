// The enhanced mode's true-colour display: its geometry at any render size,
// the picture shown as drawn, and the designed renderers' pixels unchanged
// when it has the designed size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "amiga/intuition.h"
#include "amiga/test_hooks.h"
#include "display/display.h"
#include "input/input_setup.h"
#include "render/enhanced.h"
#include "render/renderers.h"
#include "render/zbuffer.h"
#include "render_scene.h"

namespace {

// The members take their counts when the object is created, so it has to be declared before the
// display is opened. ExpectSame reads the counts again and names the kind of resource that was
// left over.
struct OpenCounts {
    long allocations = HostHook_LiveAllocations();
    long screens = HostHook_OpenScreens();
    long windows = HostHook_OpenWindows();
    long buffers = HostHook_LiveScreenBuffers();
    void ExpectSame(const std::string& what) const {
        EXPECT_EQ(HostHook_LiveAllocations(), allocations) << what << ": blocks";
        EXPECT_EQ(HostHook_OpenScreens(), screens) << what << ": screens";
        EXPECT_EQ(HostHook_OpenWindows(), windows) << what << ": windows";
        EXPECT_EQ(HostHook_LiveScreenBuffers(), buffers) << what << ": screen buffers";
    }
};

class TrueColourTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The input object is made anew for each test, and TearDown disposes of it before the host
        // hooks are reset.
        myic = Input_Create();
        saved = Enhanced;
    }
    void TearDown() override {
        // Enhanced is global and some tests change it, so the settings saved in SetUp are put back
        // for the tests that follow.
        Enhanced = saved;
        myic->Dispose(myic);
        myic = nullptr;
        HostHook_Reset();
        HostHook_ResetIntuition();
    }
    EnhancedSettings saved;
};

TEST_F(TrueColourTest, HasOnePixelOfThreeBytesPerScreenPixelAndNoRowGap) {
    // A width of 106 gives rows of 318 bytes, which is not a multiple of 4, so padding of rows
    // would show up here. The last size tests the greatest width that is accepted.
    const struct {
        LONG Width, Height;
    } sizes[] = {{106, 256}, {1280, 1024}, {1920, 1080}, {64, 64}, {TrueColourMaxWidth, 2}};
    for (const auto& size : sizes) {
        const std::string what = std::to_string(size.Width) + " x " + std::to_string(size.Height);
        OpenCounts start;
        ChunkyDisplay* d = TrueColour_New(size.Width, size.Height);
        ASSERT_NE(d, nullptr) << what;
        EXPECT_EQ(d->Width, size.Width) << what;
        EXPECT_EQ(d->Height, size.Height) << what;
        EXPECT_EQ(d->BytesPerPixel, 3) << what;
        EXPECT_EQ(d->BytesPerRow, 3 * size.Width) << what;
        EXPECT_EQ(d->Modulo, 0) << what;
        EXPECT_EQ(d->ViewLeft, 0) << what;
        EXPECT_EQ(d->ViewTop, 0) << what;
        EXPECT_EQ(d->ViewRight, size.Width) << what;
        EXPECT_EQ(d->ViewBottom, size.Height) << what;
        ASSERT_NE(d->Screen, nullptr) << what;
        EXPECT_EQ(d->Screen->ViewPort.Modes, TRUECOLOUR_KEY) << what;
        d->Dispose(d);
        // Dispose has to give back the screen, the window and the screen buffers as well as the
        // memory.
        start.ExpectSame(what);
    }
}

TEST_F(TrueColourTest, RefusesSizesItCannotShowAndLeavesNothingOpen) {
    // Zero, negative and one past the maximum are tried for width or height while the other value
    // is acceptable, so the refusal is due to that one value.
    const struct {
        LONG Width, Height;
    } sizes[] = {
        {0, 256}, {106, 0}, {-1, 10}, {TrueColourMaxWidth + 1, 10}, {10, TrueColourMaxHeight + 1}};
    for (const auto& size : sizes) {
        OpenCounts start;
        EXPECT_EQ(TrueColour_New(size.Width, size.Height), nullptr)
            << size.Width << " x " << size.Height;
        start.ExpectSame(std::to_string(size.Width) + " x " + std::to_string(size.Height));
    }
    OpenCounts start;
    // The size is valid this time and opening the screen fails instead, so whatever was set up
    // before that point has to be undone.
    HostHook_RefuseScreen();
    EXPECT_EQ(TrueColour_New(640, 512), nullptr);
    start.ExpectSame("refused screen");
}

TEST_F(TrueColourTest, ShowPutsTheChunkyBufferOnTheScreenAsItStands) {
    ChunkyDisplay* d = TrueColour_New(640, 512);
    ASSERT_NE(d, nullptr);
    for (int frame = 1; frame <= 3; ++frame) {
        const size_t bytes = size_t(d->BytesPerRow) * size_t(d->Height);
        // The frame number is part of the pattern, so a picture left from the frame before cannot
        // pass: the first byte is 2, 4 and 6 in frames 1 to 3. Pixels is read from the display
        // again for each frame.
        for (size_t i = 0; i < bytes; ++i)
            d->Pixels[i] = UBYTE((i * 131 + frame * 17) >> 3);
        d->Show(d);
        LONG w = 0, h = 0;
        const UBYTE* picture = HostIntuition_Picture(&w, &h);
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(w, 640);
        ASSERT_EQ(h, 512);
        const std::vector<UBYTE> shown(picture, picture + bytes);
        const std::vector<UBYTE> drawn(d->Pixels, d->Pixels + bytes);
        EXPECT_TRUE(shown == drawn) << "frame " << frame;
        // An empty port means Show has already taken the message for its buffer swap, so none pile
        // up from frame to frame.
        EXPECT_EQ(GetMsg(d->DBufPort), nullptr) << "the safe message was taken, frame " << frame;
    }
    d->Dispose(d);
}

// Sky and terrain drawn into a display, row by row as the view's pixels.
std::vector<UBYTE> DrawInto(ChunkyDisplay* d, LONG viewSize) {
    // DrawSky and DrawVoxel take no arguments and draw into the current display, so mycb has to be
    // set first, then the Z buffer made and the view size set for it. mycb still points to d on
    // return; the caller must set it to another display once d is disposed of.
    mycb = d;
    EXPECT_EQ(MakeZBuffer(d), 1);
    SetDisplaySize(d, viewSize);
    DrawSky();
    DrawVoxel();
    std::vector<UBYTE> rows;
    // Just the 3 * Width picture bytes of each row are copied, without any gap between rows, so
    // displays with different row lengths can be compared.
    for (LONG y = 0; y < d->Height; ++y)
        rows.insert(rows.end(), d->Pixels + y * d->BytesPerRow,
                    d->Pixels + y * d->BytesPerRow + 3 * d->Width);
    return rows;
}

// At the designed size with the enhanced choices off, the true-colour display
// holds the designed display's chunky pixels exactly, and shows them.
TEST_F(TrueColourTest, AtTheDesignedSizeTheRenderersDrawTheDesignedPicture) {
    render_test::Scene scene;
    for (int r = 0; r < 1024; ++r)
        for (int c = 0; c < 1024; ++c)
            scene.SetCell(r, c, UBYTE(((r * 3 + c * 5) & 255) ^ ((r * c) >> 7)), UBYTE(r ^ c));
    for (int k = 0; k < 256; ++k) {
        // The three components differ for nearly every entry, for example 1, 7 and 254 for entry
        // 1, so swapped colours would change the picture.
        render_test::Scene::SetEntry(scene.TexturePalette.data(), k,
                                     {UBYTE(k), UBYTE(k * 7), UBYTE(255 - k)});
        render_test::Scene::SetEntry(scene.SkyMap.data(), k, {UBYTE(k * 3), UBYTE(k), UBYTE(k)});
    }
    // The sky map begins with its 1024-byte palette, filled above; the pixels start behind it.
    for (size_t i = 1024; i < scene.SkyMap.size(); ++i)
        scene.SkyMap[i] = UBYTE(i * 13 >> 4);
    Enhanced = EnhancedSettings{};
    // The cameras cover a level view near the ground and tilted ones higher up, with view sizes
    // from 0 to 10.
    const struct {
        LONG Z, Pitch, Roll, Yaw, ViewSize;
    } cameras[] = {{40, 0, 0, 0, 4}, {300, 200, 100, 700, 0}, {3000, -100, -240, 2000, 10}};
    for (const auto& c : cameras) {
        const std::string what =
            "camera height " + std::to_string(c.Z) + ", view size " + std::to_string(c.ViewSize);
        ViewSpec.X = 500 << 14, ViewSpec.Y = 300 << 14, ViewSpec.Z = c.Z << 13;
        ViewSpec.Pitch = c.Pitch, ViewSpec.Roll = c.Roll, ViewSpec.Yaw = c.Yaw;
        ChunkyDisplay* designed = C2PH_New(320, 256);
        ASSERT_NE(designed, nullptr);
        const std::vector<UBYTE> want = DrawInto(designed, c.ViewSize);
        // The width is in chunky pixels, not the 320 screen pixels asked for. It is read before
        // Dispose because the true-colour display must be opened with the same width for the rows
        // to match.
        const LONG chunkyWidth = designed->Width, rowBytes = 3 * chunkyWidth;
        designed->Dispose(designed);

        // Height is set again so that both drawings start from the same camera, whatever the first
        // one left in ViewSpec.
        ViewSpec.Z = c.Z << 13;
        ChunkyDisplay* d = TrueColour_New(chunkyWidth, 256);
        ASSERT_NE(d, nullptr);
        const std::vector<UBYTE> got = DrawInto(d, c.ViewSize);
        d->Show(d);
        // The picture is read while the display is still open; the sizes are not needed here, so
        // null is passed for both.
        const UBYTE* shown = HostIntuition_Picture(nullptr, nullptr);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(std::vector<UBYTE>(shown, shown + got.size()) == got) << what << ": shown";
        d->Dispose(d);
        // d no longer exists, so the current display goes back to the scene's own, which lives
        // until the end of the test.
        mycb = &scene.Display;
        // Sizes must agree before the loop, which indexes both vectors by the length of want.
        ASSERT_EQ(got.size(), want.size()) << what;
        // The first differing byte is reported by its place: with rows of 318 bytes, index 1000 is
        // byte 46 of row 3.
        for (size_t i = 0; i < want.size(); ++i)
            ASSERT_EQ(got[i], want[i])
                << what << ": byte " << i % rowBytes << " of row " << i / rowBytes;
    }
}

// In the enhanced mode the view keeps the designed screen's shape, centred,
// as large as fits, at every render size and view size.
TEST_F(TrueColourTest, TheViewKeepsTheDesignedShapeAtAnyRenderSize) {
    Enhanced.On = true;
    const struct {
        LONG Width, Height;
    } sizes[] = {{1280, 1024}, {1920, 1080}, {1024, 1024}, {640, 512}, {800, 1200}, {3840, 2160}};
    for (const auto& size : sizes) {
        render_test::Scene scene(size.Width, size.Height);
        const ScreenArea area = DesignedScreenArea(&scene.Display);
        const std::string what = std::to_string(size.Width) + " x " + std::to_string(size.Height);
        // As large as fits: it touches two opposite sides.
        EXPECT_TRUE(area.Width == size.Width || area.Height == size.Height) << what;
        for (LONG viewSize = 0; viewSize <= 10; ++viewSize) {
            scene.SetViewSize(viewSize);
            const ChunkyDisplay& d = scene.Display;
            // The shape is compared by cross-multiplying, which avoids division. Divided by
            // DesignedScreenWidth, the limit says that the view's height may be at most two rows
            // away from the exact one for its width.
            const LONG vw = d.ViewRight - d.ViewLeft, vh = d.ViewBottom - d.ViewTop;
            const std::string at = what + " view size " + std::to_string(viewSize);
            // The designed shape within a pixel or two of rounding, centred.
            EXPECT_LE(std::abs(vw * DesignedScreenHeight - vh * DesignedScreenWidth),
                      2 * DesignedScreenWidth)
                << at << ": " << vw << " x " << vh;
            // Opposite margins may differ by one pixel because an odd remainder cannot be halved:
            // 5 spare pixels split into 2 and 3.
            EXPECT_LE(std::abs(d.ViewLeft - (size.Width - d.ViewRight)), 1) << at;
            EXPECT_LE(std::abs(d.ViewTop - (size.Height - d.ViewBottom)), 1) << at;
            EXPECT_GE(d.ViewLeft, area.Left) << at;
            EXPECT_GE(d.ViewTop, area.Top) << at;
            // View size 0 has to fill the whole area; for the other sizes it is enough to stay
            // inside it and centred.
            if (viewSize == 0) {
                EXPECT_EQ(vw, area.Width) << at;
                EXPECT_EQ(vh, area.Height) << at;
            }
        }
    }
}

} // namespace
