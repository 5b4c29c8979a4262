// The terrain renderer DrawVoxel, called by the frame pipelines of
// engine/main.cpp before the sky (DrawSkyAboveTerrain). Marches a ray per
// view column across the terrain map from near to far, fills each column from
// the bottom up with the cells' colours and writes their depths, and records
// in TerrainTop the rows each column leaves to the sky.
// The DrawVoxel_* forms draw the same frame the plainer way, for the tests
// and benchmarks that compare them.
#include "render/renderers.h"

#include <cstdint>
#include <cstring>
#include <vector>
#ifdef __x86_64__
#include <immintrin.h>
#endif

#include "display/chunky_display.h"
#include "render/enhanced.h"
#include "render/frame_setup.h"
#include "render/maths.h"
#include "render/view.h"
#include "render/workers.h"
#include "render/zbuffer.h"
#include "track/track.h"

namespace {

// The camera stays at least this many height steps above the cell under it.
constexpr LONG Clearance = 40;
// Events each octave may spend beyond a quarter of the viewport's height.
constexpr LONG OctaveExtraEvents = 92;
constexpr int Octaves = 3;

// Reach by height (enhanced mode): octaves beyond the three are added while
// the reach falls short of ReachPerHeight times the camera's height above the
// ground, up to MaxReach ray lengths, which keeps every depth well inside
// 32 bits (a ray length is the focal length deep).
constexpr int64_t ReachPerHeight = 256;
constexpr int64_t MaxReach = 32768;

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
    int Octaves; // three, or more when reaching by height
    LONG Vw, Vh;
    UBYTE* BottomPixel; // bottom row of the leftmost viewport column
    LONG* BottomDepth;
    LONG BytesPerRow;
    LONG BytesPerPixel;
    LONG Width;
    LONG* SkyRows; // TerrainTop's rows, one a column
};

void KeepCameraAboveGround(const UBYTE* map) {
    LONG height = map[CellOffset(ULONG(ViewSpec.X), ULONG(ViewSpec.Y))];
    LONG lowest = (height + Clearance) << 13;
    if (ViewSpec.Z < lowest) ViewSpec.Z = lowest;
}

// The farthest distance a column can march, in ray lengths: four, then the
// budget of each octave at 1, 2, 4, ... ray lengths an event.
int64_t Reach(LONG budget, int octaves) {
    return 4 + int64_t(budget) * ((int64_t(1) << octaves) - 1);
}

// Octaves enough to reach ReachPerHeight times the camera's height above the
// ground under it, within MaxReach; the designed three when not reaching by
// height.
int OctavesFor(const UBYTE* map, LONG budget) {
    if (!Enhanced.ReachByHeight || ViewSpec.FocalLength <= 0) return Octaves;
    const int64_t ground = int64_t(map[CellOffset(ULONG(ViewSpec.X), ULONG(ViewSpec.Y))]) << 13;
    const int64_t wanted = ReachPerHeight * (int64_t(ViewSpec.Z) - ground) / ViewSpec.FocalLength;
    int octaves = Octaves;
    while (Reach(budget, octaves) < wanted && Reach(budget, octaves + 1) <= MaxReach)
        ++octaves;
    return octaves;
}

Frame SetUpFrame() {
    ChunkyDisplay* display = mycb;
    KeepCameraAboveGround(TrackSpec.TerrainMap);
    LONG vw = display->ViewRight - display->ViewLeft;
    LONG vh = display->ViewBottom - display->ViewTop;
    VoxelSetUp rays = SetUpVoxel(vw, vh);
    TerrainTop.Vw = vw, TerrainTop.Vh = vh;
    TerrainTop.SkyRows.resize(size_t(vw > 0 ? vw : 0));
    return {TrackSpec.TerrainMap,
            TrackSpec.TexturePalette,
            {ULONG(ViewSpec.X), ULONG(ViewSpec.Y), ULONG(ViewSpec.Z)},
            FromVector(rays.ColumnStep),
            FromVector(rays.RowStep),
            FromVector(rays.FirstRay),
            ULONG(ViewSpec.FocalLength),
            rays.OctaveEvents,
            OctavesFor(TrackSpec.TerrainMap, rays.OctaveEvents),
            vw,
            vh,
            display->Pixels + (display->ViewBottom - 1) * display->BytesPerRow +
                display->ViewLeft * display->BytesPerPixel,
            ZBuffer + (display->ViewBottom - 1) * display->Width + display->ViewLeft,
            display->BytesPerRow,
            display->BytesPerPixel,
            display->Width,
            TerrainTop.SkyRows.data()};
}

