// Recorded flights: the real engine, headless, on a generated demo track,
// driven by an event script. The final camera and the last shown frame are
// compared with a run whose frames were looked at and found right.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/main.h"
#include "platform/backend.h"
#include "platform/options.h"
#include "amiga/timer.h"
#include "render/view.h"
#include "unit/track_fixture.h"

namespace {

namespace fs = std::filesystem;

// Pixels of an RGB PNG, row after row; empty when it cannot be read.
std::vector<std::uint8_t> ReadPNG(const fs::path& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<std::uint8_t> rgb;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return rgb;
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) rgb.clear();
    width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    return rgb;
}

std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (std::uint8_t b : bytes) hash = (hash ^ b) * 0x100000001b3u;
    return hash;
}

struct Recorded {
    LONG Roll, Pitch, Yaw, X, Y, Z;
    LONG DisplaySize;
    unsigned long Frames; // screenshots written: frames shown
    std::uint64_t LastFrameHash;
};

class Flight : public ::testing::Test {
protected:
    TempFolder folder;

    void SetUp() override {
        const std::string command = std::string(TRACKGEN_EXE) + " --demo " + (folder.Path() / "RData").string() +
                                    " > " + (folder.Path() / "trackgen.log").string();
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // Runs the engine as the program's start-up code does, headless, and
    // returns its exit status.
    int Run(const std::string& track, const std::string& script) {
        std::ofstream(folder.Path() / "script.txt") << script;
        fs::create_directory(folder.Path() / "shots");
        Options() = HostOptions{};
        Options().Headless = true;
        Options().Track = track;
        Options().InputScript = (folder.Path() / "script.txt").string();
        Options().ShotDir = (folder.Path() / "shots").string();
        Options().ShotEvery = 1;
        ViewSpec = ViewRecord{};
        DisplaySize = 4;
        InTrackDir here(folder.Path());
        EXPECT_TRUE(here.Ok());
        HostClock_UseVirtual(true);
        EXPECT_TRUE(HostDisplay_Start());
        const int status = EngineMain();
        HostDisplay_Stop();
        HostClock_UseVirtual(false);
        Options() = HostOptions{};
        if (const char* keep = std::getenv("HAMSCAPE_KEEP_SHOTS"))
            fs::copy(folder.Path() / "shots", keep, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        return status;
    }

    void ExpectRecorded(const Recorded& want) {
        EXPECT_EQ(ViewSpec.Roll, want.Roll);
        EXPECT_EQ(ViewSpec.Pitch, want.Pitch);
        EXPECT_EQ(ViewSpec.Yaw, want.Yaw);
        EXPECT_EQ(ViewSpec.X, want.X);
        EXPECT_EQ(ViewSpec.Y, want.Y);
        EXPECT_EQ(ViewSpec.Z, want.Z);
        EXPECT_EQ(DisplaySize, want.DisplaySize);
        unsigned long frames = 0;
        for (const auto& entry : fs::directory_iterator(folder.Path() / "shots"))
            frames += entry.path().extension() == ".png";
        EXPECT_EQ(frames, want.Frames);
        char last[32];
        std::snprintf(last, sizeof last, "frame-%06lu.png", frames);
        int width = 0, height = 0;
        const std::vector<std::uint8_t> rgb = ReadPNG(folder.Path() / "shots" / last, width, height);
        ASSERT_EQ(width, 320);
        ASSERT_EQ(height, 256);
        EXPECT_EQ(Fnv1a(rgb), want.LastFrameHash) << "last frame " << last << " differs";
    }
};

// F10, then forward with a bank to the right, a climb, the nose raised by
// the mouse, two shrinks of the view, a slide left, and Esc.
constexpr const char* ValleyFlight = R"(2 key down 0x59
3 key up 0x59
5 key down 0x4C
40 key down 0x4E
52 key up 0x4E
60 key down 0x10
75 key up 0x10
80 move 0 40
90 key down 0x0B
91 key up 0x0B
92 key down 0x4A
93 key up 0x4A
100 key up 0x4C
101 key down 0x38
110 key up 0x38
120 key down 0x45
)";

TEST_F(Flight, ValleyFlightEndsWhereItWasRecorded) {
    ASSERT_EQ(Run("Valley.trk", ValleyFlight), 0);
    // Banked right by 12 frames of 10 units, nose raised by 40, two steps
    // smaller; Esc arrives with the 120th frame, which ends the loop.
    ExpectRecorded({120, 2840, 1287, 4669632, 12416256, 1608832, 6, 120, 4957017400981857593u});
}

// Help shows the depth picture in the view; the border keeps the background.
TEST_F(Flight, DepthViewOnTheCanyon) {
    ASSERT_EQ(Run("Canyon.trk", "2 key down 0x5F\n3 key up 0x5F\n8 key down 0x45\n"), 0);
    // Esc arrives while the 8th frame is shown; the loop's own check ends it,
    // so the state is still the depth view.
    EXPECT_EQ(EngineState, 2);
    ExpectRecorded({0, 0, 92, 4947968, 2523136, 622592, 4, 8, 10346848399318777113u});
}

} // namespace
