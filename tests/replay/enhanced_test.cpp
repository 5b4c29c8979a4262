// The enhanced mode in the real engine, headless, on the generated demo
// tracks: frames of the render size, and terrain out to the horizon in high
// flight where the designed reach shows the sky's band (the enhanced
// renderer's).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "display/display.h"
#include "engine/main.h"
#include "input/events.h"
#include "platform/options.h"
#include "render/enhanced.h"
#include "render/view.h"
#include "render/zbuffer.h"
#include "replay/demo_tracks.h"
#include "unit/track_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int RenderWidth = 640, RenderHeight = 512;

// What the last frame's depth buffer says about the ground area of the view
// (the rows below the horizon, which lies a third of the way down at level
// flight): the share of terrain pixels in its top third.
struct GroundReport {
    int Width = 0, Height = 0; // of the shown frames
    double TopThirdTerrain = 0;
};

class EnhancedFlight : public DemoTracks {
  protected:
    // Runs the engine as the start-up code does, headless, enhanced or not,
    // and reads the depth buffer before the clean-up releases it.
    GroundReport Run(const std::string& track, const std::string& script, bool enhanced) {
        const EnhancedSettings saved = Enhanced;
        Enhanced.On = Enhanced.OwnRenderer = enhanced;
        Enhanced.RenderWidth = RenderWidth;
        Enhanced.RenderHeight = RenderHeight;
        GroundReport report;
        RunHeadless(track, script, 40, [&] {
            mycb = enhanced ? TrueColour_New(RenderWidth, RenderHeight) : C2PH_New(320, 256);
            if (!mycb) return;
            mycb->HandleEvents = Screen_HandleIDCMP;
            const LONG width = mycb->Width, height = mycb->Height;
            EXPECT_TRUE(MainLoop());
            report = Measure(width, height);
        });
        Enhanced = saved;
        return report;
    }

    GroundReport Measure(LONG width, LONG height) const {
        GroundReport report;
        // The view grown to the whole display by the script (the enhanced
        // renderer's view fills it from the start).
        const ScreenArea area{0, 0, width, height};
        const LONG horizon = area.Top + area.Height / 3;
        const LONG thirdEnd = horizon + (area.Top + area.Height - horizon) / 3;
        long terrain = 0, all = 0;
        for (LONG y = horizon; y < thirdEnd; ++y)
            for (LONG x = area.Left; x < area.Left + area.Width; ++x, ++all)
                terrain += ZBuffer[y * width + x] != SkyDepth;
        report.TopThirdTerrain = all ? double(terrain) / double(all) : 0;
        // The size of the frames written, from the first PNG's header.
        for (const auto& entry : fs::directory_iterator(folder.Path() / "shots")) {
            std::ifstream png(entry.path(), std::ios::binary);
            unsigned char header[24] = {};
            png.read(reinterpret_cast<char*>(header), sizeof header);
            report.Width = header[16] << 24 | header[17] << 16 | header[18] << 8 | header[19];
            report.Height = header[20] << 24 | header[21] << 16 | header[22] << 8 | header[23];
            break;
        }
        return report;
    }
};

// F10, a climb with Q for 146 frames, the view grown to the whole screen
// with four presses' worth of "=", level all the way; Esc.
constexpr const char* HighFlight = R"(2 key down 0x59
3 key up 0x59
4 key down 0x10
150 key up 0x10
152 key down 0x0C
156 key up 0x0C
160 key down 0x45
)";

TEST_F(EnhancedFlight, HighFlightShowsTerrainInTheTopThirdOfTheGroundOnEveryDemoTrack) {
    for (const char* track : {"Valley.trk", "Canyon.trk", "Alpine.trk", "Islands.trk"}) {
        const GroundReport designed = Run(track, HighFlight, false);
        const LONG designedHeight = ViewSpec.Z;
        const GroundReport enhanced = Run(track, HighFlight, true);
        EXPECT_EQ(ViewSpec.Z, designedHeight) << track << ": the same flight";
        EXPECT_EQ(designed.Width, 320) << track;
        EXPECT_EQ(designed.Height, 256) << track;
        EXPECT_EQ(enhanced.Width, RenderWidth) << track;
        EXPECT_EQ(enhanced.Height, RenderHeight) << track;
        // The designed reach leaves the sky's band there; the enhanced one
        // reaches the horizon.
        EXPECT_LT(designed.TopThirdTerrain, 0.5) << track;
        EXPECT_GT(enhanced.TopThirdTerrain, 0.9) << track;
    }
}

} // namespace
