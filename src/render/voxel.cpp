// The terrain renderer DrawVoxel: the second drawing step of every frame,
// called by the frame pipelines of engine/main.cpp after the sky. Marches a
// ray per view column across the terrain map from near to far, fills each
// column from the bottom up with the cells' colours and writes their depths.
// The DrawVoxel_* forms draw the same frame the plainer way, for the tests
// and benchmarks that compare them.
#include "render/renderers.h"

#include <cstdint>
#include <cstring>
#include <cstdlib>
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

    for (int octave = 0; octave < f.Octaves; ++octave) {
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
                                           f.BottomDepth + i);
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
// ones run the plain loop.
template <bool Bmi2, bool Long>
inline void MarchPacked(const Frame& f, const ULONG* colours, const Travel* travel, March ray,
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
                if (depthEntry == topDepth) return;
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
        const UBYTE* entry = f.Palette + 4 * k;
        colours[k] = ULONG(entry[1]) | ULONG(entry[2]) << 8 | ULONG(entry[3]) << 16;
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
        MarchPacked<Bmi2, false>(f, colours, travel, ray, f.BottomPixel + i * f.BytesPerPixel,
                                 f.BottomDepth + i);
        Add(ray, f.ColumnStep);
    }
}

// The designed march in lanes: Lanes columns marched side by side, one event
// of every lane in turn, with no branch on an event's outcome, so that the
// lanes' map lookups overlap instead of waiting behind a mispredicted branch.
// Every lane spends the frame's Budget events an octave, so the octave ends
// are shared. A lane's Z and its distance travelled share one 64-bit value
// (Z in the high half, the distance in first-octave ray lengths in the low
// half), compared with the ground's height shifted into the high half; its
// ray's Z and the octave's ray length share another in the same way. Each
// event writes the lane's next entry (the distance and the map cell) whether
// it draws or not, and only a draw moves on to the next entry; the entries
// become pixels and depths at the column's end (a depth is the distance times
// the focal length, as in the travel table).
struct LaneLifts {
    uint64_t XY[PackedMaxDistance + 1]; // d × the row step, packed
    uint64_t Z[PackedMaxDistance + 1];  // d × the row step's Z, in the high half
};
constexpr LONG LaneEntries = Octaves * PackedMaxBudget + 1;

void FillLaneLifts(const Frame& f, LaneLifts& lifts) {
    March lift{0, 0, 0};
    const size_t count = size_t(Reach(f.Budget, Octaves)) + 1;
    for (size_t d = 0; d < count; ++d) {
        lifts.XY[d] = Pack(lift.X, lift.Y);
        lifts.Z[d] = uint64_t(lift.Z) << 32;
        Add(lift, f.RowStep);
    }
}

// The first n entries of a lane as the bottom n pixels and depths of a column.
void WriteLane(const Frame& f, const ULONG* colours, const ULONG* entries, LONG n, UBYTE* pixel,
               LONG* depthEntry) {
    for (LONG row = 0; row < n; ++row) {
        const ULONG entry = entries[row];
        const ULONG colour = colours[(entry >> 8) & 0xFF];
        std::memcpy(pixel, &colour, 2);
        pixel[2] = UBYTE(colour >> 16);
        *depthEntry = static_cast<LONG>((entry >> 16) * f.FocalLength);
        pixel -= f.BytesPerRow;
        depthEntry -= f.Width;
    }
}

