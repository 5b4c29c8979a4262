// The enhanced renderer's camera and terrain: the projection shared by every
// step, the prefiltered levels of the height and colour maps (made at track
// load), and the column march EnhancedDrawTerrain, called first by
// EnhancedDrawFrame.
#include <algorithm>
#include <cmath>
#include <cstring>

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
// The march starts one cell in front of the camera; its step grows with the
// depth, StepPixels pixels' worth of footprint at a time, so that a column
// costs the logarithm of the reach.
constexpr double FirstDepth = CellUnits;
constexpr double StepPixels = 4.0;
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

inline int Wrap(long i, int size) {
    return int(i & long(size - 1));
}

void BuildColours(const UBYTE* map, const UBYTE* palette) {
    TerrainLevel& base = Terrain.Levels[0];
    base.Colour.resize(size_t(MapSize) * MapSize);
    for (size_t i = 0; i < base.Colour.size(); ++i) {
        const UBYTE* entry = palette + 4 * map[2 * i + 1];
        base.Colour[i] = {float(entry[1]), float(entry[2]), float(entry[3])};
    }
    for (int l = 1; l < TerrainLevels; ++l) {
        const TerrainLevel& below = Terrain.Levels[l - 1];
        TerrainLevel& level = Terrain.Levels[l];
        level.Colour.resize(size_t(level.Size) * level.Size);
        for (int y = 0; y < level.Size; ++y)
            for (int x = 0; x < level.Size; ++x) {
                const size_t a = size_t(2 * y) * below.Size + 2 * x, b = a + below.Size;
                for (int k = 0; k < 3; ++k)
                    level.Colour[size_t(y) * level.Size + x][k] =
                        (below.Colour[a][k] + below.Colour[a + 1][k] + below.Colour[b][k] +
                         below.Colour[b + 1][k]) *
                        0.25f;
            }
    }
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
    for (int l = 1; l < TerrainLevels; ++l) {
        const TerrainLevel& below = Terrain.Levels[l - 1];
        TerrainLevel& level = Terrain.Levels[l];
        level.Height.resize(size_t(level.Size) * level.Size);
        for (int y = 0; y < level.Size; ++y)
            for (int x = 0; x < level.Size; ++x) {
                const size_t a = size_t(2 * y) * below.Size + 2 * x, b = a + below.Size;
                level.Height[size_t(y) * level.Size + x] = (below.Height[a] + below.Height[a + 1] +
                                                            below.Height[b] + below.Height[b + 1]) *
                                                           0.25f;
            }
    }
    Terrain.Mean = double(Terrain.Levels[TerrainLevels - 1].Height[0]);
}

// The four cells around (x, y) of a level and their weights.
struct Corners {
    size_t I00, I10, I01, I11;
    double Fx, Fy;
};
inline Corners Around(const TerrainLevel& level, double x, double y) {
    const double fx = x / level.Cell - 0.5, fy = y / level.Cell - 0.5;
    const double ix = std::floor(fx), iy = std::floor(fy);
    const int x0 = Wrap(long(ix), level.Size), y0 = Wrap(long(iy), level.Size);
    const int x1 = Wrap(x0 + 1, level.Size), y1 = Wrap(y0 + 1, level.Size);
    const size_t r0 = size_t(y0) * level.Size, r1 = size_t(y1) * level.Size;
    return {r0 + x0, r0 + x1, r1 + x0, r1 + x1, fx - ix, fy - iy};
}

void KeepCameraAboveGround() {
    const UBYTE* map = TrackSpec.TerrainMap;
    const ULONG x = ULONG(ViewSpec.X), y = ULONG(ViewSpec.Y);
    const LONG height = map[((y >> 3) & 0x1FF800) | ((x >> 13) & 0x7FE)];
    const LONG lowest = (height + Clearance) << 13;
    if (ViewSpec.Z < lowest) ViewSpec.Z = lowest;
}

// What every column's march needs, settled once a frame.
struct TerrainFrame {
    EnhancedCamera Camera;
    FrameLook Look;
    double Reach;
    UBYTE* TopLeft; // the viewport's top-left pixel
    LONG* TopDepth;
    LONG BytesPerRow, Width;
    double Step;       // depth ratio of one step
    double PixelCells; // map cells a pixel spans at depth one world unit
};