// Marches one column from the bottom row up, sets skyRows to the rows it left
// above, and returns the events it spent (counted only when asked for, so
// that the engine's loop carries no counter).
//
// Per event: one map lookup (two shifts, two masks, one add), one comparison,
// then either one palette lookup, a pixel write, a depth write and six
// additions (draw), or seven additions (advance). No multiplication, division
// or floating point; at most Octaves × Budget events.
template <bool CountEvents>
ULONG MarchColumn(const Frame& f, March ray, UBYTE* pixel, LONG* depthEntry, LONG& skyRows) {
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

    for (int octave = 0; octave < f.Octaves; ++octave) {
        for (LONG n = 0; n < budget; ++n) {
            if constexpr (CountEvents) ++events;
            const UBYTE* cell = map + CellOffset(sample.X, sample.Y);
            LONG ground = LONG(cell[0]) << 13;
            if (static_cast<LONG>(sample.Z) < ground) {
                // Below the ground: paint this row and look at the next row
                // up at the same distance.
                const UBYTE* entry = PaletteEntry(palette, cell[1]);
                pixel[0] = entry[PaletteRed];
                pixel[1] = entry[PaletteGreen];
                pixel[2] = entry[PaletteBlue];
                pixel -= bytesPerRow;
                --rowsLeft;
                Add(ray, rise);
                Add(sample, lift);
                *depthEntry = static_cast<LONG>(depth);
                depthEntry -= width;
                if (rowsLeft < 0) {
                    skyRows = 0;
                    return events;
                }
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
    skyRows = rowsLeft + 1;
    return events;
}

// The columns one after another, left to right: the reference march. (Eight
// columns marched side by side in vector lanes, branch-free, measured
// slower: the gathers and the work of both outcomes on every event cost more
// than the mispredicted branches.)
// Columns first .. end - 1 (all of them by default); each range starts from
// its own first ray, so that ranges can be marched apart.
inline March RayOfColumn(const Frame& f, LONG column) {
    const ULONG n = ULONG(column);
    return {f.FirstRay.X + n * f.ColumnStep.X, f.FirstRay.Y + n * f.ColumnStep.Y,
            f.FirstRay.Z + n * f.ColumnStep.Z};
}

template <bool CountEvents>
ULONG MarchColumnsOneByOne(const Frame& f, LONG first = 0, LONG end = -1) {
    if (end < 0) end = f.Vw;
    ULONG events = 0;
    March ray = RayOfColumn(f, first);
    for (LONG i = first; i < end; ++i) {
        events += MarchColumn<CountEvents>(f, ray, f.BottomPixel + i * f.BytesPerPixel,
                                           f.BottomDepth + i, f.SkyRows[i]);
        Add(ray, f.ColumnStep);
    }
    return events;
}

// The same march as MarchColumn with X and Y packed into one 64-bit value,
// so that one addition moves both. Only bits 0..23 of X and of Y reach the
// map lookup (the map repeats every 1 << 24 units), so the packed value holds
// X mod 1 << 24 in bits 0..23 and Y mod 1 << 24 in bits 40..63; carries out
// of X collect in bits 24..39 and are cleared at every octave's end, before
// they could reach Y: per octave each packed ray and lift gathers at most
// Budget carries and the sample point at most Budget × (Budget + 1), less
// than 1 << 16 while Budget is below 256. Longer octaves clear them every
// LongCarryPeriod events as well: at most 128 × 129 carries between.
constexpr LONG PackedMaxBudget = 255;
constexpr LONG LongCarryPeriod = 128;
constexpr uint64_t PackedCarries = 0x000000FFFF000000ull;
// Bits 14..23 of X (the map column) and of Y (the map row).
constexpr uint64_t PackedCell = 0xFFC0000000FFC000ull;

inline uint64_t Pack(ULONG x, ULONG y) {
    return uint64_t(y) << 40 | (x & 0xFFFFFF);
}

// The cell index row × 1024 + column of a packed sample point.
template <bool Bmi2> inline uint64_t PackedCellIndex(uint64_t xy);
template <> inline uint64_t PackedCellIndex<false>(uint64_t xy) {
    return ((xy >> 44) & 0xFFC00) | ((xy >> 14) & 0x3FF);
}
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define HAMSCAPE_VOXEL_BMI2 1
template <> __attribute__((target("bmi2"))) inline uint64_t PackedCellIndex<true>(uint64_t xy) {
    return _pext_u64(xy, PackedCell);
}
#endif

// The lift and the depth after a distance of d first-octave ray lengths:
// d × the row step and d × the focal length (wrapping), the same for every
// column of a frame. Distances reach at most Reach(Budget, Octaves).
struct Travel {
    uint64_t LiftXY;
    ULONG LiftZ;
    ULONG Depth;
};

// Per event: one map lookup (a bit extraction, or two shifts, two masks and
// an or), one comparison, then either a palette lookup, a pixel and a depth
// write, a lift lookup and four additions (draw), or three additions
// (advance). No multiplication, division or floating point. Long marches
// (more than PackedMaxBudget events an octave, or more octaves than three)
// also clear the carries after every LongCarryPeriod events; the designed
// ones run the plain loop. Returns the depth entry of the lowest row left
// above the column (one row above the top when none is left).
template <bool Bmi2, bool Long>
inline LONG* MarchPacked(const Frame& f, const ULONG* colours, const Travel* travel, March ray,
                         UBYTE* pixel, LONG* depthEntry) {
    const UBYTE* const map = f.Map;
    const LONG bytesPerRow = f.BytesPerRow, width = f.Width, budget = f.Budget;
    // The column is finished when the top row's depth has been written.
    const LONG* const topDepth = depthEntry - (f.Vh - 1) * width;
    uint64_t rayXY = Pack(ray.X, ray.Y), riseXY = Pack(f.RowStep.X, f.RowStep.Y);
    ULONG rayZ = ray.Z, riseZ = f.RowStep.Z;
    uint64_t sampleXY = (Pack(f.Camera.X, f.Camera.Y) + (rayXY << 2)) & ~PackedCarries;
    ULONG sampleZ = (ray.Z << 2) + f.Camera.Z;
    // Four ray lengths travelled; one ray length is 1, 2, then 4 of them.
    const Travel* at = travel + 4;
    LONG rayLength = 1;

    const int octaves = Long ? f.Octaves : Octaves;
    for (int octave = 0; octave < octaves; ++octave) {
        for (LONG n = budget; n > 0; --n) {
            if constexpr (Long) {
                if ((n & (LongCarryPeriod - 1)) == 0) {
                    sampleXY &= ~PackedCarries;
                    rayXY &= ~PackedCarries;
                }
            }
            const UBYTE* cell = map + 2 * PackedCellIndex<Bmi2>(sampleXY);
            if (static_cast<LONG>(sampleZ) < LONG(cell[0]) << 13) {
                const ULONG colour = colours[cell[1]];
                std::memcpy(pixel, &colour, 2);
                pixel[2] = UBYTE(colour >> 16);
                pixel -= bytesPerRow;
                rayXY += riseXY;
                rayZ += riseZ;
                sampleXY += at->LiftXY;
                sampleZ += at->LiftZ;
                *depthEntry = static_cast<LONG>(at->Depth);
                if (depthEntry == topDepth) return depthEntry - width;
                depthEntry -= width;
            } else {
                sampleXY += rayXY;
                sampleZ += rayZ;
                at += rayLength;
            }
        }
        sampleXY &= ~PackedCarries;
        rayXY = (rayXY << 1) & ~PackedCarries;
        riseXY = (riseXY << 1) & ~PackedCarries;
        rayZ <<= 1;
        riseZ <<= 1;
        rayLength <<= 1;
    }
    return depthEntry;
}

// The rows a column left above it, from the depth entry MarchPacked returned.
inline LONG RowsLeft(const Frame& f, LONG column, const LONG* end) {
    return LONG((end - (f.BottomDepth + column)) / f.Width) + f.Vh;
}

// What the packed march shares between all columns of a frame.
struct PackedTables {
    ULONG Colours[256];            // the working palette as pixel bytes: red, green, blue, 0
    std::vector<Travel> Distances; // up to the frame's reach; grows with it, then stays
};

// The working palette as pixel bytes, and the distances table up to count
// entries.
void FillColours(const Frame& f, ULONG* colours) {
    for (int k = 0; k < 256; ++k) {
        const UBYTE* entry = PaletteEntry(f.Palette, k);
        colours[k] = ULONG(entry[PaletteRed]) | ULONG(entry[PaletteGreen]) << 8 |
                     ULONG(entry[PaletteBlue]) << 16;
    }
}
void FillDistances(const Frame& f, Travel* travel, size_t count) {
    March lift{0, 0, 0};
    ULONG depth = 0;
    for (size_t d = 0; d < count; ++d) {
        travel[d] = {Pack(lift.X, lift.Y), lift.Z, depth};
        Add(lift, f.RowStep);
        depth += f.FocalLength;
    }
}

void SetUpPackedTables(const Frame& f, PackedTables& t) {
    FillColours(f, t.Colours);
    t.Distances.resize(size_t(Reach(f.Budget, f.Octaves)) + 1);
    FillDistances(f, t.Distances.data(), t.Distances.size());
}

// The designed march: three octaves of at most PackedMaxBudget events.
bool Designed(const Frame& f) {
    return f.Budget <= PackedMaxBudget && f.Octaves == Octaves;
}
constexpr LONG PackedMaxDistance = 4 + 7 * PackedMaxBudget;

// The designed march on one thread, its tables on the stack, where the
// compiler can see that no pixel write reaches them: measured 6 to 8 %
// faster than the same tables kept elsewhere.
template <bool Bmi2> void MarchColumnsDesigned(const Frame& f) {
    ULONG colours[256];
    Travel travel[PackedMaxDistance + 1];
    FillColours(f, colours);
    FillDistances(f, travel, size_t(Reach(f.Budget, Octaves)) + 1);
    March ray = f.FirstRay;
    for (LONG i = 0; i < f.Vw; ++i) {
        f.SkyRows[i] = RowsLeft(f, i,
                                MarchPacked<Bmi2, false>(f, colours, travel, ray,
                                                         f.BottomPixel + i * f.BytesPerPixel,
                                                         f.BottomDepth + i));
        Add(ray, f.ColumnStep);
    }
}

template <bool Bmi2, bool Long>
void MarchColumnsPacked(const Frame& f, const PackedTables& t, LONG first, LONG end) {
    March ray = RayOfColumn(f, first);
    for (LONG i = first; i < end; ++i) {
        f.SkyRows[i] = RowsLeft(f, i,
                                MarchPacked<Bmi2, Long>(f, t.Colours, t.Distances.data(), ray,
                                                        f.BottomPixel + i * f.BytesPerPixel,
                                                        f.BottomDepth + i));
        Add(ray, f.ColumnStep);
    }
}

#ifdef HAMSCAPE_VOXEL_BMI2
template <bool Long>
__attribute__((target("bmi2"), flatten)) void
MarchColumnsPackedBmi2(const Frame& f, const PackedTables& t, LONG first, LONG end) {
    MarchColumnsPacked<true, Long>(f, t, first, end);
}
__attribute__((target("bmi2"), flatten)) void MarchColumnsDesignedBmi2(const Frame& f) {
    MarchColumnsDesigned<true>(f);
}
#endif

bool HasBmi2() {
#ifdef HAMSCAPE_VOXEL_BMI2
    static const bool bmi2 = __builtin_cpu_supports("bmi2");
    return bmi2;
#else
    return false;
#endif
}

void MarchColumnsOneByOneRange(const Frame& f, const PackedTables&, LONG first, LONG end) {
    MarchColumnsOneByOne<false>(f, first, end);
}

// A march of columns first .. end - 1, with the packed tables when it uses them.
using ColumnMarch = void (*)(const Frame&, const PackedTables&, LONG, LONG);
using WholeMarch = void (*)(const Frame&);

// The forms of the march, by the processor's BMI2 and by length: the designed
// marches, or the long ones (more than PackedMaxBudget events an octave, or
// more octaves than three).
struct MarchForms {
    ColumnMarch Packed[2]; // [long]
    WholeMarch Designed;
};
constexpr MarchForms PlainForms = {
    {MarchColumnsPacked<false, false>, MarchColumnsPacked<false, true>},
    MarchColumnsDesigned<false>};
#ifdef HAMSCAPE_VOXEL_BMI2
constexpr MarchForms Bmi2Forms = {{MarchColumnsPackedBmi2<false>, MarchColumnsPackedBmi2<true>},
                                  MarchColumnsDesignedBmi2};
#endif

// The fastest forms this processor has, or the plain ones.
const MarchForms& Forms(bool fastest) {
#ifdef HAMSCAPE_VOXEL_BMI2
    if (fastest && HasBmi2()) return Bmi2Forms;
#endif
    (void)fastest;
    return PlainForms;
}

// The march of this frame's columns, chosen once: one by one without a
// packed height map, else the packed one of the frame's length.
ColumnMarch ChooseColumnMarch(const Frame& f, const MarchForms& forms) {
    if (f.Width <= 0) return MarchColumnsOneByOneRange;
    return forms.Packed[f.Budget > PackedMaxBudget || f.Octaves != Octaves ? 1 : 0];
}

// Columns a render worker marches at a time in the enhanced mode: 64 pixels
// are three cache lines, so that neighbouring bands share none where rows
// start on a line.
constexpr long ColumnsPerTask = 64;

void MarchColumnsFast(const Frame& f) {
    const MarchForms& forms = Forms(true);
    if (Enhanced.Threads <= 1 && f.Width > 0 && Designed(f)) {
        forms.Designed(f);
        return;
    }
    static PackedTables t; // only the engine's thread sets it up
    if (f.Width > 0) SetUpPackedTables(f, t);
    const ColumnMarch march = ChooseColumnMarch(f, forms);
    if (Enhanced.Threads <= 1) {
        march(f, t, 0, f.Vw);
        return;
    }
    // The enhanced mode's workers: bands of columns.
    Workers_ForEach(Workers_Parts(f.Vw, ColumnsPerTask), [&](int index) {
        const WorkRange columns = Workers_Part(f.Vw, ColumnsPerTask, index);
        march(f, t, LONG(columns.First), LONG(columns.End));
    });
}

// The plain march with shifts and masks (no BMI2), for the benchmarks' and
// tests' comparisons.
void MarchColumnsShiftsAndMasks(const Frame& f) {
    const MarchForms& forms = Forms(false);
    if (f.Width > 0 && Designed(f)) {
        forms.Designed(f);
        return;
    }
    PackedTables t;
    if (f.Width > 0) SetUpPackedTables(f, t);
    ChooseColumnMarch(f, forms)(f, t, 0, f.Vw);
}

} // namespace

TerrainTops TerrainTop;

// The three stepping vectors, built in the camera frame and turned into the
// world frame once a frame.
VoxelSetUp SetUpVoxel(LONG vw, LONG vh) {
    Vector column{0, PixelStep(NegWrap(ViewSpec.ScreenWidth), vw), 0};
    Vector row{0, 0, PixelStep(ViewSpec.ScreenHeight, vh)};
    // The enhanced mode measures the window by its rows, as the objects do,
    // so that the horizon lies a third of the way down for both.
    const LONG height = Enhanced.On ? MulWrap(row.Z, vh) : ViewSpec.ScreenHeight;
    Vector forward{ViewSpec.FocalLength, 0, DivWrap(NegWrap(MulWrap(2, height)), 3)};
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
    MarchColumnsFast(SetUpFrame());
}

void DrawVoxel_ShiftsAndMasks() {
    MarchColumnsShiftsAndMasks(SetUpFrame());
}

void DrawVoxel_OneByOne() {
    MarchColumnsOneByOne<false>(SetUpFrame());
}

ULONG DrawVoxel_CountEvents() {
    return MarchColumnsOneByOne<true>(SetUpFrame());
}
