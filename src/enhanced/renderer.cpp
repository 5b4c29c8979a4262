// The enhanced renderer's frame: the terrain, the sky in the rows the
// terrain left, then the objects (EnhancedDrawFrame, called by the frame
// pipelines of engine/main.cpp), and the sky and its colours.
#include "enhanced/renderer.h"

#include <algorithm>
#include <cmath>

#include "display/chunky_display.h"
#include "enhanced/assets.h"
#include "enhanced/parts.h"
#include "render/maths.h"
#include "render/view.h"
#include "render/workers.h"
#include "render/zbuffer.h"
#include "track/track.h"

namespace {

// The designed sky picture: a palette, then 1024 columns a row (one turn
// across), of which 128 rows are shown.
constexpr int SkyColumns = 1024;
constexpr int SkyRows = 128;
constexpr double PictureUnitsPerAngle = 1024.0 / UnitsPerTurn; // columns a unit of angle
constexpr double RowsPerColumn = 5.0 / 8.0;                    // rows a column's angle
constexpr LONG HorizonElevation = 400; // angle units from the picture's top to the horizon
// The sky fades from the horizon colour to the picture over this angle above
// the horizon (angle units).
constexpr double HorizonBand = 48.0;
// Rows a render worker draws the sky in at a time.
constexpr long SkyRowsPerTask = 16;
// The lowest rows of the sky picture give the haze of a track without its own.
constexpr int HazeRows = 8;

// The sky picture's colour at (u, v) in designed picture columns and rows,
// bilinear; across it repeats, down it stops at its first and last rows.
void DesignedSky(double u, double v, float out[3]) {
    const UBYTE* palette = TrackSpec.SkyMap;
    const UBYTE* picture = palette + 1024;
    const double fu = u - 0.5, fv = std::clamp(v - 0.5, 0.0, double(SkyRows - 1));
    const long iu = FloorOf(fu), iv = FloorOf(fv);
    const int u0 = int(iu & (SkyColumns - 1)), u1 = (u0 + 1) & (SkyColumns - 1);
    const int v0 = int(iv), v1 = std::min(v0 + 1, SkyRows - 1);
    const double wu = fu - double(iu), wv = fv - double(iv);
    const UBYTE* c00 = PaletteEntry(palette, picture[v0 * SkyColumns + u0]);
    const UBYTE* c10 = PaletteEntry(palette, picture[v0 * SkyColumns + u1]);
    const UBYTE* c01 = PaletteEntry(palette, picture[v1 * SkyColumns + u0]);
    const UBYTE* c11 = PaletteEntry(palette, picture[v1 * SkyColumns + u1]);
    for (ULONG k = PaletteRed; k <= PaletteBlue; ++k) {
        const double top = c00[k] + (c10[k] - c00[k]) * wu;
        const double bottom = c01[k] + (c11[k] - c01[k]) * wu;
        out[k - PaletteRed] = float(top + (bottom - top) * wv);
    }
}

// The same from the track's 4 × sky picture.
void SharpSky(const EnhancedPicture& sky, double u, double v, float out[3]) {
    const double su = u * sky.Width / SkyColumns - 0.5;
    const double sv = std::clamp(v * sky.Height / SkyRows - 0.5, 0.0, double(sky.Height - 1));
    const long iu = FloorOf(su), iv = FloorOf(sv);
    const long w = sky.Width;
    long u0 = iu % w;
    if (u0 < 0) u0 += w;
    const long u1 = u0 + 1 == w ? 0 : u0 + 1;
    const long v0 = iv, v1 = std::min<long>(v0 + 1, sky.Height - 1);
    const double wu = su - double(iu), wv = sv - double(iv);
    const UBYTE* p = sky.Rgba.data();
    const UBYTE* c00 = p + 4 * (v0 * w + u0);
    const UBYTE* c10 = p + 4 * (v0 * w + u1);
    const UBYTE* c01 = p + 4 * (v1 * w + u0);
    const UBYTE* c11 = p + 4 * (v1 * w + u1);
    for (int k = 0; k < 3; ++k) {
        const double top = c00[k] + (c10[k] - c00[k]) * wu;
        const double bottom = c01[k] + (c11[k] - c01[k]) * wu;
        out[k] = float(top + (bottom - top) * wv);
    }
}

bool UsableSky(const EnhancedPicture& sky) {
    return sky.Width > 0 && sky.Height > 0 && sky.Frames >= 1 &&
           sky.Rgba.size() >= size_t(sky.Width) * size_t(sky.Height) * 4;
}

// One angle-unit step across and down the viewport in picture columns, turned
// with the roll, and the axis's coordinates.
struct SkyFrame {
    double AcrossU, AcrossV, DownU, DownV; // angle units a pixel
    double AxisU, AxisV;                   // angle units at the viewing axis
    double AxisX, AxisY;
    double ReachDepression; // angle units below the horizon of the haze's end
    FrameLook Look;
    const EnhancedPicture* Sharp;
};

SkyFrame SetUpSky(const EnhancedCamera& cam) {
    SkyFrame s{};
    // Square pixels: the vertical field of vision's angle a pixel, both ways.
    const double perPixel = double(ViewSpec.VerticalFov) / double(cam.Vh);
    constexpr LONG unit = 1 << 20;
    Vector across{unit, 0, 0}, down{0, unit, 0};
    Rotate(&across, 0, 0, ViewSpec.Roll);
    Rotate(&down, 0, 0, ViewSpec.Roll);
    s.AcrossU = across.X * perPixel / unit, s.AcrossV = across.Y * perPixel / unit;
    s.DownU = down.X * perPixel / unit, s.DownV = down.Y * perPixel / unit;
    s.AxisU = double(NormaliseAngle(SubWrap(2879, ViewSpec.Yaw)));
    const LONG pitch = ViewSpec.Pitch > HalfTurn ? ViewSpec.Pitch - UnitsPerTurn : ViewSpec.Pitch;
    s.AxisV = double(pitch + HorizonElevation);
    s.AxisX = cam.AxisX, s.AxisY = cam.AxisY;
    // Small angles: the tangent in radians is the angle.
    s.ReachDepression = std::max(0.0, (cam.Z - Terrain.Mean) / EnhancedLeastReach) * 458.36624;
    s.Look = CurrentLook();
    s.Sharp = UsableSky(EnhancedTrackLook.Sky) ? &EnhancedTrackLook.Sky : nullptr;
    return s;
}

// The colour of the sky at viewport pixel (x, y): the picture above the
// horizon band, the horizon colour at the horizon, the haze at and below the
// terrain's far edge.
void SkyPixel(const SkyFrame& s, double x, double y, UBYTE* pixel) {
    const double ox = x + 0.5 - s.AxisX, oy = y + 0.5 - s.AxisY;
    const double u = s.AxisU + ox * s.AcrossU + oy * s.DownU;
    const double v = s.AxisV + ox * s.AcrossV + oy * s.DownV;
    const double aboveHorizon = HorizonElevation - v;
    // The colour the picture fades into, and its share.
    double to[3] = {s.Look.Horizon[0], s.Look.Horizon[1], s.Look.Horizon[2]};
    double share = 0;
    if (aboveHorizon < 0) {
        const double d =
            s.ReachDepression > 0 ? std::min(1.0, -aboveHorizon / s.ReachDepression) : 1.0;
        for (int k = 0; k < 3; ++k)
            pixel[k] = ToByte(to[k] + (s.Look.Haze[k] - to[k]) * d);
        return;
    }
    if (aboveHorizon < HorizonBand) {
        share = 1.0 - aboveHorizon / HorizonBand;
        share = share * share;
    }
    float c[3];
    const double pu = u * PictureUnitsPerAngle, pv = v * PictureUnitsPerAngle * RowsPerColumn;
    if (s.Sharp)
        SharpSky(*s.Sharp, pu, pv, c);
    else
        DesignedSky(pu, pv, c);
    for (int k = 0; k < 3; ++k)
        pixel[k] = ToByte(c[k] + (to[k] - c[k]) * share);
}

// The average colour of the designed sky picture's lowest rows.
void LowestSkyRows(float out[3]) {
    double sum[3] = {0, 0, 0};
    const UBYTE* palette = TrackSpec.SkyMap;
    for (int row = SkyRows - HazeRows; row < SkyRows; ++row)
        for (int col = 0; col < SkyColumns; ++col) {
            const UBYTE* e = PaletteEntry(palette, palette[1024 + row * SkyColumns + col]);
            for (int k = 0; k < 3; ++k)
                sum[k] += e[PaletteRed + k];
        }
    for (int k = 0; k < 3; ++k)
        out[k] = float(sum[k] / (HazeRows * SkyColumns));
}

} // namespace

