// Recorded flights: the real engine, headless, on a generated demo track,
// driven by an event script. The final camera and the last shown frame are
// compared with a run whose frames were looked at and found right.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/display.h"
#include "engine/main.h"
#include "input/events.h"
#include "objects/objects.h"
#include "platform/options.h"
#include "render/view.h"
#include "replay/demo_tracks.h"
#include "replay/png_pixels.h"
#include "unit/track_fixture.h"
#include "vehicles/vehicles.h"

namespace {

namespace fs = std::filesystem;

std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (std::uint8_t b : bytes)
        hash = (hash ^ b) * 0x100000001b3u;
    return hash;
}

struct Recorded {
    LONG Roll, Pitch, Yaw, X, Y, Z;
    LONG DisplaySize;
    unsigned long Frames; // screenshots written: frames shown
    std::uint64_t LastFrameHash;
};

// The player car as the last frame left it, with its sprite frame.
struct DrivenCar {
    LONG X, Y, Z, Heading, TargetHeading, Frame;
};

class Flight : public DemoTracks {
  protected:
    // Runs the engine as the program's start-up code does, headless, and
    // returns its exit status. The player car as the last frame left it is
    // kept in car (the steps of EngineMain, read before the clean-up).
    int Run(const std::string& track, const std::string& script) {
        int status = 1;
        RunHeadless(track, script, 1, [&] {
            mycb = C2PH_New(320, 256);
            if (mycb) mycb->HandleEvents = Screen_HandleIDCMP;
            if (mycb && MainLoop()) status = 0;
            if (CarList.lh_Head && CarList.lh_Head->ln_Succ) {
                const auto* first = reinterpret_cast<const CarSpec*>(CarList.lh_Head);
                car = {first->X,
                       first->Y,
                       first->Z,
                       first->Heading,
                       first->TargetHeading,
                       first->Object->Frame};
            }
        });
        if (const char* keep = std::getenv("HAMSCAPE_KEEP_SHOTS"))
            fs::copy(folder.Path() / "shots", keep,
                     fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        return status;
    }

    DrivenCar car{};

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
        const std::vector<std::uint8_t> rgb =
            ReadPNG(folder.Path() / "shots" / last, width, height);
        ASSERT_EQ(width, 320);
        ASSERT_EQ(height, 256);
        EXPECT_EQ(Fnv1a(rgb), want.LastFrameHash) << "last frame " << last << " differs";
    }
};

// Two frames behind the car, then F10, forward with a bank to the right, a climb, the nose raised
// by the mouse, two shrinks of the view, a slide left, and Esc.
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
    ExpectRecorded({120, 2840, 1287, 4685896, 12398026, 1608832, 6, 120, 627339837466357333u});
}

// Help shows the depth picture in the view, the chase camera behind the car
// at the start; the border keeps the background.
TEST_F(Flight, DepthViewOnTheCanyon) {
    ASSERT_EQ(Run("Canyon.trk", "2 key down 0x5F\n3 key up 0x5F\n8 key down 0x45\n"), 0);
    // Esc arrives while the 8th frame is shown; the loop's own check ends it,
    // so the state is still the depth view.
    EXPECT_EQ(EngineState, 2);
    ExpectRecorded({0, 0, 92, 4926773, 2540400, 655360, 4, 8, 4596172681646388025u});
}

// A drive: forward from the start, a long turn to the left, a stretch with
// the camera tilted down by the mouse, the left button taking over from the
// key, a flight (F10) and back to driving (Del), and Esc.
constexpr const char* Drive = R"(2 key down 0x4C
30 key down 0x4F
70 key up 0x4F
100 move 0 -24
130 button down left
131 key up 0x4C
150 key down 0x59
151 key up 0x59
180 key down 0x46
181 key up 0x46
200 button up left
210 key down 0x45
)";

struct DriveCase {
    const char* Track;
    DrivenCar Car;
    Recorded Camera;
};

// Recorded after looking at the frames of every drive (HAMSCAPE_KEEP_SHOTS).
const DriveCase Drives[] = {
    // Off the road into the meadow in the turn; the last frames behind the car.
    {"Valley.trk",
     {1834565, 10376581, 819200, 1714, 1714, 9},
     {0, 24, 1715, 2982419, 11161797, 1137845, 4, 210, 15087485722195427093u}},
    // Up the canyon wall and over the top; the camera still swinging round.
    {"Canyon.trk",
     {10302523, 5812383, 1384448, 372, 372, 8},
     {0, 24, 326, 9248953, 4904569, 1703093, 4, 210, 2786276449036298249u}},
    {"Alpine.trk",
     {7099532, 3097779, 835584, 2556, 2556, 9},
     {2878, 24, 2566, 6022559, 3977702, 1154229, 4, 210, 14781627491847728829u}},
    {"Islands.trk",
     {9670626, 11762019, 901120, 1079, 1079, 8},
     {0, 24, 1033, 10548197, 10683129, 1219765, 4, 210, 3944572151669468441u}},
};

TEST_F(Flight, DrivesOnEveryDemoTrackEndWhereTheyWereRecorded) {
    for (const DriveCase& d : Drives) {
        SCOPED_TRACE(d.Track);
        ASSERT_EQ(Run(d.Track, Drive), 0);
        EXPECT_EQ(EngineState, 1) << "back to driving; Esc ends the loop at its own check";
        EXPECT_EQ(car.X, d.Car.X);
        EXPECT_EQ(car.Y, d.Car.Y);
        EXPECT_EQ(car.Z, d.Car.Z);
        EXPECT_EQ(car.Heading, d.Car.Heading);
        EXPECT_EQ(car.TargetHeading, d.Car.TargetHeading);
        EXPECT_EQ(car.Frame, d.Car.Frame);
        ExpectRecorded(d.Camera);
    }
}

} // namespace
