/*
 * Checks the on-screen display: a glyph and a bar of blocks that DrawOSD paints in green while a
 * countdown lasts. DrawOSD takes its input from globals, namely the glyph sheet, the chosen
 * graphic, the counter, the frame time and the view settings, so the fixture sets them up and puts
 * them back. Expected builds the whole picture independently, and the tests compare it with the
 * scene byte for byte. The last test stands apart from the fixture and covers loading and
 * releasing the sheet.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "amiga/test_hooks.h"
#include "render/frame_time.h"
#include "render/osd.h"
#include "system/system.h"
#include "unit/render_scene.h"
#include "unit/track_fixture.h"

namespace {

using render_test::Rgb;
using render_test::Scene;
using render_test::UntouchedByte;

// Cell sizes by view size: px = view width / 44, py = view height / 41.
struct CellSize {
    LONG size, px, py;
};
// The widest bar ends 39 cells from the view's left edge (2 of margin, 8 of glyph, 29 of blocks
// and gaps), which fits in the 44 a view is divided into. Sizes from 7 up have no entry because
// nothing is drawn there.
constexpr CellSize CellSizes[] = {
    {0, 2, 6}, {1, 2, 5}, {2, 2, 5}, {3, 1, 4}, {4, 1, 4}, {5, 1, 3}, {6, 1, 2},
};

class OnScreenDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sheet is 7 rows of 32 bytes, with glyph g in columns 8g to 8g + 7. It comes from
        // Alloc because OSD_Cleanup releases it in TearDown.
        OSDImage = static_cast<UBYTE*>(Alloc(224, 0));
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 32; ++c)
                OSDImage[r * 32 + c] = FixtureGlyphCell(r, c);
        OSDCounter = 0;
        OSDGraphic = 0;
        savedDelta = DeltaTime;
        // A fixed frame time makes the countdown predictable: a drawn frame takes 20 off
        // OSDCounter.
        DeltaTime = 20;
    }
    void TearDown() override {
        OSD_Cleanup();
        OSDCounter = 0;
        OSDGraphic = 0;
        DeltaTime = savedDelta;
    }

    // The picture the display should leave: green in the glyph's lit cells
    // and the bar's blocks, the untouched picture everywhere else.
    std::vector<UBYTE> Expected(const CellSize& cell, LONG blocks) const {
        std::vector<UBYTE> picture(scene.Pixels.size(), UntouchedByte);
        const ChunkyDisplay& d = scene.Display;
        const LONG left = d.ViewLeft + 2 * cell.px, top = d.ViewBottom - 10 * cell.py;
        for (LONG y = top; y < top + 7 * cell.py; ++y) {
            const LONG r = (y - top) / cell.py;
            // Runs on to the display's right edge, not the view's; cells past the last block are
            // simply unlit.
            for (LONG x = left; x < d.Width; ++x) {
                const LONG column = (x - left) / cell.px;
                bool lit;
                if (column < 8)
                    lit = OSDImage[r * 32 + 8 * OSDGraphic + column] != 0;
                else
                    lit = r >= 1 && r <= 5 && (column - 8) % 2 == 0 && (column - 8) / 2 < blocks;
                if (!lit) continue;
                UBYTE* p = picture.data() + y * d.BytesPerRow + 3 * x;
                p[0] = 0, p[1] = 255, p[2] = 0;
            }
        }
        return picture;
    }

    bool Untouched() const {
        return scene.Pixels == std::vector<UBYTE>(scene.Pixels.size(), UntouchedByte);
    }
    void Clear() { std::fill(scene.Pixels.begin(), scene.Pixels.end(), UntouchedByte); }

    Scene scene;
    LONG savedDelta = 0;
};

TEST_F(OnScreenDisplay, BarBlocksFollowTheSetting) {
    struct Case {
        LONG graphic;
        WORD ViewRecord::*setting;
        WORD value;
        LONG blocks;
    };
    // The counts equal 8 plus the setting over its step, rounded down and held to 0 to 15.
    // Contrast 111 gives 8 + 6 = 14, while -113 gives 8 - 8 = 0.
    const Case cases[] = {
        // contrast: one block per key press of 16
        {0, &ViewRecord::Contrast, 0, 8},
        {0, &ViewRecord::Contrast, 16, 9},
        {0, &ViewRecord::Contrast, -16, 7},
        {0, &ViewRecord::Contrast, 111, 14},
        {0, &ViewRecord::Contrast, 112, 15},
        {0, &ViewRecord::Contrast, 32767, 15},
        {0, &ViewRecord::Contrast, -112, 1},
        {0, &ViewRecord::Contrast, -113, 0},
        {0, &ViewRecord::Contrast, -32768, 0},
        // brightness: one block per key press of 4
        {1, &ViewRecord::Brightness, 0, 8},
        {1, &ViewRecord::Brightness, 4, 9},
        {1, &ViewRecord::Brightness, -4, 7},
        {1, &ViewRecord::Brightness, 28, 15},
        {1, &ViewRecord::Brightness, -28, 1},
        {1, &ViewRecord::Brightness, -32, 0},
        // gamma, on the brightness scale: one block per key press of 4
        {2, &ViewRecord::Gamma, 0, 8},
        {2, &ViewRecord::Gamma, 4, 9},
        {2, &ViewRecord::Gamma, -4, 7},
        {2, &ViewRecord::Gamma, 28, 15},
        {2, &ViewRecord::Gamma, -32, 0},
    };
    scene.SetViewSize(0);
    for (const Case& c : cases) {
        Clear();
        ViewSpec = {};
        ViewSpec.*c.setting = c.value;
        // The other settings must not leak into the bar.
        for (WORD ViewRecord::*other :
             {&ViewRecord::Gamma, &ViewRecord::Contrast, &ViewRecord::Brightness})
            if (other != c.setting) ViewSpec.*other = -32768;
        OSDGraphic = c.graphic;
        // Set again for each case, since drawing lowers the counter and at 0 nothing is drawn.
        OSDCounter = 1024;
        DrawOSD();
        EXPECT_TRUE(scene.Pixels == Expected(CellSizes[0], c.blocks))
            << "graphic " << c.graphic << " value " << c.value << ": " << c.blocks << " blocks";
    }
}

TEST_F(OnScreenDisplay, CellsShrinkWithTheViewAndStayInsideIt) {
    ViewSpec = {};
    ViewSpec.Contrast = 127; // the full bar of 15 blocks
    for (const CellSize& cell : CellSizes) {
        for (LONG graphic = 0; graphic < 3; ++graphic) {
            Clear();
            scene.SetViewSize(cell.size);
            OSDGraphic = graphic;
            // 32 would come to 8 + 8 = 16 blocks, so this also checks the limit of 15.
            ViewSpec.Brightness = ViewSpec.Gamma = 32; // full bars for every glyph
            OSDCounter = 1024;
            DrawOSD();
            EXPECT_TRUE(scene.Pixels == Expected(cell, 15))
                << "view size " << cell.size << " glyph " << graphic;
            // A check that does not lean on Expected: the untouched bytes are never green, so a
            // green pixel was drawn and must lie inside the view.
            for (LONG y = 0; y < render_test::DisplayHeight; ++y) {
                for (LONG x = 0; x < render_test::DisplayWidth; ++x) {
                    if (scene.Pixel(x, y) != Rgb{0, 255, 0}) continue;
                    ASSERT_TRUE(scene.InView(x, y))
                        << "size " << cell.size << " at " << x << ", " << y;
                }
            }
        }
    }
}

TEST_F(OnScreenDisplay, FromViewSize7NothingIsDrawnAndTheCountdownWaits) {
    OSDCounter = 500;
    for (LONG size = 7; size <= 10; ++size) {
        scene.SetViewSize(size);
        DrawOSD();
        EXPECT_TRUE(Untouched()) << "view size " << size;
        EXPECT_EQ(OSDCounter, 500) << "view size " << size;
    }
    scene.SetViewSize(6); // grown again: shown for the time left
    DrawOSD();
    EXPECT_FALSE(Untouched());
    EXPECT_EQ(OSDCounter, 480);
}

TEST_F(OnScreenDisplay, ASecondAt20PerFrameIsDrawnIn52Frames) {
    scene.SetViewSize(4);
    OSDCounter = 1024;
    int drawn = 0;
    // 51 frames take the counter from 1024 to 4, and the 52nd would pass 0. The loop runs 8 frames
    // further to see that drawing has stopped.
    for (int frame = 1; frame <= 60; ++frame) {
        Clear();
        DrawOSD();
        if (!Untouched()) {
            ++drawn;
            EXPECT_EQ(drawn, frame) << "frames are drawn without a gap";
        }
    }
    EXPECT_EQ(drawn, 52) << "the 52nd frame takes the counter to 0 and is still drawn";
    EXPECT_EQ(OSDCounter, 0);
}

TEST_F(OnScreenDisplay, TheCounterStopsAt0WhenTheFrameTimeIsLonger) {
    scene.SetViewSize(0);
    OSDCounter = 100;
    // Longer than the 100 left, so a plain subtraction would leave -156; the counter must stop at
    // 0, with this frame still drawn.
    DeltaTime = 256;
    DrawOSD();
    EXPECT_FALSE(Untouched());
    EXPECT_EQ(OSDCounter, 0);
    Clear();
    DrawOSD();
    EXPECT_TRUE(Untouched());
}

TEST(OSDSetup, LoadsAGlyphSheetOf224BytesOrMoreFromRData) {
    struct Case {
        const char* what;
        long bytes; // -1: no file
        LONG result;
    };
    const Case cases[] = {
        {"no file", -1, 0},  {"empty", 0, 0},    {"one byte short", 223, 0},
        {"exactly", 224, 1}, {"longer", 300, 1},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so that no sheet from the case before can be found.
        TempFolder folder;
        if (c.bytes >= 0) folder.Write("RData/OSD.cbm", Bytes(std::size_t(c.bytes), 1));
        InFolder here(folder.Path());
        const long before = HostHook_LiveAllocations();
        EXPECT_EQ(OSD_Setup(), c.result) << c.what;
        EXPECT_EQ(OSDImage != nullptr, c.result == 1) << c.what;
        // The result doubles as the number of blocks kept: one after a load, none after a failure,
        // so a file that is too short must leave nothing allocated.
        EXPECT_EQ(HostHook_LiveAllocations(), before + c.result) << c.what << ": blocks kept";
        // Also called after a failed setup, so it has to cope with a null OSDImage.
        OSD_Cleanup();
        EXPECT_EQ(OSDImage, nullptr) << c.what;
        EXPECT_EQ(HostHook_LiveAllocations(), before) << c.what << ": released";
    }
}

} // namespace
