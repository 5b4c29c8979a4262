// The enhanced renderer's camera and terrain: the projection shared by every
// step, the prefiltered levels of the height and colour maps (made at track
// load), and the column march EnhancedDrawTerrain, called first by
// EnhancedDrawFrame.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "display/chunky_display.h"
#include "enhanced/parts.h"
#include "render/maths.h"
#include "render/view.h"
#include "render/workers.h"
#include "render/zbuffer.h"
#include "track/track.h"

TerrainPyramid Terrain;
std::vector<LONG> SkyRowsLeft;

namespace {

constexpr double CellUnits = 16384.0;  // world units a map cell across
constexpr double HeightUnits = 8192.0; // world units a height step
constexpr int MapSize = 1024;
// The camera stays at least this many height steps above the cell under it,
// as the designed terrain step keeps it.
constexpr LONG Clearance = 40;
// The march starts one cell in front of the camera; each step is this share
// of its depth, at every render size (so that each size samples the same
// heights), and a column costs the logarithm of the reach.
constexpr double FirstDepth = CellUnits;
constexpr double StepGrowth = 1.0 / 96.0;
// The reach from high up: this many times the height, within the depths the
// depth buffer holds.
constexpr double ReachPerHeight = 256.0;
constexpr double MostReach = 2.0e9;
// Columns a render worker marches at a time.
constexpr long ColumnsPerTask = 32;
constexpr double AxisUnit = double(1 << 24); // the camera axes' length before scaling

void Normalise(double v[3]) {
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (n > 0) v[0] /= n, v[1] /= n, v[2] /= n;
}

void Axis(Vector v, double out[3]) {
    Rotate(&v, ViewSpec.Roll, ViewSpec.Pitch, ViewSpec.Yaw);
    out[0] = v.X / AxisUnit, out[1] = v.Y / AxisUnit, out[2] = v.Z / AxisUnit;
    Normalise(out);
}

// Interleaves a level's heights and colours for the march.
void BuildTexels(TerrainLevel& level) {
    level.Texels.resize(level.Height.size());
    for (size_t i = 0; i < level.Height.size(); ++i) {
        TerrainTexel& t = level.Texels[i];
        t.Height = level.Height[i];
        for (int k = 0; k < 3; ++k)
            t.Colour[k] = ToByte(level.Colour[i][k]);
        t.Colour[3] = 0;
    }
}

// One of a level's maps (member) from the level below: each sample the mean
// of the four below it, in the order (x, y), (x + 1, y), (x, y + 1),
// (x + 1, y + 1).
template <typename Map, typename Mean>
void Halve(const TerrainLevel& below, Map TerrainLevel::*member, TerrainLevel& level, Mean mean) {
    const auto& from = below.*member;
    auto& to = level.*member;
    to.resize(size_t(level.Size) * level.Size);
    for (int y = 0; y < level.Size; ++y)
        for (int x = 0; x < level.Size; ++x) {
            const size_t a = size_t(2 * y) * below.Size + 2 * x, b = a + below.Size;
            to[size_t(y) * level.Size + x] = mean(from[a], from[a + 1], from[b], from[b + 1]);
        }
}

void BuildColours(const UBYTE* map, const UBYTE* palette) {
    TerrainLevel& base = Terrain.Levels[0];
    base.Colour.resize(size_t(MapSize) * MapSize);
    for (size_t i = 0; i < base.Colour.size(); ++i) {
        const UBYTE* entry = PaletteEntry(palette, map[2 * i + 1]);
        base.Colour[i] = {float(entry[PaletteRed]), float(entry[PaletteGreen]),
                          float(entry[PaletteBlue])};
    }
    for (int l = 1; l < TerrainLevels; ++l)
        Halve(Terrain.Levels[l - 1], &TerrainLevel::Colour, Terrain.Levels[l],
              [](const auto& p, const auto& q, const auto& r, const auto& t) {
                  std::remove_cvref_t<decltype(p)> mean;
                  for (int k = 0; k < 3; ++k)
                      mean[k] = (p[k] + q[k] + r[k] + t[k]) * 0.25f;
                  return mean;
              });
    for (TerrainLevel& level : Terrain.Levels)
        BuildTexels(level);
    std::memcpy(Terrain.Palette.data(), palette, Terrain.Palette.size());
}

void BuildHeights(const UBYTE* map) {
    for (int l = 0; l < TerrainLevels; ++l) {
        Terrain.Levels[l].Size = MapSize >> l;
        Terrain.Levels[l].Cell = double(1 << l);
    }
    TerrainLevel& base = Terrain.Levels[0];
    base.Height.resize(size_t(MapSize) * MapSize);
    UBYTE highest = 0;
    for (size_t i = 0; i < base.Height.size(); ++i) {
        base.Height[i] = float(map[2 * i]) * float(HeightUnits);
        highest = std::max(highest, map[2 * i]);
    }
    Terrain.Highest = highest * HeightUnits;
    for (int l = 1; l < TerrainLevels; ++l)
        Halve(Terrain.Levels[l - 1], &TerrainLevel::Height, Terrain.Levels[l],
              [](float p, float q, float r, float t) { return (p + q + r + t) * 0.25f; });
    Terrain.Mean = double(Terrain.Levels[TerrainLevels - 1].Height[0]);
}

void KeepCameraAboveGround() {
    const UBYTE* map = TrackSpec.TerrainMap;
    const ULONG x = ULONG(ViewSpec.X), y = ULONG(ViewSpec.Y);
    const LONG height = map[((y >> 3) & 0x1FF800) | ((x >> 13) & 0x7FE)];
    const LONG lowest = (height + Clearance) << 13;
    if (ViewSpec.Z < lowest) ViewSpec.Z = lowest;
}

// Map positions in fixed point: level-0 cells with FixBits fraction bits,
// offset by Bias cells (a multiple of the map's width) so that every position
// the march reaches is positive and the conversion truncates as floor does.
constexpr int FixBits = 16;
constexpr double Bias = double(1 << 20);
constexpr double FixPerUnit = double(1 << FixBits) / CellUnits;
constexpr double FixBias = Bias * double(1 << FixBits);

inline std::int64_t ToFix(double worldUnits) {
    return std::int64_t(worldUnits * FixPerUnit + FixBias);
}

// The four cells around a fixed-point position on level l and the weights
// (FixBits fraction bits) of the far ones; cell centres at .5.
struct Corners {
    const TerrainTexel *C00, *C10, *C01, *C11;
    ULONG Fx, Fy;
};
inline Corners Around(int l, std::int64_t x, std::int64_t y) {
    const TerrainLevel& level = Terrain.Levels[size_t(l)];
    const std::int64_t half = std::int64_t(1) << (FixBits - 1 + l);
    const std::int64_t qx = x - half, qy = y - half;
    const int mask = level.Size - 1;
    const int x0 = int(qx >> (FixBits + l)) & mask, y0 = int(qy >> (FixBits + l)) & mask;
    const int x1 = (x0 + 1) & mask, y1 = (y0 + 1) & mask;
    const TerrainTexel* t = level.Texels.data();
    const size_t r0 = size_t(y0) * size_t(level.Size), r1 = size_t(y1) * size_t(level.Size);
    constexpr std::int64_t fraction = (std::int64_t(1) << FixBits) - 1;
    return {t + r0 + size_t(x0), t + r0 + size_t(x1),         t + r1 + size_t(x0),
            t + r1 + size_t(x1), ULONG((qx >> l) & fraction), ULONG((qy >> l) & fraction)};
}

inline float HeightOn(int l, std::int64_t x, std::int64_t y) {
    const Corners k = Around(l, x, y);
    constexpr float perFix = 1.0f / float(1 << FixBits);
    const float wx = float(k.Fx) * perFix, wy = float(k.Fy) * perFix;
    const float top = k.C00->Height + (k.C10->Height - k.C00->Height) * wx;
    const float bottom = k.C01->Height + (k.C11->Height - k.C01->Height) * wx;
    return top + (bottom - top) * wy;
}

// Colours 0..255, rounded.
inline void ColourOn(int l, std::int64_t x, std::int64_t y, LONG out[3]) {
    const Corners k = Around(l, x, y);
    const LONG wx = LONG(k.Fx >> (FixBits - 8)), wy = LONG(k.Fy >> (FixBits - 8));
    for (int n = 0; n < 3; ++n) {
        const LONG top = LONG(k.C00->Colour[n]) * (256 - wx) + LONG(k.C10->Colour[n]) * wx;
        const LONG bottom = LONG(k.C01->Colour[n]) * (256 - wx) + LONG(k.C11->Colour[n]) * wx;
        out[n] = (top * (256 - wy) + bottom * wy + (1 << 15)) >> 16;
    }
}

// One step of the march, the same for every column: its depth and
// reciprocal, the level it samples, the share of the level above it blended
// in near a change of level (0..256), and the haze's share (0..256).
struct MarchStep {
    double Depth, PerDepth;
    int Level, HeightLevel; // for colours by a pixel's footprint, for heights by the step's
    LONG Blend, HeightBlend;
    LONG Haze;
};
// Levels blend over the last quarter of each octave of footprint.
constexpr double HeightBlendFrom = 0.5, ColourBlendFrom = 0.75;
// Heights come from the level whose cells span this many steps, so that no
// hump falls between two steps (at one the near ground grows spikes).
constexpr double HeightCellsPerStep = 1.0;

// What every column's march needs, settled once a frame.
struct TerrainFrame {
    EnhancedCamera Camera;
    LONG Haze[3];   // the haze colour, 0..255
    UBYTE* TopLeft; // the viewport's top-left pixel
    LONG* TopDepth;
    LONG BytesPerRow, Width;
    double RowUp[3];  // the change of a row's direction a row up
    double PerRowUpZ; // 1 / RowUp[2], 0 when the rows do not rise
    std::vector<MarchStep> Steps;
};

// The level whose cells are as wide as a footprint of this many level-0
// cells, and the share of the next one (0..256).
void LevelFor(double cells, double blendFrom, int* level, LONG* blend) {
    const double lod = Log2Linear(cells);
    *level = 0, *blend = 0;
    if (lod >= TerrainLevels - 1) {
        *level = TerrainLevels - 1;
    } else if (lod > 0) {
        *level = int(lod);
        const double fraction = lod - *level;
        if (fraction > blendFrom)
            *blend = LONG(RoundOf((fraction - blendFrom) / (1.0 - blendFrom) * 256.0));
    }
}

void BuildSteps(TerrainFrame& f, double reach) {
    const double growth = StepGrowth;
    const double pixelCells = 1.0 / (f.Camera.Scale * CellUnits);
    f.Steps.clear();
    for (double t = FirstDepth;;) {
        const double step = t * growth;
        MarchStep s{};
        s.Depth = t, s.PerDepth = 1.0 / t;
        LevelFor(t * pixelCells, ColourBlendFrom, &s.Level, &s.Blend);
        LevelFor(step / CellUnits * HeightCellsPerStep, HeightBlendFrom, &s.HeightLevel,
                 &s.HeightBlend);
        s.Haze = LONG(RoundOf(HazeShare(t) * 256.0));
        f.Steps.push_back(s);
        if (t >= reach) break;
        t = std::min(t + step, reach);
    }
}

inline float HeightAt(const MarchStep& s, std::int64_t x, std::int64_t y) {
    const float low = HeightOn(s.HeightLevel, x, y);
    if (s.HeightBlend == 0) return low;
    return low +
           (HeightOn(s.HeightLevel + 1, x, y) - low) * (float(s.HeightBlend) * (1.0f / 256.0f));
}

inline void ColourAt(const MarchStep& s, std::int64_t x, std::int64_t y, LONG out[3]) {
    ColourOn(s.Level, x, y, out);
    if (s.Blend == 0) return;
    LONG high[3];
    ColourOn(s.Level + 1, x, y, high);
    for (int k = 0; k < 3; ++k)
        out[k] = (out[k] * (256 - s.Blend) + high[k] * s.Blend + 128) >> 8;
}

// Marches column c front to back with a row buffer: per step one height
// sample where the lowest row not yet drawn looks, projected by the step's
// reciprocal depth; the rows it covers are drawn at once, each at the depth
// interpolated between this step and the last, with one colour sample.
void MarchColumn(const TerrainFrame& f, LONG c) {
    const EnhancedCamera& cam = f.Camera;
    const double sx = (cam.AxisX - (c + 0.5)) / cam.Scale;
    const double base[3] = {cam.Forward[0] + sx * cam.Left[0], cam.Forward[1] + sx * cam.Left[1],
                            cam.Forward[2] + sx * cam.Left[2]};
    LONG row = cam.Vh - 1;
    double sy = cam.AxisY - (row + 0.5);
    double dir[3];
    auto aim = [&] {
        for (int k = 0; k < 3; ++k)
            dir[k] = base[k] + sy * f.RowUp[k];
    };
    aim();
    const size_t steps = f.Steps.size();
    size_t i = 0;
    // A ray from above the highest ground meets none before it comes down to it.
    if (cam.Z > Terrain.Highest && dir[2] < 0) {
        const double from = (cam.Z - Terrain.Highest) / -dir[2];
        while (i + 1 < steps && f.Steps[i + 1].Depth <= from)
            ++i;
    }
    const std::int64_t camX = ToFix(cam.X), camY = ToFix(cam.Y);
    double beforeDepth = 0, beforeHit = 0;
    bool hasBefore = false;
    UBYTE* column = f.TopLeft + 3 * std::ptrdiff_t(c);
    LONG* depths = f.TopDepth + c;
    for (; i < steps; ++i) {
        const MarchStep& s = f.Steps[i];
        const double t = s.Depth;
        const float h = HeightAt(s, camX + std::int64_t(t * dir[0] * FixPerUnit),
                                 camY + std::int64_t(t * dir[1] * FixPerUnit));
        if (cam.Z + t * dir[2] < double(h)) {
            // The rows below the ground's top at this step: sy < hit.
            const double hit = ((double(h) - cam.Z) * s.PerDepth - base[2]) * f.PerRowUpZ;
            double perRow = 0;
            if (hasBefore && hit > beforeHit) perRow = (t - beforeDepth) / (hit - beforeHit);
            while (row >= 0 && (cam.Z + t * dir[2] < double(h))) {
                const double tc =
                    perRow > 0 ? std::min(t, beforeDepth + (sy - beforeHit) * perRow) : t;
                LONG colour[3];
                ColourAt(s, camX + std::int64_t(tc * dir[0] * FixPerUnit),
                         camY + std::int64_t(tc * dir[1] * FixPerUnit), colour);
                UBYTE* pixel = column + std::ptrdiff_t(row) * f.BytesPerRow;
                for (int k = 0; k < 3; ++k)
                    pixel[k] = UBYTE((colour[k] * (256 - s.Haze) + f.Haze[k] * s.Haze + 128) >> 8);
                depths[std::ptrdiff_t(row) * f.Width] = LONG(tc);
                --row;
                sy += 1.0;
                aim();
            }
            if (row < 0) break;
            beforeHit = std::min(hit, sy);
        } else {
            beforeHit = ((double(h) - cam.Z) * s.PerDepth - base[2]) * f.PerRowUpZ;
        }
        beforeDepth = t, hasBefore = true;
        // Past the highest ground and rising: the rest of the column is sky.
        if (dir[2] >= 0 && cam.Z + t * dir[2] > Terrain.Highest) break;
    }
    SkyRowsLeft[size_t(c)] = row + 1;
}

} // namespace

