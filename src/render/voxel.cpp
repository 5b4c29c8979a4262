#include "render/renderers.h"

#include "display/chunky_display.h"
#include "render/frame_setup.h"
#include "render/maths.h"
#include "render/view.h"
#include "render/zbuffer.h"
#include "track/track.h"

namespace {

// The camera stays at least this many height steps above the cell under it.
constexpr LONG Clearance = 40;
// Events each octave may spend beyond a quarter of the viewport's height.
constexpr LONG OctaveExtraEvents = 92;
constexpr int Octaves = 3;

// Byte offset of the map cell under world (x, y): row (y >> 14) & 1023 of
// 2048 bytes, column (x >> 14) & 1023 of 2 bytes. Shifts and masks only; the
// map repeats in both directions.
inline ULONG CellOffset(ULONG x, ULONG y) {
    return ((y >> 3) & 0x1FF800) | ((x >> 13) & 0x7FE);
}

// A vector's components as wrapping 32-bit values for the march.
struct March {
    ULONG X, Y, Z;
};

inline March FromVector(const Vector& v) {
    return {ULONG(v.X), ULONG(v.Y), ULONG(v.Z)};
}
inline void Add(March& to, const March& step) {
    to.X += step.X;
    to.Y += step.Y;
    to.Z += step.Z;
}

// What every column's march needs, settled once a frame.
struct Frame {
    const UBYTE* Map;
    const UBYTE* Palette; // the working texture palette
    March Camera;
    March ColumnStep;
    March RowStep;
    March FirstRay;
    ULONG FocalLength;
    LONG Budget; // events per octave
    LONG Vw, Vh;
    UBYTE* BottomPixel; // bottom row of the leftmost viewport column
    LONG* BottomDepth;
    LONG BytesPerRow;
    LONG BytesPerPixel;
    LONG Width;
};

void KeepCameraAboveGround(const UBYTE* map) {
    LONG height = map[CellOffset(ULONG(ViewSpec.X), ULONG(ViewSpec.Y))];
    LONG lowest = (height + Clearance) << 13;
    if (ViewSpec.Z < lowest) ViewSpec.Z = lowest;
}

Frame SetUpFrame() {
    ChunkyDisplay* display = mycb;
    KeepCameraAboveGround(TrackSpec.TerrainMap);
    LONG vw = display->ViewRight - display->ViewLeft;
    LONG vh = display->ViewBottom - display->ViewTop;
    VoxelSetUp rays = SetUpVoxel(vw, vh);
    return {TrackSpec.TerrainMap,
            TrackSpec.TexturePalette,
            {ULONG(ViewSpec.X), ULONG(ViewSpec.Y), ULONG(ViewSpec.Z)},
            FromVector(rays.ColumnStep),
            FromVector(rays.RowStep),
            FromVector(rays.FirstRay),
            ULONG(ViewSpec.FocalLength),
            rays.OctaveEvents,
            vw,
            vh,
            display->Pixels + (display->ViewBottom - 1) * display->BytesPerRow +
                display->ViewLeft * display->BytesPerPixel,
            ZBuffer + (display->ViewBottom - 1) * display->Width + display->ViewLeft,
            display->BytesPerRow,
            display->BytesPerPixel,
            display->Width};
}

// Marches one column from the bottom row up and returns the events it spent
// (counted only when asked for, so that the engine's loop carries no
// counter).
//
// Per event: one map lookup (two shifts, two masks, one add), one comparison,
// then either one palette lookup, a pixel write, a depth write and six
// additions (draw), or seven additions (advance). No multiplication, division
// or floating point; at most Octaves × Budget events.
template <bool CountEvents>
ULONG MarchColumn(const Frame& f, March ray, UBYTE* pixel, LONG* depthEntry) {
    // Locals, so that the pixel writes cannot make the compiler read the
    // frame again.
    const UBYTE* const map = f.Map;
    const UBYTE* const palette = f.Palette;
    const LONG bytesPerRow = f.BytesPerRow, width = f.Width, budget = f.Budget;
    ULONG events = 0;
    LONG rowsLeft = f.Vh - 1;
    March rise = f.RowStep;
    // Start four ray lengths in front of the camera.
    March sample{(ray.X << 2) + f.Camera.X, (ray.Y << 2) + f.Camera.Y, (ray.Z << 2) + f.Camera.Z};
    March lift{rise.X << 2, rise.Y << 2, rise.Z << 2};
    ULONG depthStep = f.FocalLength;
    ULONG depth = f.FocalLength << 2;

    for (int octave = 0; octave < Octaves; ++octave) {
        for (LONG n = 0; n < budget; ++n) {
            if constexpr (CountEvents) ++events;
            const UBYTE* cell = map + CellOffset(sample.X, sample.Y);
            LONG ground = LONG(cell[0]) << 13;
            if (static_cast<LONG>(sample.Z) < ground) {
                // Below the ground: paint this row and look at the next row
                // up at the same distance.
                const UBYTE* entry = palette + 4 * cell[1];
                pixel[0] = entry[1];
                pixel[1] = entry[2];
                pixel[2] = entry[3];
                pixel -= bytesPerRow;
                --rowsLeft;
                Add(ray, rise);
                Add(sample, lift);
                *depthEntry = static_cast<LONG>(depth);
                depthEntry -= width;
                if (rowsLeft < 0) return events;
            } else {
                // At or above the ground: one ray length further.
                Add(sample, ray);
                Add(lift, rise);
                depth += depthStep;
            }
        }
        // Twice the step length for the next octave; the lift already matches
        // the distance travelled.
        ray = {ray.X << 1, ray.Y << 1, ray.Z << 1};
        rise = {rise.X << 1, rise.Y << 1, rise.Z << 1};
        depthStep <<= 1;
    }
    return events;
}

// The columns one after another, left to right. (Eight columns marched side
// by side in vector lanes, branch-free, measured no faster: the lanes must do
// the work of both outcomes on every event.)
template <bool CountEvents> ULONG MarchColumnsOneByOne(const Frame& f) {
    ULONG events = 0;
    March ray = f.FirstRay;
    for (LONG i = 0; i < f.Vw; ++i) {
        events += MarchColumn<CountEvents>(f, ray, f.BottomPixel + i * f.BytesPerPixel,
                                           f.BottomDepth + i);
        Add(ray, f.ColumnStep);
    }
    return events;
}

} // namespace

