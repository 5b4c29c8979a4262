/*
 * Checks the view borders, the depth buffer's allocation and the depth picture against worked
 * values. The border test fills in a bare display of its own, while the other two build a Scene
 * and work on the global ZBuffer that comes with it. ShowZBuffer is fed by hand: depths go
 * straight into ZBuffer, and the colours are read back from the scene's pixels.
 */
#include <gtest/gtest.h>

#include "render/zbuffer.h"
#include "render_scene.h"

namespace {

using render_test::Rgb;
using render_test::Scene;

struct ViewSizeCase {
    LONG Size, Left, Right, Top, Bottom;
};

TEST(SetDisplaySize, TakesOneTwentySecondFromEverySidePerStep) {
    // The left border is width × size / 22 and the top one height × size / 22, multiplied before
    // the division drops the fraction. Size 5 gives 530 / 22 = 24 and 1280 / 22 = 58, where five
    // steps of a rounded 4 would give only 20. The right edge is then 106 - 24 = 82.
    const ViewSizeCase table[] = {
        {0, 0, 106, 0, 256},  {1, 4, 102, 11, 245},  {2, 9, 97, 23, 233},    {3, 14, 92, 34, 222},
        {4, 19, 87, 46, 210}, {5, 24, 82, 58, 198},  {6, 28, 78, 69, 187},   {7, 33, 73, 81, 175},
        {8, 38, 68, 93, 163}, {9, 43, 63, 104, 152}, {10, 48, 58, 116, 140},
    };
    ChunkyDisplay display{};
    display.Width = 106;
    display.Height = 256;
    for (const ViewSizeCase& c : table) {
        SetDisplaySize(&display, c.Size);
        SCOPED_TRACE(testing::Message() << "size " << c.Size);
        EXPECT_EQ(display.ViewLeft, c.Left);
        EXPECT_EQ(display.ViewRight, c.Right);
        EXPECT_EQ(display.ViewTop, c.Top);
        EXPECT_EQ(display.ViewBottom, c.Bottom);
        // Centred: the right and bottom borders equal the left and top ones.
        EXPECT_EQ(display.Width - display.ViewRight, display.ViewLeft);
        EXPECT_EQ(display.Height - display.ViewBottom, display.ViewTop);
    }
}

TEST(MakeZBuffer, ReleasesTheOldBufferBeforeMakingANewOne) {
    Scene scene;
    LONG* first = ZBuffer;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(BlockSize(first), ULONG(106 * 256 * 4));
    // A second call on a smaller display: the old block goes, a new one of
    // the new size comes.
    ChunkyDisplay small = scene.Display;
    small.Width = 21;
    small.Height = 10;
    EXPECT_EQ(MakeZBuffer(&small), 1);
    ASSERT_NE(ZBuffer, nullptr);
    EXPECT_EQ(BlockSize(ZBuffer), ULONG(21 * 10 * 4));
    EXPECT_EQ(MakeZBuffer(&scene.Display), 1);
}

struct DepthColourCase {
    LONG Depth;
    Rgb Colour;
};

TEST(ShowZBuffer, PaintsDepthsAsTriangleWavesAndSkyAsBlack) {
    // The colours fit depth >> 14, >> 13 and >> 12 for red, green and blue, each rising over 256
    // steps and falling over the next 256. For 11190272 these are 683, 1366 and 2732, or 171, 342
    // and 172 modulo 512; 342 is on the way down, so green is 511 - 342 = 169.
    const DepthColourCase cases[] = {
        {65536, {4, 8, 16}},
        {507904, {31, 62, 124}},
        {11190272, {171, 169, 172}},
        {-65536, {3, 7, 15}},
        {render_test::SkyDepth, {0, 0, 0}},
        {0, {0, 0, 0}},
    };
    Scene scene;
    scene.SetViewSize(4);
    const LONG n = sizeof(cases) / sizeof(cases[0]);
    // One case per viewport pixel, cycling through the table.
    for (LONG row = 0; row < 256; ++row)
        for (LONG column = 0; column < 106; ++column)
            if (scene.InView(column, row))
                ZBuffer[row * 106 + column] = cases[(row * 106 + column) % n].Depth;

    ShowZBuffer();

    for (LONG row = 0; row < 256; ++row)
        for (LONG column = 0; column < 106; ++column) {
            // Pixels outside the view must still hold the scene's fill byte, so painting past a
            // border fails too.
            Rgb want = scene.InView(column, row)
                           ? cases[(row * 106 + column) % n].Colour
                           : Rgb{render_test::UntouchedByte, render_test::UntouchedByte,
                                 render_test::UntouchedByte};
            Rgb got = scene.Pixel(column, row);
            ASSERT_EQ(got, want) << "pixel (" << column << ", " << row << "): expected ("
                                 << int(want.R) << ", " << int(want.G) << ", " << int(want.B)
                                 << "), got (" << int(got.R) << ", " << int(got.G) << ", "
                                 << int(got.B) << ")";
        }
    // The modulo bytes at the end of each row are no pixel's.
    EXPECT_EQ(scene.Pixels[319], render_test::UntouchedByte);
}

} // namespace