double EnhancedReach(double heightAboveGround) {
    return std::clamp(ReachPerHeight * heightAboveGround, EnhancedLeastReach, MostReach);
}

double CurrentReach() {
    return EnhancedReach(double(ViewSpec.Z) - Terrain.Mean);
}

double Log2Linear(double v) {
    if (!(v > 0)) return -1024.0;
    int e = 0;
    const double m = std::frexp(v, &e); // v = m × 2^e, m in [0.5, 1)
    return double(e - 1) + (2.0 * m - 1.0);
}

EnhancedCamera EnhancedCamera_Make(LONG vw, LONG vh) {
    EnhancedCamera c{};
    c.X = double(ULONG(ViewSpec.X) & 0xFFFFFFu);
    c.Y = double(ULONG(ViewSpec.Y) & 0xFFFFFFu);
    c.Z = double(ViewSpec.Z);
    const LONG unit = LONG(AxisUnit);
    Axis({unit, 0, 0}, c.Forward);
    Axis({0, unit, 0}, c.Left);
    Axis({0, 0, unit}, c.Up);
    const double height = ViewSpec.ScreenHeight > 0 ? ViewSpec.ScreenHeight : 16000.0;
    const double focal = ViewSpec.FocalLength > 0 ? ViewSpec.FocalLength : 16384.0;
    c.Scale = double(vh) * focal / height;
    c.AxisX = double(vw) * 0.5;
    c.AxisY = double(vh) / 3.0;
    c.Vw = vw, c.Vh = vh;
    return c;
}