// Columns first .. first + Lanes - 1 (those past the viewport's right edge
// march the last column again and are not written).
template <bool Bmi2, int Lanes>
inline void MarchLanes(const Frame& f, const ULONG* colours, const LaneLifts& lifts, LONG first,
                       ULONG (*entries)[LaneEntries]) {
    const UBYTE* const map = f.Map;
    uint64_t xy[Lanes], z[Lanes], rayXY[Lanes], rayZ[Lanes];
    ULONG* next[Lanes];
    for (int k = 0; k < Lanes; ++k) {
        const March ray = RayOfColumn(f, first + k < f.Vw ? first + k : f.Vw - 1);
        rayXY[k] = Pack(ray.X, ray.Y);
        rayZ[k] = uint64_t(ray.Z) << 32 | 1;
        xy[k] = (Pack(f.Camera.X, f.Camera.Y) + (rayXY[k] << 2)) & ~PackedCarries;
        z[k] = uint64_t((ray.Z << 2) + f.Camera.Z) << 32 | 4;
        next[k] = entries[k];
    }
    uint64_t riseXY = Pack(f.RowStep.X, f.RowStep.Y), riseZ = uint64_t(f.RowStep.Z) << 32;
    for (int octave = 0; octave < Octaves; ++octave) {
        for (LONG n = f.Budget; n > 0; --n) {
#pragma GCC unroll 16
            for (int k = 0; k < Lanes; ++k) {
                uint16_t cell;
                std::memcpy(&cell, map + 2 * PackedCellIndex<Bmi2>(xy[k]), 2);
                const uint64_t at = uint32_t(z[k]);
                *next[k] = ULONG(at << 16 | cell);
                const int64_t ground = int64_t(uint64_t(cell & 0xFF) << 45);
                uint64_t stepXY = rayXY[k], stepZ = rayZ[k], liftXY = 0, liftZ = 0, drew = 0;
                // cmov, so that the compiler cannot turn the choice into a branch.
                asm("cmp %[ground], %[z]\n\t"
                    "cmovl %[lxy], %[sxy]\n\t"
                    "cmovl %[lz], %[sz]\n\t"
                    "cmovl %[rxy], %[axy]\n\t"
                    "cmovl %[rz], %[az]\n\t"
                    "setl %b[drew]"
                    : [sxy] "+r"(stepXY), [sz] "+r"(stepZ), [axy] "+r"(liftXY),
                      [az] "+r"(liftZ), [drew] "+q"(drew)
                    : [ground] "r"(ground), [z] "r"(z[k]), [lxy] "m"(lifts.XY[at]),
                      [lz] "m"(lifts.Z[at]), [rxy] "rm"(riseXY), [rz] "rm"(riseZ)
                    : "cc");
                xy[k] += stepXY;
                z[k] += stepZ;
                rayXY[k] += liftXY;
                rayZ[k] += liftZ;
                next[k] += drew;
            }
        }
        for (int k = 0; k < Lanes; ++k) {
            xy[k] &= ~PackedCarries;
            rayXY[k] = (rayXY[k] << 1) & ~PackedCarries;
            rayZ[k] <<= 1;
        }
        riseXY = (riseXY << 1) & ~PackedCarries;
        riseZ <<= 1;
    }
    for (int k = 0; k < Lanes && first + k < f.Vw; ++k) {
        const LONG drawn = LONG(next[k] - entries[k]);
        WriteLane(f, colours, entries[k], drawn < f.Vh ? drawn : f.Vh,
                  f.BottomPixel + (first + k) * f.BytesPerPixel, f.BottomDepth + first + k);
    }
}

template <bool Bmi2, int Lanes> void MarchColumnsInLanes(const Frame& f) {
    ULONG colours[256];
    LaneLifts lifts;
    ULONG entries[Lanes][LaneEntries];
    FillColours(f, colours);
    FillLaneLifts(f, lifts);
    for (LONG first = 0; first < f.Vw; first += Lanes)
        MarchLanes<Bmi2, Lanes>(f, colours, lifts, first, entries);
}

#ifdef HAMSCAPE_VOXEL_BMI2
// The designed march eight columns at a time in the 32-bit lanes of AVX2
// vectors, with the plain march's wrapping X, Y and Z, and no branch on an
// event's outcome: the eight lanes' cells are gathered at once, and the
// outcome only chooses between the two steps by masks. Every event records
// each lane's map cell and distance travelled (in first-octave ray lengths)
// and which lanes drew; at the end the records of the events that drew become
// each column's pixels and depths, bottom up (a depth is the distance times
// the focal length, as in the travel table). Each gather reads the aligned
// four bytes holding the cell, so that no read leaves the map.
constexpr int VectorLanes = 8;
constexpr LONG VectorEvents = Octaves * PackedMaxBudget;

// Groups vectors of eight lanes marched side by side.
template <int Groups> struct VectorRecord {
    alignas(32) ULONG Entries[VectorEvents][Groups * VectorLanes]; // the cell, and the distance << 16
    UBYTE Drew[Groups][VectorEvents + 64]; // bit k: lane k drew; read 64 events at a time
};

__attribute__((target("avx2"))) inline __m256i Broadcast(ULONG v) {
    return _mm256_set1_epi32(int(v));
}

// One vector of eight lanes' march.
struct VectorLanesState {
    __m256i SampleX, SampleY, SampleZ, RayX, RayY, RayZ, LiftX, LiftY, LiftZ, At;
};

