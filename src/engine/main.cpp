// The engine's spine: set-up in a fixed order, the display start, the main
// loop over the engine states, and the clean-up that serves every exit path.
#include "engine/main.h"

#include "amiga/dos.h"
#include "amiga/raw_keys.h"
#include "colour/colour_balance.h"
#include "display/display.h"
#include "engine/keys.h"
#include "engine/load_steps.h"
#include "engine/timing.h"
#include "enhanced/assets.h"
#include "enhanced/renderer.h"
#include "game/autopilot.h"
#include "game/gates.h"
#include "game/time_trial.h"
#include "input/events.h"
#include "input/input_setup.h"
#include "objects/objects.h"
#include "render/background.h"
#include "render/enhanced.h"
#include "render/osd.h"
#include "render/renderers.h"
#include "render/view.h"
#include "render/zbuffer.h"
#include "sound/sound.h"
#include "system/asl.h"
#include "system/system.h"
#include "track/track.h"
#include "vehicles/vehicles.h"

LONG EngineState = EngineStopped;
LONG DisplaySize = 4;
LONG DisplayVolatile = 0;

namespace {

constexpr LONG MaximumDeltaTime = 256; // a quarter of a second, in 1/1024 s

// Exit statuses of the program.
constexpr int ExitNormal = 0;
constexpr int ExitSetupFailed = 1;

// The frame pipelines, by engine state. The terrain is drawn before the sky,
// and the sky only in the rows the terrain leaves open: the same pixels and
// depths as the sky drawn whole and the terrain over it, without the sky
// pixels the terrain would cover.
constexpr PipelineStep DrivingFrame[] = {{"HandleInput", HandleInput},
                                         {"UpdateCars", UpdateCars},
                                         {"PutCameraBehindCar", PutCameraBehindCar},
                                         {"UpdateCarObjects", UpdateCarObjects},
                                         {"DrawVoxel", DrawVoxel},
                                         {"DrawSkyAboveTerrain", DrawSkyAboveTerrain},
                                         {"DrawObjects", DrawObjects},
                                         {"DrawOSD", DrawOSD}};
constexpr PipelineStep DepthViewFrame[] = {{"HandleInput", HandleInput},
                                           {"UpdateCars", UpdateCars},
                                           {"PutCameraBehindCar", PutCameraBehindCar},
                                           {"UpdateCarObjects", UpdateCarObjects},
                                           {"DrawVoxel", DrawVoxel},
                                           {"DrawSkyAboveTerrain", DrawSkyAboveTerrain},
                                           {"DrawObjects", DrawObjects},
                                           {"ShowZBuffer", ShowZBuffer},
                                           {"DrawOSD", DrawOSD}};
// The enhanced renderer draws terrain, sky and objects in one step.
constexpr PipelineStep EnhancedDrivingFrame[] = {{"HandleInput", HandleInput},
                                                 {"UpdateCars", UpdateCars},
                                                 {"PutCameraBehindCar", PutCameraBehindCar},
                                                 {"UpdateCarObjects", UpdateCarObjects},
                                                 {"EnhancedDrawFrame", EnhancedDrawFrame},
                                                 {"DrawOSD", DrawOSD}};
constexpr PipelineStep EnhancedDepthViewFrame[] = {{"HandleInput", HandleInput},
                                                   {"UpdateCars", UpdateCars},
                                                   {"PutCameraBehindCar", PutCameraBehindCar},
                                                   {"UpdateCarObjects", UpdateCarObjects},
                                                   {"EnhancedDrawFrame", EnhancedDrawFrame},
                                                   {"ShowZBuffer", ShowZBuffer},
                                                   {"DrawOSD", DrawOSD}};
constexpr PipelineStep EnhancedFlyingFrame[] = {{"HandleInput", HandleInput},
                                                {"UpdateCarObjects", UpdateCarObjects},
                                                {"EnhancedDrawFrame", EnhancedDrawFrame},
                                                {"DrawOSD", DrawOSD}};
constexpr PipelineStep FlyingFrame[] = {
    {"HandleInput", HandleInput}, {"UpdateCarObjects", UpdateCarObjects},
    {"DrawVoxel", DrawVoxel},     {"DrawSkyAboveTerrain", DrawSkyAboveTerrain},
    {"DrawObjects", DrawObjects}, {"DrawOSD", DrawOSD}};

// What the sound follows in each engine state.
SoundScene SceneOf(LONG state) {
    switch (state) {
    case EngineDriving:
    case EngineDrivingDepthView:
        return SoundDriving;
    case EngineFlying:
        return SoundFlying;
    default:
        return SoundStill;
    }
}

} // namespace

int EngineMain() {
    int status = ExitSetupFailed;
    if (Main_Setup()) {
        // The enhanced mode's display is true colour at the render size; its
        // own renderer's view starts filling it.
        if (Enhanced.OwnRenderer) DisplaySize = 0;
        mycb = Enhanced.On ? TrueColour_New(Enhanced.RenderWidth, Enhanced.RenderHeight)
                           : C2PH_New(DesignedScreenWidth, DesignedScreenHeight);
        if (!mycb) {
            ErrorRequest("Problems with Display Modules!");
        } else {
            // The window's events go to the input object.
            mycb->HandleEvents = Screen_HandleIDCMP;
            if (MainLoop()) status = ExitNormal;
        }
    }
    Main_Cleanup();
    return status;
}