bool EnhancedCamera_Project(const EnhancedCamera& c, double dx, double dy, double dz,
                            double* column, double* row, double* depth) {
    const double x = dx * c.Forward[0] + dy * c.Forward[1] + dz * c.Forward[2];
    const double y = dx * c.Left[0] + dy * c.Left[1] + dz * c.Left[2];
    const double z = dx * c.Up[0] + dy * c.Up[1] + dz * c.Up[2];
    if (!(x > 0)) return false;
    *column = c.AxisX - y / x * c.Scale;
    *row = c.AxisY - z / x * c.Scale;
    *depth = x;
    return true;
}

void EnhancedTerrain_Build() {
    const UBYTE* map = TrackSpec.TerrainMap;
    if (!map || !TrackSpec.TexturePalette) return;
    BuildHeights(map);
    BuildColours(map, TrackSpec.TexturePalette);
    Terrain.Built = true;
}

void EnhancedTerrain_Cleanup() {
    Terrain = TerrainPyramid{};
}

void EnhancedDrawTerrain() {
    ChunkyDisplay* d = mycb;
    if (!d || !ZBuffer || !TrackSpec.TerrainMap) return;
    if (!Terrain.Built) EnhancedTerrain_Build();
    // The colour balance rewrites the working palette: the colours follow.
    if (std::memcmp(Terrain.Palette.data(), TrackSpec.TexturePalette, Terrain.Palette.size()) != 0)
        BuildColours(TrackSpec.TerrainMap, TrackSpec.TexturePalette);
    KeepCameraAboveGround();
    const LONG vw = d->ViewRight - d->ViewLeft, vh = d->ViewBottom - d->ViewTop;
    SkyRowsLeft.assign(size_t(std::max<LONG>(vw, 0)), vh);
    if (vw <= 0 || vh <= 0) return;
    static TerrainFrame f; // its steps keep their room from frame to frame
    f.Camera = EnhancedCamera_Make(vw, vh);
    const FrameLook look = CurrentLook();
    for (int k = 0; k < 3; ++k)
        f.Haze[k] = ToByte(look.Haze[k]);
    f.TopLeft = d->Pixels + std::ptrdiff_t(d->ViewTop) * d->BytesPerRow + 3 * d->ViewLeft;
    f.TopDepth = ZBuffer + std::ptrdiff_t(d->ViewTop) * d->Width + d->ViewLeft;
    f.BytesPerRow = d->BytesPerRow, f.Width = d->Width;
    for (int k = 0; k < 3; ++k)
        f.RowUp[k] = f.Camera.Up[k] / f.Camera.Scale;
    f.PerRowUpZ = f.RowUp[2] > 0 ? 1.0 / f.RowUp[2] : 0.0;
    BuildSteps(f, CurrentReach());
    Workers_ForEach(Workers_Parts(vw, ColumnsPerTask), [&](int index) {
        const WorkRange columns = Workers_Part(vw, ColumnsPerTask, index);
        for (long c = columns.First; c < columns.End; ++c)
            MarchColumn(f, LONG(c));
    });
}