FrameLook CurrentLook() {
    FrameLook look{};
    if (EnhancedTrackLook.FromTrack) {
        for (int k = 0; k < 3; ++k) {
            look.Haze[k] = EnhancedTrackLook.Haze[k];
            look.Horizon[k] = EnhancedTrackLook.Horizon[k];
        }
    } else if (TrackSpec.SkyMap) {
        LowestSkyRows(look.Haze);
        for (int k = 0; k < 3; ++k)
            look.Horizon[k] = look.Haze[k];
    }
    return look;
}

void EnhancedDrawSky() {
    ChunkyDisplay* d = mycb;
    if (!d || !ZBuffer || !TrackSpec.SkyMap) return;
    const LONG vw = d->ViewRight - d->ViewLeft, vh = d->ViewBottom - d->ViewTop;
    if (vw <= 0 || vh <= 0) return;
    if (SkyRowsLeft.size() != size_t(vw)) SkyRowsLeft.assign(size_t(vw), vh);
    const EnhancedCamera cam = EnhancedCamera_Make(vw, vh);
    const SkyFrame s = SetUpSky(cam);
    UBYTE* topLeft = d->Pixels + std::ptrdiff_t(d->ViewTop) * d->BytesPerRow + 3 * d->ViewLeft;
    LONG* topDepth = ZBuffer + std::ptrdiff_t(d->ViewTop) * d->Width + d->ViewLeft;
    Workers_ForEach(Workers_Parts(vh, SkyRowsPerTask), [&](int index) {
        const WorkRange rows = Workers_Part(vh, SkyRowsPerTask, index);
        for (long y = rows.First; y < rows.End; ++y) {
            UBYTE* pixel = topLeft + y * d->BytesPerRow;
            LONG* depth = topDepth + y * d->Width;
            for (LONG x = 0; x < vw; ++x) {
                if (SkyRowsLeft[size_t(x)] <= y) continue;
                SkyPixel(s, double(x), double(y), pixel + 3 * x);
                depth[x] = SkyDepth;
            }
        }
    });
}

void EnhancedDrawFrame() {
    EnhancedDrawTerrain();
    EnhancedDrawSky();
    EnhancedDrawObjects();
}

void EnhancedRenderer_Load() {
    EnhancedRenderer_Cleanup();
    EnhancedTerrain_Build();
}

void EnhancedRenderer_Cleanup() {
    EnhancedTerrain_Cleanup();
    EnhancedSprites_Cleanup();
    SkyRowsLeft.clear();
}