// Columns first .. first + 8 Groups - 1 into the record (lanes past the
// viewport's right edge march the last column again).
template <int Groups>
__attribute__((target("avx2"))) void MarchVectorColumns(const Frame& f, LONG first,
                                                        VectorRecord<Groups>& record) {
    VectorLanesState s[Groups];
    __m256i riseX = Broadcast(f.RowStep.X), riseY = Broadcast(f.RowStep.Y),
            riseZ = Broadcast(f.RowStep.Z);
    for (int g = 0; g < Groups; ++g) {
        alignas(32) ULONG x[VectorLanes], y[VectorLanes], z[VectorLanes];
        for (int k = 0; k < VectorLanes; ++k) {
            const LONG column = first + g * VectorLanes + k;
            const March ray = RayOfColumn(f, column < f.Vw ? column : f.Vw - 1);
            x[k] = ray.X, y[k] = ray.Y, z[k] = ray.Z;
        }
        VectorLanesState& l = s[g];
        l.RayX = _mm256_load_si256(reinterpret_cast<const __m256i*>(x));
        l.RayY = _mm256_load_si256(reinterpret_cast<const __m256i*>(y));
        l.RayZ = _mm256_load_si256(reinterpret_cast<const __m256i*>(z));
        // Four ray lengths in front of the camera.
        l.SampleX = _mm256_add_epi32(_mm256_slli_epi32(l.RayX, 2), Broadcast(f.Camera.X));
        l.SampleY = _mm256_add_epi32(_mm256_slli_epi32(l.RayY, 2), Broadcast(f.Camera.Y));
        l.SampleZ = _mm256_add_epi32(_mm256_slli_epi32(l.RayZ, 2), Broadcast(f.Camera.Z));
        l.LiftX = _mm256_slli_epi32(riseX, 2), l.LiftY = _mm256_slli_epi32(riseY, 2);
        l.LiftZ = _mm256_slli_epi32(riseZ, 2);
        l.At = Broadcast(4);
    }
    __m256i rayLength = Broadcast(1);
    const __m256i rowBits = Broadcast(0x1FF800), columnBits = Broadcast(0x7FC),
                  halfBit = Broadcast(16), cellBits = Broadcast(0xFFFF);
    const int* const map = reinterpret_cast<const int*>(f.Map);
    LONG event = 0;
    for (int octave = 0; octave < Octaves; ++octave) {
        for (LONG n = f.Budget; n > 0; --n, ++event) {
            for (int g = 0; g < Groups; ++g) {
                VectorLanesState& l = s[g];
                const __m256i offset = _mm256_or_si256(
                    _mm256_and_si256(_mm256_srli_epi32(l.SampleY, 3), rowBits),
                    _mm256_and_si256(_mm256_srli_epi32(l.SampleX, 13), columnBits));
                const __m256i word = _mm256_i32gather_epi32(map, offset, 1);
                const __m256i half = _mm256_and_si256(_mm256_srli_epi32(l.SampleX, 10), halfBit);
                const __m256i cell = _mm256_and_si256(_mm256_srlv_epi32(word, half), cellBits);
                const __m256i ground = _mm256_srli_epi32(_mm256_slli_epi32(cell, 24), 11);
                const __m256i draw = _mm256_cmpgt_epi32(ground, l.SampleZ);
                _mm256_store_si256(
                    reinterpret_cast<__m256i*>(record.Entries[event] + g * VectorLanes),
                    _mm256_or_si256(cell, _mm256_slli_epi32(l.At, 16)));
                record.Drew[g][event] = UBYTE(_mm256_movemask_ps(_mm256_castsi256_ps(draw)));
                l.SampleX = _mm256_add_epi32(l.SampleX, _mm256_blendv_epi8(l.RayX, l.LiftX, draw));
                l.SampleY = _mm256_add_epi32(l.SampleY, _mm256_blendv_epi8(l.RayY, l.LiftY, draw));
                l.SampleZ = _mm256_add_epi32(l.SampleZ, _mm256_blendv_epi8(l.RayZ, l.LiftZ, draw));
                l.RayX = _mm256_add_epi32(l.RayX, _mm256_and_si256(draw, riseX));
                l.RayY = _mm256_add_epi32(l.RayY, _mm256_and_si256(draw, riseY));
                l.RayZ = _mm256_add_epi32(l.RayZ, _mm256_and_si256(draw, riseZ));
                l.LiftX = _mm256_add_epi32(l.LiftX, _mm256_andnot_si256(draw, riseX));
                l.LiftY = _mm256_add_epi32(l.LiftY, _mm256_andnot_si256(draw, riseY));
                l.LiftZ = _mm256_add_epi32(l.LiftZ, _mm256_andnot_si256(draw, riseZ));
                l.At = _mm256_add_epi32(l.At, _mm256_andnot_si256(draw, rayLength));
            }
        }
        for (int g = 0; g < Groups; ++g) {
            VectorLanesState& l = s[g];
            l.RayX = _mm256_slli_epi32(l.RayX, 1), l.RayY = _mm256_slli_epi32(l.RayY, 1);
            l.RayZ = _mm256_slli_epi32(l.RayZ, 1);
        }
        riseX = _mm256_slli_epi32(riseX, 1), riseY = _mm256_slli_epi32(riseY, 1);
        riseZ = _mm256_slli_epi32(riseZ, 1);
        rayLength = _mm256_slli_epi32(rayLength, 1);
    }
}