LONG MainLoop() {
    LONG ran = Main_StartDisplay();
    if (ran) {
        while (Main_Pass()) {
        }
    }
    mycb->Dispose(mycb);
    mycb = nullptr;
    return ran;
}

LONG Main_StartDisplay() {
    mycb->HidePointer(mycb);
    if (MakeZBuffer(mycb) == 0) return 0;
    SetDisplaySize(mycb, 0);
    // Without a background picture the border stays as the display made it.
    if (mybg) mybg->Draw(mybg, mycb);
    SetDisplaySize(mycb, DisplaySize);
    DisplayVolatile = 2;
    EngineState = EngineDriving;
    SetFieldOfVision();
    myic->Flush(myic);
    return 1;
}

LONG Main_Pass() {
    HandleKeys(myic, mycb);
    // The time trial and the autopilot act only when asked for (an option,
    // the toggle key or the attract mode); otherwise the pass is as designed.
    const bool driving = EngineState == EngineDriving || EngineState == EngineDrivingDepthView;
    TimeTrial_Keys(myic, driving);
    Autopilot_Drive(myic, driving);
    DrawFrame();
    if (driving) TimeTrial_Update();
    // The time trial's board as this pass leaves it, for the window and the video.
    TimeTrial_PostBoard();
    // The frame's sound, from the state it was drawn in.
    UpdateSound(SceneOf(EngineState));
    // The first frames after a change of the border are converted whole.
    if (DisplayVolatile != 0) SetDisplaySize(mycb, 0);
    mycb->Show(mycb);
    if (DisplayVolatile != 0) {
        SetDisplaySize(mycb, DisplaySize);
        DisplayVolatile = DisplayVolatile - 1;
    }
    if (myic->CheckKey(myic, RawKeyEsc) != 0) return 0;
    return EngineState != EngineStopped;
}

LONG Main_Setup() {
    if (!OpenLibs()) return 0;
    if (!Asl_Setup()) return 0;
    if (!Input_Setup()) return 0;
    if (!Timing_Setup()) return 0;
    if (!OSD_Setup()) return 0;
    if (!Sound_Setup()) return 0;
    myic = Input_Create();
    if (!myic) return 0;

    // The track and its files are found in the track directory.
    BPTR lock = Lock("RData", ACCESS_READ);
    if (!lock) return 0;
    BPTR previous = CurrentDir(lock);
    char* name = DoAslFileRequest(nullptr, "#?.trk");
    if (!name || !LoadTrack(name, EngineLoadSteps)) {
        CurrentDir(previous);
        UnLock(lock);
        return 0;
    }
    Gates_LoadTrack(name);
    if (Enhanced.On) EnhancedAssets_Load(name);
    if (Enhanced.OwnRenderer) EnhancedRenderer_Load();
    // A missing, empty or short background is refused with the loader's
    // reason rather than leaving the border as the display started.
    mybg = Background_Create("Background.lcc", DesignedScreenWidth, DesignedScreenHeight);
    CurrentDir(previous);
    UnLock(lock);
    return mybg != nullptr;
}

std::span<const PipelineStep> FramePipeline(LONG state) {
    switch (state) {
    case EngineDriving:
        if (Enhanced.OwnRenderer) return EnhancedDrivingFrame;
        return DrivingFrame;
    case EngineDrivingDepthView:
        if (Enhanced.OwnRenderer) return EnhancedDepthViewFrame;
        return DepthViewFrame;
    case EngineFlying:
        if (Enhanced.OwnRenderer) return EnhancedFlyingFrame;
        return FlyingFrame;
    default: // the chunky buffer keeps the previous frame
        return {};
    }
}

void DrawFrame() {
    for (const PipelineStep& step : FramePipeline(EngineState))
        step.Run();
}

void HandleInput() {
    ULONG elapsed = Timing_Elapsed(1024);
    DeltaTime = elapsed > ULONG(MaximumDeltaTime) ? MaximumDeltaTime : static_cast<LONG>(elapsed);
    ViewSpec.WavePhase = static_cast<WORD>((ViewSpec.WavePhase + 7) & 0x7f);
    if (EngineState == EngineDriving || EngineState == EngineDrivingDepthView) {
        HandleInput_Driving();
    } else if (EngineState == EngineFlying) {
        HandleInput_Flying();
    }
    HandleInput_ColourBalance();
}

void FlushInput() {
    myic->Flush(myic);
}

void Main_Cleanup() {
    EnhancedRenderer_Cleanup();
    EnhancedAssets_Cleanup();
    Sound_Cleanup();
    FreeTrack(EngineLoadSteps);
    OSD_Cleanup();
    Timing_Cleanup();
    Input_Cleanup();
    Asl_Cleanup();
    if (ZBuffer) {
        Free(ZBuffer);
        ZBuffer = nullptr;
    }
    if (mybg) {
        mybg->Dispose(mybg);
        mybg = nullptr;
    }
    if (myic) {
        myic->Dispose(myic);
        myic = nullptr;
    }
    CloseLibs();
}
