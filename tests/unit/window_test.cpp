// The SDL back-end's window on SDL's dummy video driver (a window drawn in memory): the overlay is
// drawn over the window and never into the emulated picture or screenshots,
// the title follows the track and the state, and a game controller (SDL's
// virtual joystick) drives the engine through the keys it stands for.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "amiga/intuition.h"
#include "amiga/raw_keys.h"
#include "display/display.h"
#include "engine/keys.h"
#include "engine/main.h"
#include "input/events.h"
#include "input/input.h"
#include "input/input_setup.h"
#include "platform/backend.h"
#include "platform/controller.h"
#include "platform/guide.h"
#include "platform/options.h"
#include "platform/screenshot.h"
#include "platform/settings.h"
#include "unit/track_fixture.h"

namespace {

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<UBYTE> ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Starts the display, the input and a 320 by 256 picture for each test and takes them down again.
// The tests put SDL events in the queue and call Show, which handles them and updates the window;
// then they look at the window's pixels, its title or the engine's keys.
class MemoryWindow : public ::testing::Test {
  protected:
    TempFolder folder;
    ChunkyDisplay* d = nullptr;
    // The host watches this through a pointer, so a test changes the state in the title by
    // assigning to it.
    std::int32_t state = 1;

    void SetUp() override {
        // Has to come before HostDisplay_Start: SDL chooses its video driver from the environment
        // when video starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // SDL's software renderer: the GL one would load the system's GL
        // driver, whose own leaks would drown the sanitizer's report.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // The dummy window never has the focus: controllers report anyway.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // Options and settings are global to the process, so each test begins from the defaults,
        // whatever the one before it left.
        Options() = HostOptions{};
        Options().ShotDir = (folder.Path() / "shots").string();
        Settings() = HostSettings{};
        Settings().HintShown = true; // no hint: the first picture is the bare one
        if (!HostDisplay_Start()) GTEST_SKIP() << "SDL has no dummy video driver here";
        // The tests reach the window through SDL's own calls, which would find nothing if another
        // back-end had been chosen.
        ASSERT_EQ(&HostDisplay_Backend(), &SdlBackend);
        HostGuide_WatchState(&state);
        HostGuide_SetTrack("Extra/Valley.trk");
        myic = Input_Create();
        d = C2PH_New(320, 256);
        ASSERT_NE(d, nullptr);
        d->HandleEvents = Screen_HandleIDCMP;
        // A picture with something in it: a ramp of colours.
        for (LONG y = 0; y < d->Height; y++)
            for (LONG x = 0; x < d->Width; x++) {
                // Three bytes a pixel, with rows BytesPerRow apart. The first byte wraps as the
                // ramp passes 255: x = 200 gives 400, stored as 144. The second just fits, since y
                // ends at 255.
                UBYTE* p = d->Pixels + y * d->BytesPerRow + 3 * x;
                p[0] = static_cast<UBYTE>(x * 2);
                p[1] = static_cast<UBYTE>(y);
                p[2] = 0x80;
            }
    }
    void TearDown() override {
        // TearDown also runs when SetUp has skipped or failed an assertion, so either pointer may
        // still be null.
        if (d) d->Dispose(d);
        d = nullptr;
        if (myic) myic->Dispose(myic);
        myic = nullptr;
        // The watched state is a member of this fixture and goes away with it, so the host must
        // let go of the pointer first.
        HostGuide_WatchState(nullptr);
        HostGuide_SetTrack("");
        HostDisplay_Stop();
        Options() = HostOptions{};
        Settings() = HostSettings{};
        unsetenv("SDL_VIDEODRIVER");
    }

    // The fixture is never handed the SDL window, so it tries the low window ids and takes the
    // first whose title begins with "hamscape". The title therefore has to keep that beginning in
    // every state. Null when no window matches.
    SDL_Window* Window() const {
        for (Uint32 id = 1; id < 64; id++)
            if (SDL_Window* w = SDL_GetWindowFromID(id);
                w && std::strncmp(SDL_GetWindowTitle(w), "hamscape", 8) == 0)
                return w;
        return nullptr;
    }
    // Reads back what the renderer has drawn, at the renderer's output size, which need not be
    // that of the picture. Rows are packed, w * 3 bytes each, so two results of the same size can
    // be compared as plain vectors.
    std::vector<UBYTE> WindowPixels() const {
        SDL_Renderer* renderer = SDL_GetRenderer(Window());
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        std::vector<UBYTE> pixels(std::size_t(w) * h * 3);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, pixels.data(), w * 3);
        return pixels;
    }
    // A copy, so that a test can keep it and compare it with the picture after later calls of
    // Show. Empty when the host has no picture to give.
    std::vector<UBYTE> Picture() const {
        LONG w = 0, h = 0;
        const UBYTE* rgb = HostIntuition_Picture(&w, &h);
        return rgb ? std::vector<UBYTE>(rgb, rgb + std::size_t(w) * h * 3) : std::vector<UBYTE>();
    }
    // The dummy window never gets the focus by itself: it is told it has.
    void Focus() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(Window());
        e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        SDL_PushEvent(&e);
        // Until Show runs, the event just waits in SDL's queue.
        d->Show(d);
    }
    // Queues a key going down and up again; nothing happens before the next Show. Only the
    // scancode is filled in, not the key symbol, so the window has to go by scancodes for these
    // presses to count.
    void Press(SDL_Scancode code) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.type = type;
            e.key.windowID = SDL_GetWindowID(Window());
            e.key.keysym.scancode = code;
            SDL_PushEvent(&e);
        }
    }
};