// The three stepping vectors, built in the camera frame and turned into the
// world frame once a frame.
VoxelSetUp SetUpVoxel(LONG vw, LONG vh) {
    Vector forward{ViewSpec.FocalLength, 0, DivWrap(NegWrap(MulWrap(2, ViewSpec.ScreenHeight)), 3)};
    Vector column{0, DivWrap(NegWrap(ViewSpec.ScreenWidth), vw), 0};
    Vector row{0, 0, DivWrap(ViewSpec.ScreenHeight, vh)};
    Rotate(&forward, ViewSpec.Roll, ViewSpec.Pitch, ViewSpec.Yaw);
    Rotate(&column, ViewSpec.Roll, ViewSpec.Pitch, ViewSpec.Yaw);
    Rotate(&row, ViewSpec.Roll, ViewSpec.Pitch, ViewSpec.Yaw);

    // Back by half the window's width: the left edge.
    Vector first{SubWrap(forward.X, MulWrap(vw, column.X) >> 1),
                 SubWrap(forward.Y, MulWrap(vw, column.Y) >> 1),
                 SubWrap(forward.Z, MulWrap(vw, column.Z) >> 1)};
    return {forward, column, row, first, (vh >> 2) + OctaveExtraEvents};
}

void DrawVoxel() {
    MarchColumnsOneByOne<false>(SetUpFrame());
}

ULONG DrawVoxel_CountEvents() {
    return MarchColumnsOneByOne<true>(SetUpFrame());
}