// Marches column c from the bottom row up. Per step: one height sample (two
// levels, bilinear) and a comparison; per row drawn: the crossing found
// between the last two steps, a colour sample and the haze.
void MarchColumn(const TerrainFrame& f, LONG c) {
    const EnhancedCamera& cam = f.Camera;
    const double sx = (cam.AxisX - (c + 0.5)) / cam.Scale;
    const double base[3] = {cam.Forward[0] + sx * cam.Left[0], cam.Forward[1] + sx * cam.Left[1],
                            cam.Forward[2] + sx * cam.Left[2]};
    const double rowUp[3] = {cam.Up[0] / cam.Scale, cam.Up[1] / cam.Scale, cam.Up[2] / cam.Scale};
    LONG row = cam.Vh - 1;
    double dir[3];
    auto aim = [&] {
        const double sy = cam.AxisY - (row + 0.5);
        for (int k = 0; k < 3; ++k)
            dir[k] = base[k] + sy * rowUp[k];
    };
    // Height above the ground of the row's ray at depth t, the level for the
    // pixel's footprint.
    auto above = [&](double t) {
        const double x = (cam.X + t * dir[0]) / CellUnits, y = (cam.Y + t * dir[1]) / CellUnits;
        const double lod = Log2Linear(t * f.PixelCells);
        return cam.Z + t * dir[2] - SampleHeightAt(lod, x, y);
    };
    aim();
    // A ray from above the highest ground meets none before it comes down to it.
    double t = FirstDepth, before = 0, aboveBefore = 0;
    if (cam.Z > Terrain.Highest && dir[2] < 0)
        t = std::clamp((cam.Z - Terrain.Highest) / -dir[2], FirstDepth, f.Reach);
    bool hasBefore = false;
    double a = above(t);
    while (row >= 0) {
        if (a < 0) {
            // The crossing between the last step (above) and this one (below).
            double tc = t;
            if (hasBefore && aboveBefore >= 0 && aboveBefore - a > 0)
                tc = before + (t - before) * (aboveBefore / (aboveBefore - a));
            const double x = (cam.X + tc * dir[0]) / CellUnits,
                         y = (cam.Y + tc * dir[1]) / CellUnits;
            float colour[3];
            SampleColourAt(Log2Linear(tc * f.PixelCells), x, y, colour);
            const double haze = HazeShare(tc);
            UBYTE* pixel = f.TopLeft + std::ptrdiff_t(row) * f.BytesPerRow + 3 * std::ptrdiff_t(c);
            for (int k = 0; k < 3; ++k)
                pixel[k] = ToByte(colour[k] + (f.Look.Haze[k] - colour[k]) * haze);
            f.TopDepth[std::ptrdiff_t(row) * f.Width + c] = LONG(tc);
            --row;
            if (row < 0) break;
            aim();
            if (hasBefore) aboveBefore = above(before);
            a = above(t);
            continue;
        }
        // Past the highest ground and rising: the rest of the column is sky.
        if (dir[2] >= 0 && cam.Z + t * dir[2] > Terrain.Highest) break;
        if (t >= f.Reach) break;
        before = t, aboveBefore = a, hasBefore = true;
        t = std::min(t + t * f.Step, f.Reach);
        a = above(t);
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

double SampleHeight(const TerrainLevel& level, double x, double y) {
    const Corners k = Around(level, x, y);
    const float* h = level.Height.data();
    const double top = h[k.I00] + (h[k.I10] - h[k.I00]) * k.Fx;
    const double bottom = h[k.I01] + (h[k.I11] - h[k.I01]) * k.Fx;
    return top + (bottom - top) * k.Fy;
}

void SampleColour(const TerrainLevel& level, double x, double y, float out[3]) {
    const Corners k = Around(level, x, y);
    const auto* c = level.Colour.data();
    for (int n = 0; n < 3; ++n) {
        const double top = c[k.I00][n] + (c[k.I10][n] - c[k.I00][n]) * k.Fx;
        const double bottom = c[k.I01][n] + (c[k.I11][n] - c[k.I01][n]) * k.Fx;
        out[n] = float(top + (bottom - top) * k.Fy);
    }
}

namespace {
// The level below lod and the share of the one above.
inline int LevelOf(double lod, double* share) {
    if (lod <= 0) return *share = 0, 0;
    if (lod >= TerrainLevels - 1) return *share = 0, TerrainLevels - 1;
    const int l = int(lod);
    *share = lod - l;
    return l;
}
} // namespace

double SampleHeightAt(double lod, double x, double y) {
    double share = 0;
    const int l = LevelOf(lod, &share);
    const double low = SampleHeight(Terrain.Levels[l], x, y);
    if (share == 0) return low;
    return low + (SampleHeight(Terrain.Levels[l + 1], x, y) - low) * share;
}

void SampleColourAt(double lod, double x, double y, float out[3]) {
    double share = 0;
    const int l = LevelOf(lod, &share);
    SampleColour(Terrain.Levels[l], x, y, out);
    if (share == 0) return;
    float high[3];
    SampleColour(Terrain.Levels[l + 1], x, y, high);
    for (int k = 0; k < 3; ++k)
        out[k] = float(out[k] + (high[k] - out[k]) * share);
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
    TerrainFrame f;
    f.Camera = EnhancedCamera_Make(vw, vh);
    f.Look = CurrentLook();
    f.Reach = CurrentReach();
    f.TopLeft = d->Pixels + std::ptrdiff_t(d->ViewTop) * d->BytesPerRow + 3 * d->ViewLeft;
    f.TopDepth = ZBuffer + std::ptrdiff_t(d->ViewTop) * d->Width + d->ViewLeft;
    f.BytesPerRow = d->BytesPerRow, f.Width = d->Width;
    f.Step = StepPixels / f.Camera.Scale;
    f.PixelCells = 1.0 / (f.Camera.Scale * CellUnits);
    Workers_ForEach(Workers_Parts(vw, ColumnsPerTask), [&](int index) {
        const WorkRange columns = Workers_Part(vw, ColumnsPerTask, index);
        for (long c = columns.First; c < columns.End; ++c)
            MarchColumn(f, LONG(c));
    });
}
