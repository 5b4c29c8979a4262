/*
 * Draws a frame by filling the engine's global state, running its renderers in order and copying
 * the chunky pixels into a packed Frame. The view, background, depth buffer and current display
 * are globals, so two calls must not overlap. EngineScene gives the borrowed parts back on each
 * way out, while ViewSpec is reset by RenderFrame itself. WidenFrame needs no engine state and
 * works on a finished Frame.
 */
#include "render_frame.h"

#include "amiga/in_folder.h"
#include "display/display.h"
#include "engine/load_steps.h"
#include "objects/objects.h"
#include "render/background.h"
#include "render/renderers.h"
#include "render/view.h"
#include "render/zbuffer.h"
#include "system/system.h"
#include "track/track.h"

namespace render_tool {
namespace {

// The engine's screen: 320 × 256 pixels carry 106 × 256 chunky pixels.
constexpr int ScreenWidth = 320, ScreenHeight = 256;

// Everything the frame borrows from the engine, released in any case.
struct EngineScene {
    ChunkyDisplay* Display = nullptr;
    // An early return may leave some of these unmade, hence the null tests. The globals are set
    // back to null so that the next call does not find pointers to released memory.
    ~EngineScene() {
        if (mybg) mybg->Dispose(mybg);
        mybg = nullptr;
        if (ZBuffer) Free(ZBuffer);
        ZBuffer = nullptr;
        if (Display) Display->Dispose(Display);
        mycb = nullptr;
        FreeTrack(EngineLoadSteps);
    }
};

} // namespace

std::optional<Frame> RenderFrame(const FrameRequest& request, std::string& error) {
    // An absolute path has a parent folder even when the request is a bare B.trk.
    std::filesystem::path track = std::filesystem::absolute(request.Track);
    if (request.ViewSize < 0 || request.ViewSize > 10) {
        error = "the view size runs from 0 to 10";
        return std::nullopt;
    }
    EngineScene scene;
    // This must come before LoadTrack, which puts the start point into ViewSpec.
    ViewSpec = ViewRecord{};
    {
        // The guard lives to the end of this block, so the track and Background.lcc are both
        // opened by bare name while it is in force.
        InFolder here(track.parent_path());
        if (!here.Ok()) {
            error = "no folder " + track.parent_path().string();
            return std::nullopt;
        }
        std::string name = track.filename().string();
        if (!LoadTrack(name.data(), EngineLoadSteps)) {
            error = "cannot load the track " + track.string();
            return std::nullopt;
        }
        if (request.Background)
            mybg = Background_Create("Background.lcc", ScreenWidth, ScreenHeight);
    }

    // A chunky display of the engine's geometry, in memory.
    scene.Display = C2PH_NewMemory(ScreenWidth, ScreenHeight);
    if (!scene.Display || !MakeZBuffer(scene.Display)) {
        error = "out of memory";
        return std::nullopt;
    }
    ChunkyDisplay& d = *scene.Display;
    mycb = &d;
    // Size 0 is the whole display, so the background covers everything. The requested size set
    // afterwards confines the view to the middle and leaves the background as its border.
    SetDisplaySize(&d, 0);
    if (mybg) mybg->Draw(mybg, &d);
    SetDisplaySize(&d, request.ViewSize);

    // The camera: the start point's position and heading unless given.
    if (request.X) ViewSpec.X = *request.X;
    if (request.Y) ViewSpec.Y = *request.Y;
    if (request.Yaw) ViewSpec.Yaw = *request.Yaw;
    // Unlike X, Y and Yaw, these three are set in any case, so nothing from the load remains in
    // them.
    ViewSpec.Z = request.Z.value_or(0);
    ViewSpec.Pitch = request.Pitch.value_or(0);
    ViewSpec.Roll = request.Roll.value_or(0);
    SetFieldOfVision();

    // The sky goes first and the terrain and scenery paint over it. The depth picture must come
    // last, since it needs the depths of the finished view and replaces its pixels.
    DrawSky();
    DrawVoxel();
    DrawObjects();
    if (request.DepthView) ShowZBuffer();

    Frame frame;
    // Read back after drawing, because the terrain renderer may have raised Z.
    frame.X = ViewSpec.X, frame.Y = ViewSpec.Y, frame.Z = ViewSpec.Z;
    frame.Yaw = ViewSpec.Yaw, frame.Pitch = ViewSpec.Pitch, frame.Roll = ViewSpec.Roll;
    frame.Width = d.Width;
    frame.Height = d.Height;
    frame.Rgb.resize(std::size_t(d.Width) * d.Height * 3);
    for (int row = 0; row < d.Height; ++row) {
        // Rows are copied one by one because BytesPerRow may be longer than the Width * 3 bytes of
        // pixels; the result has no gaps.
        const UBYTE* from = d.Pixels + row * d.BytesPerRow;
        std::copy(from, from + d.Width * 3, frame.Rgb.begin() + std::ptrdiff_t(row) * d.Width * 3);
    }
    ViewSpec = ViewRecord{};
    return frame;
}

std::vector<std::uint8_t> WidenFrame(const Frame& frame, int scale, int& width, int& height) {
    width = frame.Width * 3 * scale;
    height = frame.Height * scale;
    std::vector<std::uint8_t> out(std::size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Whole-number division finds the source pixel. At scale 2 each one covers 6 columns
            // and 2 rows, so x = 7, y = 3 reads column 1 of row 1.
            const std::uint8_t* from =
                frame.Rgb.data() + ((y / scale) * frame.Width + x / (3 * scale)) * 3;
            std::copy(from, from + 3, out.begin() + (std::ptrdiff_t(y) * width + x) * 3);
        }
    return out;
}

} // namespace render_tool
