/*
 * Checks the engine's start-up, clean-up, single frames and main loop through its global state.
 * The set-up tests arrange a failure in the files, the options or the host hooks, run the set-up
 * and clean-up, and compare the host's counts with a snapshot taken before. The frame tests move a
 * virtual clock by exact ticks, so DeltaTime and what follows from it are known numbers. The loop
 * tests put recording functions in place of the display and input operations and read back what
 * each Show saw. Globals such as myic, mycb and EngineState outlive a test, so the fixtures put
 * them back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "amiga/dos.h"
#include "amiga/fault.h"
#include "amiga/intuition.h"
#include "amiga/raw_keys.h"
#include "amiga/test_hooks.h"
#include "amiga/timer.h"
#include "display/display.h"
#include "engine/load_steps.h"
#include "engine/main.h"
#include "engine/timing.h"
#include "input/input.h"
#include "input/input_setup.h"
#include "platform/clock.h"
#include "platform/options.h"
#include "render/view.h"
#include "render/zbuffer.h"
#include "system/system.h"
#include "track/track.h"
#include "unit/car_scene.h"
#include "unit/track_fixture.h"

namespace {

// What the host holds for the program; all of it must be back to its start
// value after the clean-up.
struct HostCounts {
    // The initialisers run where a HostCounts is declared, so its place in a test fixes the
    // snapshot: after the test folder is entered and before the set-up runs.
    long allocations = HostHook_LiveAllocations();
    long libraries = HostHook_OpenLibraries();
    long ports = HostHook_LivePorts();
    long files = HostHook_OpenFiles();
    std::string dir = HostCurrentDirPath();
};

void ExpectReleased(const HostCounts& start, const std::string& what) {
    EXPECT_EQ(HostHook_LiveAllocations(), start.allocations) << what << ": blocks";
    EXPECT_EQ(HostHook_OpenLibraries(), start.libraries) << what << ": libraries and devices";
    EXPECT_EQ(HostHook_LivePorts(), start.ports) << what << ": ports and requests";
    EXPECT_EQ(HostHook_OpenFiles(), start.files) << what << ": files and locks";
    EXPECT_EQ(std::string(HostCurrentDirPath()), start.dir) << what << ": current directory";
    EXPECT_EQ(myic, nullptr) << what;
    EXPECT_EQ(TrackSpec.TrackFile, nullptr) << what;
}

class EngineSetup : public ::testing::Test {
  protected:
    void SetUp() override {
        // Options() is shared by the whole program, so each test starts from the defaults and
        // TearDown returns to them.
        Options() = HostOptions{};
        Options().Headless = true;
        Options().Track = "B.trk";
    }
    void TearDown() override {
        Options() = HostOptions{};
        HostHook_Reset();
    }
    // Runs the set-up and the clean-up in a folder holding RData/ with set.
    LONG SetupAndCleanup(const TrackSet& set, const std::string& what, std::string* out = nullptr) {
        // The order matters: the folder is made, then entered, then counted. At the end of the
        // scope the objects go in reverse, so here is destroyed before the folder it refers to.
        TrackFolder folder(set, "RData");
        InFolder here(folder.Path());
        HostCounts start;
        testing::internal::CaptureStdout();
        LONG result = Main_Setup();
        std::string printed = testing::internal::GetCapturedStdout();
        if (out) *out = printed;
        // Checked before Main_Cleanup, so the set-up alone has to restore the directory, after a
        // failure too.
        EXPECT_EQ(std::string(HostCurrentDirPath()), start.dir)
            << what << ": the directory is restored";
        Main_Cleanup();
        // Drops the failure the case arranged, so that it does not carry over into the next run.
        HostHook_Reset();
        ExpectReleased(start, what);
        return result;
    }
};

TEST_F(EngineSetup, SucceedsWithEveryLibraryAndATrackInRData) {
    TrackFolder folder(TrackSet::Valid(), "RData");
    InFolder here(folder.Path());
    HostCounts start;
    ASSERT_EQ(Main_Setup(), 1);
    EXPECT_NE(myic, nullptr);
    EXPECT_NE(TrackSpec.TrackFile, nullptr);
    EXPECT_NE(TimingContext.Request, nullptr);
    EXPECT_EQ(std::string(HostCurrentDirPath()), start.dir) << "the previous directory is restored";
    EXPECT_EQ(HostHook_OpenFiles(), start.files) << "the RData lock is released";
    Main_Cleanup();
    ExpectReleased(start, "after a full set-up");
    Main_Cleanup(); // a second clean-up finds nothing to release
    ExpectReleased(start, "after a second clean-up");
}

TEST_F(EngineSetup, EachFailingStepEndsTheSetupSilentlyAndTheCleanupReleasesEverything) {
    struct Case {
        const char* what;
        // Changes the files through the set, or the options and host hooks directly, so it has to
        // run before the folder is written and Main_Setup is called.
        std::function<void(TrackSet&)> arrange;
        const char* printed;
    };
    // Only the first two cases print a message; the others must return 0 with nothing on standard
    // output.
    const Case cases[] = {
        {"no intuition.library", [](TrackSet&) { HostHook_SetMissing("intuition.library"); },
         "Can't open intuition.library\n"},
        {"no graphics.library", [](TrackSet&) { HostHook_SetMissing("graphics.library"); },
         "Can't open graphics.library\n"},
        {"no asl.library", [](TrackSet&) { HostHook_SetMissing("asl.library"); }, ""},
        {"no keymap.library", [](TrackSet&) { HostHook_SetMissing("keymap.library"); }, ""},
        {"no timer.device", [](TrackSet&) { HostHook_SetMissing("timer.device"); }, ""},
        {"requester cancelled", [](TrackSet&) { Options().Track.clear(); }, ""},
        {"track missing", [](TrackSet&) { Options().Track = "Nowhere.trk"; }, ""},
        {"track broken", [](TrackSet& s) { s.Tex->resize(100); }, ""},
        {"no glyph sheet", [](TrackSet& s) { s.Glyphs.reset(); }, ""},
        {"glyph sheet of 223 bytes", [](TrackSet& s) { s.Glyphs->resize(223); }, ""},
    };
    for (const Case& c : cases) {
        TrackSet set = TrackSet::Valid();
        c.arrange(set);
        std::string printed;
        EXPECT_EQ(SetupAndCleanup(set, c.what, &printed), 0) << c.what;
        EXPECT_EQ(printed, c.printed) << c.what;
        // SetupAndCleanup resets the host hooks but not the options, and two of the cases change
        // the track name.
        Options().Track = "B.trk";
    }
}

TEST_F(EngineSetup, AMissingTrackDirectoryEndsTheSetup) {
    TempFolder empty;
    InFolder here(empty.Path());
    HostCounts start;
    EXPECT_EQ(Main_Setup(), 0);
    Main_Cleanup();
    ExpectReleased(start, "no RData");
}

// The engine stays silent; the host's note says what failed for the start-up
// line on standard error ("{rdata}" stands for the track folder's host path).
TEST_F(EngineSetup, EachFailingStepLeavesItsReasonForTheStartupLine) {
    struct Case {
        const char* what;
        std::function<void(TrackSet&)> arrange;
        std::string reason;
    };
    const Case cases[] = {
        {"no graphics.library", [](TrackSet&) { HostHook_SetMissing("graphics.library"); },
         "cannot open graphics.library version 39"},
        {"no timer.device", [](TrackSet&) { HostHook_SetMissing("timer.device"); },
         "cannot open timer.device unit 1"},
        {"headless without --track", [](TrackSet&) { Options().Track.clear(); },
         "a headless run needs --track to name the track"},
        {"--track naming nothing", [](TrackSet&) { Options().Track = "Nowhere.trk"; },
         "cannot load Nowhere.trk: Nowhere.trk not found in {rdata}"},
        {"track name too short", [](TrackSet&) { Options().Track = "B"; },
         "cannot load B: the track name \"B\" is too short"},
        {"wave map missing", [](TrackSet& s) { s.WaveMap.reset(); },
         "cannot load B.trk: WaveMap.lcc not found in {rdata}"},
        {"track file empty", [](TrackSet& s) { s.Trk = Bytes{}; },
         "cannot load B.trk: B.trk is empty"},
        {"not a container", [](TrackSet& s) { (*s.Trk)[0] = 'X'; },
         "cannot load B.trk: B.trk is not a track container (it does not start with \"VTrk\")"},
        {"no sky lump",
         [](TrackSet& s) {
             // The container holds the end lump alone, so the search reaches "FEnd" without having
             // met a sky lump.
             s.Trk = MakeContainer({{"FEnd", {}, std::nullopt}});
         },
         "cannot load B.trk: B.trk has no whole \"SkyM\" lump before \"FEnd\""},
        {"sky map short", [](TrackSet& s) { s.Sky->resize(5000); },
         "cannot load B.trk: Sky.lcc is 5000 bytes, at least 132096 needed"},
        {"heights short", [](TrackSet& s) { s.Alt->resize(1000); },
         "cannot load B.trk: B.alt is 1000 bytes, at least 262144 needed"},
        {"colour grid missing", [](TrackSet& s) { s.Tex.reset(); },
         "cannot load B.trk: B.tex not found in {rdata}"},
        {"colour grid short", [](TrackSet& s) { s.Tex->resize(100000); },
         "cannot load B.trk: B.tex is 100000 bytes, at least 263168 needed"},
        {"no start point",
         [](TrackSet& s) {
             // The sky lump is present here, so loading gets past it and stops at the start point.
             s.Trk = MakeContainer(
                 {{"SkyM", MakeText(s.SkyName), std::nullopt}, {"FEnd", {}, std::nullopt}});
         },
         "cannot load B.trk: B.trk has no whole \"SpPt\" lump before \"FEnd\""},
        {"a control byte in a name",
         [](TrackSet& s) {
             // The tab has to come out as the four characters \x09. The sky file is dropped as
             // well, because it is the "not found" reason that quotes its name.
             s.SkyName = "Sk\ty.lcc";
             s.Sky.reset();
             s.Trk = MakeContainer(
                 {{"SkyM", MakeText(s.SkyName), std::nullopt}, {"FEnd", {}, std::nullopt}});
         },
         "cannot load B.trk: Sk\\x09y.lcc not found in {rdata}"},
        {"out of memory", [](TrackSet&) { HostHook_FailAllocation(3); },
         "cannot load B.trk: out of memory (a block of *"}, // "*": any size
    };
    for (const Case& c : cases) {
        TrackSet set = TrackSet::Valid();
        c.arrange(set);
        TrackFolder folder(set, "RData");
        InFolder here(folder.Path());
        // Clears the reason of the case before, so that a match can only come from this set-up.
        HostFault_Clear();
        // The graphics.library case also prints its own message; the output is captured only to
        // keep it out of the test log.
        testing::internal::CaptureStdout();
        EXPECT_EQ(Main_Setup(), 0) << c.what;
        testing::internal::GetCapturedStdout();
        std::string expected = c.reason;
        // The folder's path is known only at run time, so the 7 characters of "{rdata}" are
        // replaced here.
        if (std::size_t at = expected.find("{rdata}"); at != std::string::npos)
            expected.replace(at, 7, folder.TrackDir().string());
        // A closing * limits the comparison to the text before it, because the size of the refused
        // block is left open.
        if (expected.back() == '*')
            EXPECT_EQ(HostFault_Text().substr(0, expected.size() - 1),
                      expected.substr(0, expected.size() - 1))
                << c.what;
        else
            EXPECT_EQ(HostFault_Text(), expected) << c.what;
        Main_Cleanup();
        HostHook_Reset();
        Options().Track = "B.trk";
    }
    TempFolder empty;
    InFolder here(empty.Path());
    HostFault_Clear();
    EXPECT_EQ(Main_Setup(), 0);
    // The glyph sheet is loaded from rdata/ before the track folder is entered.
    EXPECT_EQ(HostFault_Text(), "rdata/OSD.cbm not found in " + empty.Path().string())
        << "no RData";
    Main_Cleanup();
}

TEST_F(EngineSetup, AFailedAllocationAnywhereInTheSetupLeaksNothing) {
    // Each n is a fresh run whose nth allocation fails. A set-up that made fewer than n
    // allocations would succeed and miss the expected 0, so the loop also shows that at least 7
    // are made.
    for (int n = 1; n <= 7; n++) { // the track's blocks up to its colour grid
        HostHook_FailAllocation(n);
        EXPECT_EQ(SetupAndCleanup(TrackSet::Valid(), "allocation " + std::to_string(n)), 0)
            << "allocation " << n;
    }
}

TEST_F(EngineSetup, EngineMainReportsADisplayThatCannotBeMadeAndReleasesEverything) {
    // The screen refuses to open, so the display object cannot be made.
    TrackFolder folder(TrackSet::Valid(), "RData");
    InFolder here(folder.Path());
    HostCounts start;
    // The set-up itself still succeeds, so EngineMain gets as far as the display and then has to
    // undo a full set-up.
    HostHook_RefuseScreen();
    testing::internal::CaptureStdout();
    int status = EngineMain();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Problems with Display Modules!\n");
    EXPECT_EQ(status, 1);
    // EngineMain cleans up by itself; the test makes no call to Main_Cleanup.
    ExpectReleased(start, "display failure");
}

TEST_F(EngineSetup, EngineMainEndsWithStatus1WhenTheSetupFails) {
    TempFolder empty;
    InFolder here(empty.Path());
    HostCounts start;
    testing::internal::CaptureStdout();
    EXPECT_EQ(EngineMain(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "no message";
    ExpectReleased(start, "set-up failure");
}

class FrameStep : public ::testing::Test {
  protected:
    void SetUp() override {
        // Time now moves only through HostClock_Advance, which makes DeltaTime exact and
        // repeatable.
        HostClock_UseVirtual(true);
        ASSERT_EQ(Timing_Setup(), 1);
        ViewSpec = {};
        input = Input_Create(); // driving and flight read the keys and the mouse
        myic = input;
    }
    void TearDown() override {
        // gtest runs TearDown even when an ASSERT ended SetUp early, so input may still be null
        // here.
        if (input) input->Dispose(input);
        myic = nullptr;
        Timing_Cleanup();
        HostClock_UseVirtual(false);
        EngineState = 0;
        ViewSpec = {};
    }
    InputContext* input = nullptr;
};

TEST_F(FrameStep, HandleInputClampsDeltaTimeToAQuarterSecond) {
    struct Case {
        std::uint64_t ticks;
        LONG delta;
    };
    // DeltaTime is ticks × 1024 / 709379, rounded down: 14188 gives 20.48, so 20. 709379 / 4
    // rounds down to 177344, which would still give 255, hence the + 1 for 256. The product is 32
    // bits wide: 2^24 × 1024 = 2^34 wraps to 0, so 2^24 + 709379 ticks count as one second.
    const Case cases[] = {
        {0, 0},
        {14188, 20},           // one PAL frame
        {709379 / 4 + 1, 256}, // a quarter of a second
        {709379 / 4 - 600, 255},
        {709379, 256},              // a second is clamped
        {(1u << 24) + 709379, 256}, // the wrapped product reads 1024: clamped
        {1u << 24, 0},              // wraps to 0, which passes
    };
    EngineState = 1;
    // Takes the place of the fixture's object in myic. The fixture still holds that one in input
    // and disposes of it, so this one is disposed of at the end of the test.
    myic = Input_Create(); // the colour-balance keys are read every frame
    for (const Case& c : cases) {
        // Starts the measurement anew, so that a case sees only its own ticks.
        Timing_Restart();
        HostClock_Advance(c.ticks);
        HandleInput();
        EXPECT_EQ(DeltaTime, c.delta) << c.ticks << " ticks";
    }
    myic->Dispose(myic);
    myic = nullptr;
}

// The pipelines' renderers draw into a one-pixel display over a flat map.
class FramePipeline : public FrameStep {
  protected:
    void SetUp() override {
        FrameStep::SetUp();
        display = C2PH_NewMemory(4, 1, pixels); // one RGB pixel, one byte of modulo
        ASSERT_NE(display, nullptr);
        mycb = display;
        // One LONG matches the single RGB pixel; a larger display here would need a larger depth
        // buffer.
        ZBuffer = depths;
        // TrackSpec borrows the vectors' memory. TearDown clears it before they are destroyed, so
        // that no stale pointer stays behind in the global.
        TrackSpec.TerrainMap = map.data();
        TrackSpec.TexturePalette = palette.data();
        TrackSpec.SkyMap = sky.data();
    }
    void TearDown() override {
        mycb = nullptr;
        if (display) display->Dispose(display);
        ZBuffer = nullptr;
        TrackSpec = {};
        FrameStep::TearDown();
    }
    ChunkyDisplay* display = nullptr;
    UBYTE pixels[4] = {};
    LONG depths[1] = {};
    std::vector<UBYTE> map = std::vector<UBYTE>(0x200000);
    std::vector<UBYTE> palette = std::vector<UBYTE>(2048);
    // 1024 palette bytes and 1024 × 128 texels make 132096, the least the loader accepts for a sky
    // map.
    std::vector<UBYTE> sky = std::vector<UBYTE>(1024 + 1024 * 128);
};

TEST_F(FramePipeline, WavePhaseAdvancesBy7Modulo128InEveryRunningState) {
    struct Case {
        LONG state;
        WORD before, after;
    };
    // The phase wraps rather than stops: 125 + 7 = 132 becomes 4. Outside states 1 to 3 it keeps
    // its value, 10 in these cases.
    const Case cases[] = {
        {1, 0, 7}, {2, 120, 127}, {3, 125, 4}, {0, 10, 10}, {4, 10, 10}, {-1, 10, 10},
    };
    for (const Case& c : cases) {
        EngineState = c.state;
        ViewSpec.WavePhase = c.before;
        DrawFrame(); // the running states' pipelines start with HandleInput
        EXPECT_EQ(ViewSpec.WavePhase, c.after) << "state " << c.state;
    }
}

// Flying freezes the car where it stands; its billboard still turns to face
// the flying camera. Driving resumes from the same place.
TEST_F(FramePipeline, FlyingFreezesTheCarWhileItsFrameFollowsTheCamera) {
    CarScene scene;
    // 8 << 20 is 8388608, half of the 2^24 units around the map.
    scene.car->X = scene.car->Y = 8 << 20; // away from the map seam
    const LONG carX = scene.car->X, carY = scene.car->Y;
    // The camera to the right of the car, looking at its side.
    ViewSpec.Yaw = 720;
    // The camera stands 85 cells of 16384 units to the side. Yaw 720 is a quarter of the 2880
    // units in a full turn, so it looks along Y at the car.
    ViewSpec.X = carX, ViewSpec.Y = carY - 1392640, ViewSpec.Z = 1000000;
    scene.Hold(RawKeyCursorUp); // forward, in both states
    EngineState = 3;
    for (int frame = 0; frame < 3; ++frame) {
        HostClock_Advance(14188); // one PAL frame: DeltaTime 20
        DrawFrame();
    }
    EXPECT_EQ(scene.car->X, carX);
    EXPECT_EQ(scene.car->Y, carY);
    EXPECT_EQ(scene.car->Heading, 0);
    EXPECT_GT(ViewSpec.Y, carY - 1392640) << "the camera flew toward the car";
    // The car sprite has 19 frames, 0 to 18, so this is the last one.
    EXPECT_EQ(scene.object.Frame, 18) << "seen from its right side";
    // 1064960 / 6 is 177493, rounded down. Only the drawn object moves toward the camera; the
    // car's own Y, checked above, does not change.
    EXPECT_EQ(scene.object.Y, carY - 177493) << "a sixth of its length toward the camera";

    // The key is still held, so the change of state alone turns flying forward into driving
    // forward.
    EngineState = 1;
    HostClock_Advance(14188);
    DrawFrame();
    // DeltaTime 20 at 1536 units for each step of it makes 30720 units, a little under two cells.
    EXPECT_EQ(scene.car->X, carX + 20 * 1536) << "driving resumes from where it stood";
    EXPECT_EQ(ViewSpec.Z, scene.car->Z + 245760) << "the camera jumps behind the car";
    // The two bounds leave the exact angle open: the yaw has to change, but by less than 120
    // units, or 15 degrees, in one frame.
    EXPECT_LT(ViewSpec.Yaw, 720) << "and turns toward it at the limited rate";
    EXPECT_GT(ViewSpec.Yaw, 600);
}

} // namespace

namespace {

// A display and an input object that record what the main loop does with
// them. Esc reads as pressed from the frame escFrame on; Show can stop the
// engine as a key would.
struct LoopProbe {
    ChunkyDisplay display{};
    InputContext input{};
    // Its size is the number of frames shown so far, which the probes use as their frame counter.
    std::vector<LONG> volatileAtShow; // DisplayVolatile seen by each Show
    std::vector<LONG> stateAtShow;
    std::vector<LONG> viewLeftAtShow; // the converted rectangle's left edge
    int flushes = 0, flushesBeforeFirstShow = -1, hidden = 0, disposed = 0;
    int escFrame = 0;   // 0: never
    int stopFrame = 0;  // frame whose Show sets EngineState to 0; 0: never
    int shrinkPass = 0; // pass whose key check sees the minus key; 0: never
};
// The display and input operations are plain function pointers that carry no test object, so the
// probes find theirs through this global. SetUp points it at the fixture's member and TearDown
// clears it.
LoopProbe* probe = nullptr;

void ProbeShow(ChunkyDisplay*) {
    // The list is empty only in the first Show, so the flush count is taken once; this has to come
    // before the push below.
    if (probe->volatileAtShow.empty()) probe->flushesBeforeFirstShow = probe->flushes;
    probe->volatileAtShow.push_back(DisplayVolatile);
    probe->stateAtShow.push_back(EngineState);
    probe->viewLeftAtShow.push_back(probe->display.ViewLeft);
    // After the push the size is this frame's number, counted from 1.
    if (int(probe->volatileAtShow.size()) == probe->stopFrame) EngineState = 0;
}
void ProbeDispose(ChunkyDisplay*) {
    probe->disposed++;
}
void ProbeHide(ChunkyDisplay*) {
    probe->hidden++;
}
UBYTE ProbeCheckKey(InputContext*, UWORD key) {
    int frame = int(probe->volatileAtShow.size());
    // A pass reads its keys before its own Show, when one frame fewer has been shown, hence the +
    // 1: pass 4 is the one with 3 frames shown.
    if (key == RawKeyMinus) return probe->shrinkPass != 0 && frame + 1 == probe->shrinkPass ? 3 : 0;
    // Esc reads as held once escFrame frames have been shown, and >= keeps it held from then on.
    return key == RawKeyEsc && probe->escFrame != 0 && frame >= probe->escFrame ? 1 : 0;
}
void ProbeFlush(InputContext*) {
    probe->flushes++;
}

// The loop runs the real frame pipeline, so it gets what a real start gives
// it: a loaded track and a display of the engine's geometry (320 × 256 screen
// pixels, 106 RGB pixels a row).
class MainLoopTest : public FrameStep {
  protected:
    void SetUp() override {
        FrameStep::SetUp();
        {
            // LoadTrack is given a bare file name, so the track folder is made current for this
            // block.
            InFolder here(folder.TrackDir());
            std::string name = "B.trk";
            ASSERT_EQ(LoadTrack(name.data(), EngineLoadSteps), 1);
        }
        probe = &loop;
        // The geometry of the engine's display on the fixture's pixels; the
        // probes take the place of its operations.
        pixels.assign(320 * 256, 0);
        ChunkyDisplay* memory = C2PH_NewMemory(320, 256, pixels.data());
        ASSERT_NE(memory, nullptr);
        // Only the geometry is wanted, so the struct is copied and the original disposed of
        // through its own Dispose, before the copy gets the probes. The pixels belong to the
        // vector and stay.
        loop.display = *memory;
        memory->Dispose(memory);
        ChunkyDisplay& d = loop.display;
        d.Show = ProbeShow;
        d.Dispose = ProbeDispose;
        d.HidePointer = ProbeHide;
        loop.input.CheckKey = ProbeCheckKey;
        loop.input.Flush = ProbeFlush;
        mycb = &loop.display;
        // FrameStep's own input object is still held in input and is disposed of by its TearDown.
        myic = &loop.input;
    }
    void TearDown() override {
        myic = nullptr;
        mycb = nullptr;
        probe = nullptr;
        DisplayVolatile = 0;
        // The depth buffer is an allocated block here and has to be freed; in FramePipeline it is
        // a test array, so there only the pointer is cleared.
        if (ZBuffer) {
            Free(ZBuffer);
            ZBuffer = nullptr;
        }
        FreeTrack(EngineLoadSteps);
        FrameStep::TearDown();
    }
    TrackFolder folder;
    std::vector<UBYTE> pixels;
    LoopProbe loop;
};

TEST_F(MainLoopTest, EscEndsTheLoopAfterTheFirstTwoFramesWereConvertedWhole) {
    loop.escFrame = 4;
    EXPECT_EQ(MainLoop(), 1);
    EXPECT_EQ(loop.volatileAtShow, (std::vector<LONG>{2, 1, 0, 0}))
        << "frames 1 and 2 are shown over the whole display, then only the view";
    EXPECT_EQ(loop.stateAtShow, (std::vector<LONG>{1, 1, 1, 1})) << "the engine starts driving";
    EXPECT_EQ(DisplayVolatile, 0);
    EXPECT_EQ(loop.hidden, 1);
    EXPECT_EQ(loop.flushes, 1);
    EXPECT_EQ(loop.flushesBeforeFirstShow, 1) << "the key table is flushed before the first frame";
    // MainLoop disposes of the display itself, which is why TearDown only clears mycb.
    EXPECT_EQ(loop.disposed, 1);
    EXPECT_EQ(mycb, nullptr) << "the display object is gone";
}

TEST_F(MainLoopTest, TheTwoFramesAfterStartAndAfterAShrinkAreConvertedWhole) {
    DisplaySize = 4;
    // The key in pass 4 takes the size from 4 to 5 and starts the two whole frames again: 4 and 5
    // convert everything, 6 and 7 use the new border.
    loop.shrinkPass = 4;
    loop.escFrame = 7;
    EXPECT_EQ(MainLoop(), 1);
    // View size 4 leaves 19 columns of border, size 5 leaves 24.
    EXPECT_EQ(loop.viewLeftAtShow, (std::vector<LONG>{0, 0, 19, 0, 0, 24, 24}))
        << "frames 1-2 and 4-5 convert the whole display, the others the view only";
    EXPECT_EQ(loop.display.ViewLeft, 24) << "the view follows the new size after the conversions";
    // The fixture leaves DisplaySize alone, and the minus key has changed it, so the test sets it
    // back itself.
    DisplaySize = 4;
}

TEST_F(MainLoopTest, EngineState0EndsTheLoopAtTheEndOfThatPass) {
    // Show clears EngineState during frame 3; the pass still runs to its end, and no fourth Show
    // follows.
    loop.stopFrame = 3;
    EXPECT_EQ(MainLoop(), 1);
    EXPECT_EQ(loop.volatileAtShow.size(), 3u);
    EXPECT_EQ(loop.disposed, 1);
}

TEST_F(MainLoopTest, EscHeldFromTheStartStillShowsOneFrame) {
    loop.escFrame = 1;
    EXPECT_EQ(MainLoop(), 1);
    EXPECT_EQ(loop.volatileAtShow, (std::vector<LONG>{2}));
    EXPECT_EQ(DisplayVolatile, 1) << "the countdown stops with the loop";
}

} // namespace