// Columns first .. first + 8 Groups - 1 into the record (lanes past the
// viewport's right edge march the last column again).
template <int Groups>
__attribute__((target("avx2"))) void MarchVectorColumnsDirect(const Frame& f, LONG first,
                                                        ULONG (*entries)[LaneEntries], LONG* drawn) {
    VectorLanesState s[Groups];
    __m256i offsets[Groups]; // of each lane's next entry, from entries[0]
    __m256i riseX = Broadcast(f.RowStep.X), riseY = Broadcast(f.RowStep.Y),
            riseZ = Broadcast(f.RowStep.Z);
    for (int g = 0; g < Groups; ++g) {
        alignas(32) ULONG x[VectorLanes], y[VectorLanes], z[VectorLanes];
        for (int k = 0; k < VectorLanes; ++k) {
            const LONG column = first + g * VectorLanes + k;
            const March ray = RayOfColumn(f, column < f.Vw ? column : f.Vw - 1);
            x[k] = ray.X, y[k] = ray.Y, z[k] = ray.Z;
        }
        VectorLanesState& l = s[g];
        l.RayX = _mm256_load_si256(reinterpret_cast<const __m256i*>(x));
        l.RayY = _mm256_load_si256(reinterpret_cast<const __m256i*>(y));
        l.RayZ = _mm256_load_si256(reinterpret_cast<const __m256i*>(z));
        // Four ray lengths in front of the camera.
        l.SampleX = _mm256_add_epi32(_mm256_slli_epi32(l.RayX, 2), Broadcast(f.Camera.X));
        l.SampleY = _mm256_add_epi32(_mm256_slli_epi32(l.RayY, 2), Broadcast(f.Camera.Y));
        l.SampleZ = _mm256_add_epi32(_mm256_slli_epi32(l.RayZ, 2), Broadcast(f.Camera.Z));
        l.LiftX = _mm256_slli_epi32(riseX, 2), l.LiftY = _mm256_slli_epi32(riseY, 2);
        l.LiftZ = _mm256_slli_epi32(riseZ, 2);
        l.At = Broadcast(4);
        offsets[g] = _mm256_mullo_epi32(
            _mm256_add_epi32(Broadcast(g * VectorLanes), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)),
            Broadcast(LaneEntries * 4));
    }
    __m256i rayLength = Broadcast(1);
    const __m256i rowBits = Broadcast(0x1FF800), columnBits = Broadcast(0x7FC),
                  halfBit = Broadcast(16), cellBits = Broadcast(0xFFFF);
    const int* const map = reinterpret_cast<const int*>(f.Map);
    LONG event = 0;
    for (int octave = 0; octave < Octaves; ++octave) {
        for (LONG n = f.Budget; n > 0; --n, ++event) {
            for (int g = 0; g < Groups; ++g) {
                VectorLanesState& l = s[g];
                const __m256i offset = _mm256_or_si256(
                    _mm256_and_si256(_mm256_srli_epi32(l.SampleY, 3), rowBits),
                    _mm256_and_si256(_mm256_srli_epi32(l.SampleX, 13), columnBits));
                const __m256i word = _mm256_i32gather_epi32(map, offset, 1);
                const __m256i half = _mm256_and_si256(_mm256_srli_epi32(l.SampleX, 10), halfBit);
                const __m256i cell = _mm256_and_si256(_mm256_srlv_epi32(word, half), cellBits);
                const __m256i ground = _mm256_srli_epi32(_mm256_slli_epi32(cell, 24), 11);
                const __m256i draw = _mm256_cmpgt_epi32(ground, l.SampleZ);
                alignas(32) ULONG entry[VectorLanes], at[VectorLanes];
                _mm256_store_si256(reinterpret_cast<__m256i*>(entry),
                                   _mm256_or_si256(cell, _mm256_slli_epi32(l.At, 16)));
                _mm256_store_si256(reinterpret_cast<__m256i*>(at), offsets[g]);
                for (int k = 0; k < VectorLanes; ++k)
                    std::memcpy(reinterpret_cast<UBYTE*>(entries) + at[k], entry + k, 4);
                offsets[g] = _mm256_sub_epi32(offsets[g], _mm256_slli_epi32(draw, 2));
                l.SampleX = _mm256_add_epi32(l.SampleX, _mm256_blendv_epi8(l.RayX, l.LiftX, draw));
                l.SampleY = _mm256_add_epi32(l.SampleY, _mm256_blendv_epi8(l.RayY, l.LiftY, draw));
                l.SampleZ = _mm256_add_epi32(l.SampleZ, _mm256_blendv_epi8(l.RayZ, l.LiftZ, draw));
                l.RayX = _mm256_add_epi32(l.RayX, _mm256_and_si256(draw, riseX));
                l.RayY = _mm256_add_epi32(l.RayY, _mm256_and_si256(draw, riseY));
                l.RayZ = _mm256_add_epi32(l.RayZ, _mm256_and_si256(draw, riseZ));
                l.LiftX = _mm256_add_epi32(l.LiftX, _mm256_andnot_si256(draw, riseX));
                l.LiftY = _mm256_add_epi32(l.LiftY, _mm256_andnot_si256(draw, riseY));
                l.LiftZ = _mm256_add_epi32(l.LiftZ, _mm256_andnot_si256(draw, riseZ));
                l.At = _mm256_add_epi32(l.At, _mm256_andnot_si256(draw, rayLength));
            }
        }
        for (int g = 0; g < Groups; ++g) {
            VectorLanesState& l = s[g];
            l.RayX = _mm256_slli_epi32(l.RayX, 1), l.RayY = _mm256_slli_epi32(l.RayY, 1);
            l.RayZ = _mm256_slli_epi32(l.RayZ, 1);
        }
        riseX = _mm256_slli_epi32(riseX, 1), riseY = _mm256_slli_epi32(riseY, 1);
        riseZ = _mm256_slli_epi32(riseZ, 1);
        rayLength = _mm256_slli_epi32(rayLength, 1);
    }
    for (int g = 0; g < Groups; ++g) {
        alignas(32) ULONG at[VectorLanes];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), offsets[g]);
        for (int k = 0; k < VectorLanes; ++k)
            drawn[g * VectorLanes + k] = LONG(at[k] / 4 - ULONG(g * VectorLanes + k) * LaneEntries);
    }
}

