// The time trial's lap logic on a loop of gates round a circle: laps count at
// the start line, a gate driven round is missed and keeps the lap from being
// the best, a gate crossed backwards does not count, and the times print in
// their fixed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "amiga/in_folder.h"
#include "amiga/raw_keys.h"
#include "game/autopilot.h"
#include "game/gates.h"
#include "game/ghost.h"
#include "game/time_trial.h"
#include "system/system.h"
#include "track/track.h"
#include "unit/car_scene.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double CentreX = 512 * 16384.0, CentreY = 512 * 16384.0;
constexpr double Radius = 100 * 16384.0; // cells
constexpr int GateCount = 8;
constexpr LONG GateWidth = 10 * 16384;

// A gates file of eight gates round the circle, counter-clockwise, gate 0
// at angle 0.
Bytes GatesFile() {
    Bytes data;
    PutBE32(data, ID_GATE);
    PutBE32(data, 4 + GateCount * GateSize);
    PutBE32(data, GateCount);
    for (int i = 0; i < GateCount; i++) {
        const double a = 2 * Pi * i / GateCount;
        PutBE32(data, static_cast<std::uint32_t>(std::lround(CentreX + Radius * std::cos(a))));
        PutBE32(data, static_cast<std::uint32_t>(std::lround(CentreY + Radius * std::sin(a))));
        PutBE32(data, static_cast<std::uint32_t>((i * 2880 / GateCount + 720) % 2880));
        PutBE32(data, GateWidth);
    }
    return data;
}

// The car's place at degree d round the circle, off by offset cells outward.
void PlaceCar(CarSpec* car, double degrees, double offset = 0) {
    const double a = degrees * Pi / 180, r = Radius + offset * 16384;
    car->X = static_cast<LONG>(std::lround(CentreX + r * std::cos(a)));
    car->Y = static_cast<LONG>(std::lround(CentreY + r * std::sin(a)));
}

struct TrialScene {
    CarScene scene;
    TrialScene() {
        TempFolder folder;
        folder.Write("Circle.gates", GatesFile());
        {
            InFolder in(folder.Path());
            Gates_LoadTrack("Circle.trk");
        }
        TimeTrial_Forget();
        PlaceCar(scene.car, 0);
        TimeTrial_Start(true);
    }
    ~TrialScene() {
        TimeTrial_Stop();
        Gates_LoadTrack(nullptr);
    }
    // Drives from degree from to degree to, one degree a frame of 20/1024 s;
    // offset(d) says how far outward the car is at degree d.
    void Drive(int from, int to, double (*offset)(int) = nullptr) {
        const int step = to >= from ? 1 : -1;
        for (int d = from + step; d != to + step; d += step) {
            PlaceCar(scene.car, d % 360, offset ? offset(d) : 0);
            TimeTrial_Update();
        }
    }
};

TEST(TimeTrial, LapsMissedGatesAndBestLaps) {
    struct Case {
        const char* what;
        double (*offset)(int degrees);
        LONG missed;      // the gate missed, -1 none
        bool becomesBest; // the lap is the best lap after it
    } cases[] = {
        {"round the loop", nullptr, -1, true},
        {"round gate 2 on the outside", [](int d) { return d > 80 && d < 100 ? 20.0 : 0.0; }, 2,
         false},
        {"round gate 5 on the inside", [](int d) { return d > 215 && d < 235 ? -20.0 : 0.0; }, 5,
         false},
    };
    for (const Case& c : cases) {
        TrialScene trial;
        ASSERT_TRUE(TimeTrial.Running) << c.what;
        trial.Drive(0, 360, c.offset);
        EXPECT_EQ(TimeTrial.Lap, 2) << c.what;
        EXPECT_EQ(TimeTrial.LastLap, 360u * 20) << c.what;
        EXPECT_EQ(TimeTrial.MissedGate, c.missed) << c.what;
        EXPECT_EQ(BestLap.LapTicks, c.becomesBest ? 360u * 20 : 0u) << c.what;
        if (c.becomesBest) {
            EXPECT_EQ(BestLap.GateTicks[4], 180u * 20) << c.what;
            EXPECT_EQ(BestLap.SampleCount, 360) << c.what;
        }
    }
}

TEST(TimeTrial, SplitsAgainstTheBestLap) {
    TrialScene trial;
    trial.Drive(0, 360);
    ASSERT_EQ(BestLap.LapTicks, 360u * 20);
    // The second lap stands still for five frames before gate 1.
    trial.Drive(0, 30);
    for (int i = 0; i < 5; i++)
        TimeTrial_Update();
    trial.Drive(30, 50);
    EXPECT_EQ(TimeTrial.SplitGate, 1);
    EXPECT_TRUE(TimeTrial.SplitAgainstBest);
    EXPECT_EQ(TimeTrial.Split, 5 * 20);
}

TEST(TimeTrial, AGateCrossedBackwardsDoesNotCount) {
    TrialScene trial;
    trial.Drive(0, 50);
    ASSERT_EQ(TimeTrial.NextGate, 2);
    trial.Drive(50, 40); // back over gate 1
    trial.Drive(40, 50); // and forward over it again
    EXPECT_EQ(TimeTrial.NextGate, 2);
    EXPECT_EQ(TimeTrial.MissedGate, -1);
}