TEST_F(MemoryWindow, OverlayIsDrawnOverTheWindowNeverIntoThePictureOrScreenshots) {
    // The same two calls of Show come before each reading of the window's pixels in this test, so
    // the bare, the covered and the cleared window are compared at the same stage.
    d->Show(d);
    d->Show(d);
    const std::vector<UBYTE> bare = WindowPixels();
    const std::vector<UBYTE> picture = Picture();
    // Two empty pictures would compare equal below and prove nothing.
    ASSERT_FALSE(picture.empty());

    Press(SDL_SCANCODE_F1); // the key overlay
    Press(SDL_SCANCODE_F2); // the frame rate
    d->Show(d);
    d->Show(d);
    EXPECT_NE(WindowPixels(), bare) << "the overlay should show in the window";
    EXPECT_EQ(Picture(), picture) << "the emulated picture must not carry the overlay";
    EXPECT_EQ(myic->CheckKey(myic, RawKeyF1), 0) << "F1 is the window's key, not the engine's";

    // Pressed while the key overlay and the frame rate are still on, so the file shows whether
    // they are kept out of it.
    Press(SDL_SCANCODE_F12);
    d->Show(d);
    const std::filesystem::path shot = folder.Path() / "shots" / "hamscape-0001.png";
    ASSERT_TRUE(std::filesystem::exists(shot));
    const std::filesystem::path reference = folder.Path() / "reference.png";
    // Written by the host's own PNG writer from the pixels copied before the overlay came on, so
    // the two files can be compared byte for byte.
    ASSERT_TRUE(HostScreenshot_WritePNG(reference.c_str(), picture.data(), 320, 256));
    EXPECT_EQ(ReadFile(shot), ReadFile(reference)) << "the screenshot is the bare picture";
    d->Show(d);
    const std::string title = SDL_GetWindowTitle(Window());
    EXPECT_NE(
        title.find("screenshot " + (folder.Path() / "shots" / "hamscape-0001").string() + ".png"),
        std::string::npos)
        << title;

    // The same keys switch the overlay and the frame rate off again.
    Press(SDL_SCANCODE_F1);
    Press(SDL_SCANCODE_F2);
    d->Show(d);
    d->Show(d);
    // The note stays two seconds; the rest of the window is bare again.
    const std::vector<UBYTE> after = WindowPixels();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(Window()), &w, &h);
    // A count of bytes, not rows: a window of 640 by 512 would give 640 * 256 * 3 = 491520.
    const std::size_t top = std::size_t(w) * (h / 2) * 3; // the upper half holds keys and rate
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + top, bare.begin()));
}

TEST_F(MemoryWindow, AFailedScreenshotSaysSoInTheTitle) {
    // A plain file stands where the parent folder should be, so the shots folder cannot be made,
    // whatever rights the test runs with.
    const std::filesystem::path blocker = folder.Path() / "file";
    std::ofstream(blocker) << "not a folder";
    Options().ShotDir = (blocker / "shots").string();
    d->Show(d);
    Press(SDL_SCANCODE_F12);
    // Takes whatever the failure prints off the test's output; the text is dropped below, as the
    // title is what counts.
    testing::internal::CaptureStderr();
    d->Show(d);
    d->Show(d);
    testing::internal::GetCapturedStderr();
    const std::string title = SDL_GetWindowTitle(Window());
    EXPECT_NE(title.find("screenshot failed"), std::string::npos) << title;
}