template <int Groups> __attribute__((target("avx2,bmi2"))) void MarchColumnsInVectorsDirect(const Frame& f) {
    ULONG colours[256];
    FillColours(f, colours);
    constexpr int lanes = Groups * VectorLanes;
    static ULONG entries[lanes][LaneEntries]; // only the engine's thread marches this way
    LONG drawn[lanes];
    for (LONG first = 0; first < f.Vw; first += lanes) {
        MarchVectorColumnsDirect<Groups>(f, first, entries, drawn);
        for (int k = 0; k < lanes && first + k < f.Vw; ++k)
            WriteLane(f, colours, entries[k], drawn[k] < f.Vh ? drawn[k] : f.Vh,
                      f.BottomPixel + (first + k) * f.BytesPerPixel, f.BottomDepth + first + k);
    }
}

// The colour bytes of sixteen lanes an event (lane g * 8 + i at byte
// (i & 3) + 4 g + 8 (i >> 2), the order the packing leaves them in) and
// which lanes drew; the distances follow from the events' order.
struct CompactRecord {
    UBYTE Colours[VectorEvents][16];
    UBYTE Drew[2][VectorEvents + 64];
};

// Columns first .. first + 8 Groups - 1 into the record (lanes past the
// viewport's right edge march the last column again).
constexpr int Groups = 2;
__attribute__((target("avx2"))) void MarchVectorColumnsCompact(const Frame& f, LONG first,
                                                        CompactRecord& record) {
    VectorLanesState s[Groups];
    __m256i riseX = Broadcast(f.RowStep.X), riseY = Broadcast(f.RowStep.Y),
            riseZ = Broadcast(f.RowStep.Z);
    for (int g = 0; g < Groups; ++g) {
        alignas(32) ULONG x[VectorLanes], y[VectorLanes], z[VectorLanes];
        for (int k = 0; k < VectorLanes; ++k) {
            const LONG column = first + g * VectorLanes + k;
            const March ray = RayOfColumn(f, column < f.Vw ? column : f.Vw - 1);
            x[k] = ray.X, y[k] = ray.Y, z[k] = ray.Z;
        }
        VectorLanesState& l = s[g];
        l.RayX = _mm256_load_si256(reinterpret_cast<const __m256i*>(x));
        l.RayY = _mm256_load_si256(reinterpret_cast<const __m256i*>(y));
        l.RayZ = _mm256_load_si256(reinterpret_cast<const __m256i*>(z));
        // Four ray lengths in front of the camera.
        l.SampleX = _mm256_add_epi32(_mm256_slli_epi32(l.RayX, 2), Broadcast(f.Camera.X));
        l.SampleY = _mm256_add_epi32(_mm256_slli_epi32(l.RayY, 2), Broadcast(f.Camera.Y));
        l.SampleZ = _mm256_add_epi32(_mm256_slli_epi32(l.RayZ, 2), Broadcast(f.Camera.Z));
        l.LiftX = _mm256_slli_epi32(riseX, 2), l.LiftY = _mm256_slli_epi32(riseY, 2);
        l.LiftZ = _mm256_slli_epi32(riseZ, 2);
        l.At = Broadcast(4);
    }
    __m256i rayLength = Broadcast(1);
    const __m256i rowBits = Broadcast(0x1FF800), columnBits = Broadcast(0x7FC),
                  halfBit = Broadcast(16), cellBits = Broadcast(0xFFFF);
    const int* const map = reinterpret_cast<const int*>(f.Map);
    LONG event = 0;
    for (int octave = 0; octave < Octaves; ++octave) {
        for (LONG n = f.Budget; n > 0; --n, ++event) {
            __m256i colour[Groups];
            for (int g = 0; g < Groups; ++g) {
                VectorLanesState& l = s[g];
                const __m256i offset = _mm256_or_si256(
                    _mm256_and_si256(_mm256_srli_epi32(l.SampleY, 3), rowBits),
                    _mm256_and_si256(_mm256_srli_epi32(l.SampleX, 13), columnBits));
                const __m256i word = _mm256_i32gather_epi32(map, offset, 1);
                const __m256i half = _mm256_and_si256(_mm256_srli_epi32(l.SampleX, 10), halfBit);
                const __m256i cell = _mm256_and_si256(_mm256_srlv_epi32(word, half), cellBits);
                const __m256i ground = _mm256_srli_epi32(_mm256_slli_epi32(cell, 24), 11);
                const __m256i draw = _mm256_cmpgt_epi32(ground, l.SampleZ);
                colour[g] = _mm256_srli_epi32(cell, 8);
                record.Drew[g][event] = UBYTE(_mm256_movemask_ps(_mm256_castsi256_ps(draw)));
                l.SampleX = _mm256_add_epi32(l.SampleX, _mm256_blendv_epi8(l.RayX, l.LiftX, draw));
                l.SampleY = _mm256_add_epi32(l.SampleY, _mm256_blendv_epi8(l.RayY, l.LiftY, draw));
                l.SampleZ = _mm256_add_epi32(l.SampleZ, _mm256_blendv_epi8(l.RayZ, l.LiftZ, draw));
                l.RayX = _mm256_add_epi32(l.RayX, _mm256_and_si256(draw, riseX));
                l.RayY = _mm256_add_epi32(l.RayY, _mm256_and_si256(draw, riseY));
                l.RayZ = _mm256_add_epi32(l.RayZ, _mm256_and_si256(draw, riseZ));
                l.LiftX = _mm256_add_epi32(l.LiftX, _mm256_andnot_si256(draw, riseX));
                l.LiftY = _mm256_add_epi32(l.LiftY, _mm256_andnot_si256(draw, riseY));
                l.LiftZ = _mm256_add_epi32(l.LiftZ, _mm256_andnot_si256(draw, riseZ));
                l.At = _mm256_add_epi32(l.At, _mm256_andnot_si256(draw, rayLength));
            }
            const __m256i bytes = _mm256_packus_epi16(_mm256_packus_epi32(colour[0], colour[1]),
                                                      _mm256_setzero_si256());
            _mm_storeu_si128(reinterpret_cast<__m128i*>(record.Colours[event]),
                             _mm256_castsi256_si128(_mm256_permute4x64_epi64(bytes, 0x08)));
        }
        for (int g = 0; g < Groups; ++g) {
            VectorLanesState& l = s[g];
            l.RayX = _mm256_slli_epi32(l.RayX, 1), l.RayY = _mm256_slli_epi32(l.RayY, 1);
            l.RayZ = _mm256_slli_epi32(l.RayZ, 1);
        }
        riseX = _mm256_slli_epi32(riseX, 1), riseY = _mm256_slli_epi32(riseY, 1);
        riseZ = _mm256_slli_epi32(riseZ, 1);
        rayLength = _mm256_slli_epi32(rayLength, 1);
    }
}