TEST(TimeTrial, TimesPrintInTheirFixedForms) {
    struct Case {
        LONG ticks;
        const char* lap;
        const char* split;
    } cases[] = {
        {0, "0:00.000", "+0.000"},
        {215, "0:00.210", "+0.210"},
        {-215, nullptr, "-0.210"},
        {63836, "1:02.340", "+62.340"},
        {10 * 60 * 1024 + 1, "10:00.001", "+600.001"},
    };
    for (const Case& c : cases) {
        char text[16];
        if (c.lap) {
            TimeTrial_FormatLap(static_cast<ULONG>(c.ticks), text);
            EXPECT_STREQ(text, c.lap) << c.ticks;
        }
        TimeTrial_FormatSplit(c.ticks, text);
        EXPECT_STREQ(text, c.split) << c.ticks;
    }
}

} // namespace

namespace {

// A store holding one lap, for the ghost.
LapRecording storedLap;
LONG LoadStored(std::uint64_t, LapRecording* lap) {
    if (storedLap.LapTicks == 0) return 0;
    std::memcpy(lap, &storedLap, sizeof storedLap);
    return 1;
}

TEST(TimeTrial, TheStoredBestLapDrivesAFadedGhostCar) {
    {
        TrialScene first;
        first.Drive(0, 360);
        ASSERT_EQ(BestLap.LapTicks, 360u * 20);
        std::memcpy(&storedLap, &BestLap, sizeof storedLap);
        EXPECT_EQ(Ghost_Object(), nullptr) << "a lap driven now is no ghost in this run";
    }
    BestLapStorage = {LoadStored, nullptr};
    {
        TrialScene second;
        const ObjectSpec* ghost = Ghost_Object();
        ASSERT_NE(ghost, nullptr);
        EXPECT_TRUE(Ghost_IsGhost(ghost));
        EXPECT_FALSE(Ghost_IsGhost(second.scene.car->Object));
        // The second car of the list, its billboard after the player's.
        Node* next = second.scene.car->Node.ln_Succ;
        ASSERT_TRUE(next && next->ln_Succ);
        const auto* car = reinterpret_cast<const CarSpec*>(next);
        EXPECT_EQ(car->Object, ghost);
        const UBYTE* mine = second.scene.car->Object->Palette;
        for (int i = 1; i < 256; i++)
            EXPECT_EQ(PaletteEntry(ghost->Palette, i)[PaletteRed],
                      (PaletteEntry(mine, i)[PaletteRed] + 0xD0) / 2)
                << "entry " << i;
        // The player stands; after 90 frames the ghost is where the lap was
        // at that time, and UpdateCars moves it there.
        for (int i = 0; i < 90; i++) {
            UpdateCars();
            TimeTrial_Update();
        }
        UpdateCars();
        const LapSample& at = storedLap.Samples[90];
        EXPECT_EQ(at.Ticks, 91u * 20);
        EXPECT_EQ(car->X, at.X);
        EXPECT_EQ(car->Y, at.Y);
        EXPECT_EQ(car->Heading, at.Heading);
    }
    BestLapStorage = {nullptr, nullptr};
    storedLap.LapTicks = 0;
}

} // namespace

namespace {

// The attract mode: 30 s without input hands the car to the autopilot,
// which holds the forward key and steers with the mouse toward the next
// gate; the first key gives the car back with the forward key released.
TEST(Autopilot, TheAttractModeDrivesUntilAKeyIsPressed) {
    TrialScene trial;
    Autopilot_Reset();
    TimeTrialOptions.Attract = true;
    InputContext* input = trial.scene.car ? myic : nullptr;
    ASSERT_NE(input, nullptr);
    DeltaTime = 20;
    int frames = 0;
    while (!Autopilot_Attracting() && frames < 2000) {
        Autopilot_Drive(input, true);
        frames++;
    }
    EXPECT_EQ(frames, AttractWait / 20) << "30 s of frames of 20/1024 s, then it drives";
    EXPECT_TRUE(Autopilot_Active());
    EXPECT_EQ(input->Keys[RawKeyCursorUp] & 1, 1) << "the forward key is held";
    // The car faces +X, out of the counter-clockwise loop, at gate 0: the
    // line ahead lies to its left (toward +Y), so the mouse turns it left.
    EXPECT_LT(input->MouseX, 0);
    // The player's car moves as the designed control moves it.
    const LONG before = trial.scene.car->Y;
    HandlePlayerCarInput();
    EXPECT_GT(trial.scene.car->Y, before);
    input->StoreKey(input, RawKeyCursorLeft);
    Autopilot_Drive(input, true);
    EXPECT_FALSE(Autopilot_Attracting());
    EXPECT_FALSE(Autopilot_Active());
    EXPECT_EQ(input->Keys[RawKeyCursorUp] & 1, 0) << "the forward key is let go";
    // It does not come back in the same run.
    input->Flush(input);
    for (int i = 0; i < 2000; i++)
        Autopilot_Drive(input, true);
    EXPECT_FALSE(Autopilot_Attracting());
    TimeTrialOptions.Attract = false;
    Autopilot_Reset();
}

} // namespace