TEST_F(MemoryWindow, TitleNamesTheTrackAndTheState) {
    // The track was set as "Extra/Valley.trk" in SetUp: the title drops the folder and the
    // extension.
    const struct {
        std::int32_t State;
        const char* Title;
    } cases[] = {
        {1, "hamscape - Valley - driving"},
        {2, "hamscape - Valley - depth view"},
        {3, "hamscape - Valley - flying"},
    };
    for (const auto& c : cases) {
        state = c.State;
        d->Show(d);
        EXPECT_STREQ(SDL_GetWindowTitle(Window()), c.Title);
    }
    // Gives the window the focus first. Otherwise it could be inactive anyway, and finding it
    // inactive during the pause would say nothing.
    Focus();
    // F3 pauses: the engine waits in Show until the pause ends. A timer
    // reads the title during the wait and then presses F3 again.
    struct Seen {
        // The starting values fail the checks below: if the timer never ran, the title would lack
        // "paused" and Active would still be true.
        std::string Title;
        bool Active = true;
        SDL_Scancode Key;
        Uint32 Window;
    } seen{"", true, SDL_SCANCODE_F3, SDL_GetWindowID(Window())};
    Press(SDL_SCANCODE_F3);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
    // Has to be set before Show is called, since Show does not return during the pause and the
    // test's own thread cannot press F3. The callback runs on SDL's timer thread 300 ms later;
    // SDL_PushEvent may be called from there.
    SDL_TimerID timer = SDL_AddTimer(
        300,
        [](Uint32, void* data) -> Uint32 {
            auto* s = static_cast<Seen*>(data);
            s->Title = SDL_GetWindowTitle(SDL_GetWindowFromID(s->Window));
            s->Active = HostIntuition_WindowActive();
            SDL_Event e{};
            e.type = e.key.type = SDL_KEYDOWN;
            e.key.windowID = s->Window;
            e.key.keysym.scancode = s->Key;
            SDL_PushEvent(&e);
            // Zero keeps the timer from firing again; seen lives on this function's stack and must
            // not be written to after the test.
            return 0;
        },
        &seen);
    d->Show(d); // returns once the second F3 has ended the pause
    d->Show(d);
    SDL_RemoveTimer(timer);
    SDL_QuitSubSystem(SDL_INIT_TIMER);
    EXPECT_NE(seen.Title.find("paused"), std::string::npos) << seen.Title;
    EXPECT_FALSE(seen.Active);
    EXPECT_TRUE(HostIntuition_WindowActive());
    EXPECT_EQ(std::string(SDL_GetWindowTitle(Window())).find("paused"), std::string::npos);
}

// The view's size is remembered with the window's other settings when it
// closes, as the user left it.
TEST_F(MemoryWindow, TheViewSizeIsRememberedWhenTheWindowCloses) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Copied because the setenv below may invalidate the pointer from getenv. Afterwards config is
    // only tested for null, which tells an unset variable from an empty one.
    const std::string before = config ? config : "";
    setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
    // Turned on only after the configuration folder points into the temporary one, so the user's
    // own settings are neither read nor overwritten.
    HostSettings_Use(true);
    HostSettings_ViewSize = &DisplaySize; // as start-up points it
    d->Show(d);
    // Stands for the user changing the size while the window is open.
    DisplaySize = 7;
    d->Dispose(d);
    // Keeps TearDown from disposing of the display a second time.
    d = nullptr;
    HostDisplay_Stop();
    HostSettings_Use(false);
    HostSettings_ViewSize = nullptr;
    // Moved away from 7 before loading, so the 7 expected below has to come from the saved
    // settings and not from the variable.
    DisplaySize = 4;
    EXPECT_EQ(HostSettings_Load().ViewSize, 7);
    config ? setenv("XDG_CONFIG_HOME", before.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
}

TEST_F(MemoryWindow, AVirtualControllerDrivesTheEngineAndCanBeUnplugged) {
    // The axis and button counts are those of SDL's controller enums, so the enum values serve
    // directly as indices below. The last argument gives it no hats.
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    d->Show(d); // plugged in: the window opens it
    EXPECT_EQ(Controller_Count(), 1);
    // SDL finds a joystick by its instance id only once it is open, so this has to follow the Show
    // in which the window opens it. The index from attaching is a device index, hence the
    // conversion.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(stick, nullptr);

    // Stick left and A: steer left and drive forward, held while held.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -30000);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    d->Show(d);
    // Bit 0 says the key is down now. The rest of the value can hold a press latched since the
    // last check, so the 0 expected for cursor right means neither held nor pressed.
    EXPECT_EQ(myic->CheckKey(myic, RawKeyCursorLeft) & 1, 1) << "cursor left held";
    EXPECT_EQ(myic->CheckKey(myic, RawKeyCursorUp) & 1, 1) << "cursor up held";
    EXPECT_EQ(myic->CheckKey(myic, RawKeyCursorRight), 0) << "cursor right untouched";

    // Y chooses flying through the engine's own global keys.
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_Y, 1);
    // Down and up each get a Show of their own, so the window sees the button held once before it
    // is let go.
    d->Show(d);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_Y, 0);
    d->Show(d);
    // Starts from driving, so the 3 below, flying in the window's title, must come from the key
    // that Y stands for.
    EngineState = 1;
    HandleKeys(myic, d);
    EXPECT_EQ(EngineState, 3);

    // Unplugged while held: the keys are released.
    SDL_JoystickDetachVirtual(index);
    d->Show(d);
    EXPECT_EQ(Controller_Count(), 0);
    myic->CheckKey(myic, RawKeyCursorLeft); // clears the press latch
    EXPECT_EQ(myic->CheckKey(myic, RawKeyCursorLeft), 0);
    EXPECT_EQ(myic->CheckKey(myic, RawKeyCursorUp) & 1, 0);
    // The engine's state is a global, put back for the tests that follow.
    EngineState = 0;
}