// Lane k's drawing events as its column's bottom pixels and depths. An
// event's distance is four plus the ray lengths of the events before it
// (travelled[e]) less those of the lane's draws before it.
__attribute__((target("bmi2"))) void WriteLaneOfCompact(const Frame& f, const ULONG* colours,
                                                        const CompactRecord& record,
                                                        const ULONG* travelled, LONG events, int k,
                                                        UBYTE* pixel, LONG* depthEntry) {
    const UBYTE* const drew = record.Drew[k / VectorLanes];
    const int i = k % VectorLanes, byte = (i & 3) + 4 * (k / VectorLanes) + 8 * (i >> 2);
    const uint64_t laneBits = 0x0101010101010101ull << i;
    LONG rowsLeft = f.Vh;
    ULONG drawnLength = 0;
    for (LONG first = 0; first < events; first += 64) {
        uint64_t bits = 0;
        for (int j = 0; j < 8; ++j) {
            uint64_t word;
            std::memcpy(&word, drew + first + 8 * j, 8);
            bits |= _pext_u64(word, laneBits) << (8 * j);
        }
        if (events - first < 64) bits &= (uint64_t(1) << (events - first)) - 1;
        for (; bits != 0; bits &= bits - 1) {
            const LONG e = first + __builtin_ctzll(bits);
            const ULONG colour = colours[record.Colours[e][byte]];
            std::memcpy(pixel, &colour, 2);
            pixel[2] = UBYTE(colour >> 16);
            *depthEntry = static_cast<LONG>((4 + travelled[e] - drawnLength) * f.FocalLength);
            drawnLength += travelled[e + 1] - travelled[e];
            if (--rowsLeft == 0) return;
            pixel -= f.BytesPerRow;
            depthEntry -= f.Width;
        }
    }
}