// Works on plain ControllerInput values, so it needs neither a window nor a controller.
TEST(ControllerMapping, StickTriggerAndButtonsHoldTheKeysTheyStandFor) {
    const struct {
        const char* What;
        ControllerInput Input;
        std::vector<int> Keys;
    } cases[] = {
        {"nothing", {}, {}},
        {"stick a little left",
         [] {
             // Starts from a default input and sets just the controls under test; a designated
             // initializer cannot name a single array element, hence the small functions.
             ControllerInput i;
             // Still within the dead zone, while -20000 in the next case counts as left: the
             // threshold lies between the two.
             i.Axes[SDL_CONTROLLER_AXIS_LEFTX] = -12000;
             return i;
         }(),
         {}},
        {"stick far left",
         [] {
             ControllerInput i;
             i.Axes[SDL_CONTROLLER_AXIS_LEFTX] = -20000;
             return i;
         }(),
         {RawKeyCursorLeft}},
        {"stick far right",
         [] {
             ControllerInput i;
             i.Axes[SDL_CONTROLLER_AXIS_LEFTX] = 32767;
             return i;
         }(),
         {RawKeyCursorRight}},
        {"right trigger",
         [] {
             ControllerInput i;
             i.Axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] = 30000;
             return i;
         }(),
         {RawKeyCursorUp}},
        {"d-pad right and A",
         [] {
             ControllerInput i;
             i.Buttons[SDL_CONTROLLER_BUTTON_DPAD_RIGHT] = true;
             i.Buttons[SDL_CONTROLLER_BUTTON_A] = true;
             return i;
         }(),
         {RawKeyCursorUp, RawKeyCursorRight}},
        {"shoulders",
         [] {
             ControllerInput i;
             i.Buttons[SDL_CONTROLLER_BUTTON_LEFTSHOULDER] = true;
             i.Buttons[SDL_CONTROLLER_BUTTON_RIGHTSHOULDER] = true;
             return i;
         }(),
         {RawKeyQ, RawKeyA}},
        {"X, B, Y",
         [] {
             ControllerInput i;
             i.Buttons[SDL_CONTROLLER_BUTTON_X] = true;
             i.Buttons[SDL_CONTROLLER_BUTTON_B] = true;
             i.Buttons[SDL_CONTROLLER_BUTTON_Y] = true;
             return i;
         }(),
         {RawKeyDel, RawKeyF10, RawKeyHelp}},
        {"stick vertical only",
         [] {
             ControllerInput i;
             // Fully up, and still no key: cursor up comes from A or the right trigger, not from
             // the stick.
             i.Axes[SDL_CONTROLLER_AXIS_LEFTY] = -32768;
             return i;
         }(),
         {}},
    };
    for (const auto& c : cases) {
        // Whole sets are compared, so a key held too many fails just as a missing one does, and
        // the order of Keys does not matter.
        RawKeySet expected;
        for (int k : c.Keys)
            expected.set(k);
        EXPECT_EQ(Controller_HeldKeys(c.Input), expected) << c.What;
    }
    // Back and Start stand for keys of the window, not the engine: F1 for the key overlay and F3
    // for the pause. A is an engine key and has no host key.
    EXPECT_EQ(Controller_HostKey(SDL_CONTROLLER_BUTTON_BACK), SDL_SCANCODE_F1);
    EXPECT_EQ(Controller_HostKey(SDL_CONTROLLER_BUTTON_START), SDL_SCANCODE_F3);
    EXPECT_EQ(Controller_HostKey(SDL_CONTROLLER_BUTTON_A), SDL_SCANCODE_UNKNOWN);
}

} // namespace