__attribute__((target("avx2,bmi2"))) void MarchColumnsInVectorsCompact(const Frame& f) {
    ULONG colours[256];
    FillColours(f, colours);
    static CompactRecord record; // only the engine's thread marches this way
    const LONG events = Octaves * f.Budget;
    ULONG travelled[VectorEvents + 1];
    for (LONG e = 0; e <= events; ++e)
        travelled[e] = e == 0 ? 0 : travelled[e - 1] + (ULONG(1) << ((e - 1) / f.Budget));
    constexpr int lanes = 2 * VectorLanes;
    for (LONG first = 0; first < f.Vw; first += lanes) {
        MarchVectorColumnsCompact(f, first, record);
        for (int k = 0; k < lanes && first + k < f.Vw; ++k)
            WriteLaneOfCompact(f, colours, record, travelled, events, k,
                               f.BottomPixel + (first + k) * f.BytesPerPixel, f.BottomDepth + first + k);
    }
}

// Lane k's drawing events of the record, in order, as the bottom pixels and
// depths of its column: the lane's bits of 64 events at a time gathered by
// bit extraction, then one step per drawing event.
template <int Groups>
__attribute__((target("bmi2"))) void WriteLaneOfRecord(const Frame& f, const ULONG* colours,
                                                       const VectorRecord<Groups>& record,
                                                       LONG events, int k, UBYTE* pixel,
                                                       LONG* depthEntry) {
    const UBYTE* const drew = record.Drew[k / VectorLanes];
    const uint64_t laneBits = 0x0101010101010101ull << (k % VectorLanes);
    LONG rowsLeft = f.Vh;
    for (LONG first = 0; first < events; first += 64) {
        uint64_t bits = 0;
        for (int j = 0; j < 8; ++j) {
            uint64_t word;
            std::memcpy(&word, drew + first + 8 * j, 8);
            bits |= _pext_u64(word, laneBits) << (8 * j);
        }
        if (events - first < 64) bits &= (uint64_t(1) << (events - first)) - 1;
        for (; bits != 0; bits &= bits - 1) {
            const ULONG entry = record.Entries[first + __builtin_ctzll(bits)][k];
            const ULONG colour = colours[(entry >> 8) & 0xFF];
            std::memcpy(pixel, &colour, 2);
            pixel[2] = UBYTE(colour >> 16);
            *depthEntry = static_cast<LONG>((entry >> 16) * f.FocalLength);
            if (--rowsLeft == 0) return;
            pixel -= f.BytesPerRow;
            depthEntry -= f.Width;
        }
    }
}

template <int Groups> __attribute__((target("avx2,bmi2"))) void MarchColumnsInVectors(const Frame& f) {
    ULONG colours[256];
    FillColours(f, colours);
    static VectorRecord<Groups> record; // only the engine's thread marches this way
    const LONG events = Octaves * f.Budget;
    constexpr int lanes = Groups * VectorLanes;
    for (LONG first = 0; first < f.Vw; first += lanes) {
        MarchVectorColumns<Groups>(f, first, record);
        for (int k = 0; k < lanes && first + k < f.Vw; ++k)
            WriteLaneOfRecord(f, colours, record, events, k,
                              f.BottomPixel + (first + k) * f.BytesPerPixel, f.BottomDepth + first + k);
    }
}

bool HasAvx2() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

template <bool Bmi2, bool Long>
void MarchColumnsPacked(const Frame& f, const PackedTables& t, LONG first, LONG end) {
    March ray = RayOfColumn(f, first);
    for (LONG i = first; i < end; ++i) {
        MarchPacked<Bmi2, Long>(f, t.Colours, t.Distances.data(), ray,
                                f.BottomPixel + i * f.BytesPerPixel, f.BottomDepth + i);
        Add(ray, f.ColumnStep);
    }
}

// The designed marches, or the long ones (more than PackedMaxBudget events an
// octave, or more octaves than three).
template <bool Bmi2>
void MarchColumnsPacked(const Frame& f, const PackedTables& t, LONG first, LONG end) {
    if (f.Budget > PackedMaxBudget || f.Octaves != Octaves)
        MarchColumnsPacked<Bmi2, true>(f, t, first, end);
    else
        MarchColumnsPacked<Bmi2, false>(f, t, first, end);
}

template <bool Bmi2> void MarchColumnsPacked(const Frame& f) {
    if (Designed(f)) {
        MarchColumnsDesigned<Bmi2>(f);
        return;
    }
    PackedTables t;
    SetUpPackedTables(f, t);
    MarchColumnsPacked<Bmi2>(f, t, 0, f.Vw);
}

#ifdef HAMSCAPE_VOXEL_BMI2
__attribute__((target("bmi2"), flatten)) void
MarchColumnsPackedBmi2(const Frame& f, const PackedTables& t, LONG first, LONG end) {
    MarchColumnsPacked<true>(f, t, first, end);
}
__attribute__((target("bmi2"), flatten)) void MarchColumnsDesignedBmi2(const Frame& f) {
    MarchColumnsDesigned<true>(f);
}
__attribute__((target("bmi2"), flatten)) void MarchColumnsInLanesBmi2(const Frame& f) {
    static const int lanes = getenv("LANES") ? atoi(getenv("LANES")) : 8;
    switch (lanes) {
    case 2: MarchColumnsInLanes<true, 2>(f); break;
    case 3: MarchColumnsInLanes<true, 3>(f); break;
    case 4: MarchColumnsInLanes<true, 4>(f); break;
    case 6: MarchColumnsInLanes<true, 6>(f); break;
    case 8: MarchColumnsInLanes<true, 8>(f); break;
    case 10: MarchColumnsInLanes<true, 10>(f); break;
    case 12: MarchColumnsInLanes<true, 12>(f); break;
    case 16: MarchColumnsInLanes<true, 16>(f); break;
    case 98: MarchColumnsInVectors<1>(f); break;
    case 99: MarchColumnsInVectors<2>(f); break;
    case 97: MarchColumnsInVectors<3>(f); break;
    case 96: MarchColumnsInVectors<4>(f); break;
    case 70: MarchColumnsInVectorsCompact(f); break;
    case 81: MarchColumnsInVectorsDirect<1>(f); break;
    case 82: MarchColumnsInVectorsDirect<2>(f); break;
    case 83: MarchColumnsInVectorsDirect<3>(f); break;
    default: MarchColumnsDesigned<true>(f);
    }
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

// The fastest march this processor has for columns first .. end - 1; t is
// set up when the packed march serves.
void MarchColumnsFast(const Frame& f, const PackedTables& t, LONG first, LONG end) {
    if (f.Width <= 0) {
        MarchColumnsOneByOne<false>(f, first, end);
        return;
    }
#ifdef HAMSCAPE_VOXEL_BMI2
    if (HasBmi2()) {
        MarchColumnsPackedBmi2(f, t, first, end);
        return;
    }
#endif
    MarchColumnsPacked<false>(f, t, first, end);
}

// Columns a render worker marches at a time in the enhanced mode: 64 pixels
// are three cache lines, so that neighbouring bands share none where rows
// start on a line.
constexpr long ColumnsPerTask = 64;

void MarchColumnsFast(const Frame& f) {
    if (Enhanced.Threads <= 1 && f.Width > 0 && Designed(f)) {
#ifdef HAMSCAPE_VOXEL_BMI2
        if (HasBmi2()) {
            MarchColumnsInLanesBmi2(f);
            return;
        }
#endif
        MarchColumnsDesigned<false>(f);
        return;
    }
    static PackedTables t; // only the engine's thread sets it up
    if (f.Width > 0) SetUpPackedTables(f, t);
    if (Enhanced.Threads <= 1) {
        MarchColumnsFast(f, t, 0, f.Vw);
        return;
    }
    // The enhanced mode's workers: bands of columns.
    Workers_ForEach(Workers_Parts(f.Vw, ColumnsPerTask), [&](int index) {
        const WorkRange columns = Workers_Part(f.Vw, ColumnsPerTask, index);
        MarchColumnsFast(f, t, LONG(columns.First), LONG(columns.End));
    });
}

} // namespace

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
    const Frame f = SetUpFrame();
    if (f.Width <= 0)
        MarchColumnsOneByOne<false>(f);
    else
        MarchColumnsPacked<false>(f);
}

void DrawVoxel_OneByOne() {
    MarchColumnsOneByOne<false>(SetUpFrame());
}

ULONG DrawVoxel_CountEvents() {
    return MarchColumnsOneByOne<true>(SetUpFrame());
}
