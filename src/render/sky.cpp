// The sky renderer DrawSky: the first drawing step of every frame, called by
// the frame pipelines of engine/main.cpp. Maps the sky picture (1024 × 128,
// "SkyM" of the track) onto the view by the camera's heading, pitch and roll
// and marks every pixel it draws with SkyDepth for the later steps.
#include "render/renderers.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "display/chunky_display.h"
#include "render/enhanced.h"
#include "render/frame_setup.h"
#include "render/maths.h"
#include "render/view.h"
#include "render/workers.h"
#include "render/zbuffer.h"
#include "track/track.h"

namespace {

// The sky picture: a 1024-byte palette, then 1024 colour indices a row; only
// the first 128 rows are addressed.
constexpr LONG PaletteBytes = 1024;
// Rows a render worker draws at a time in the enhanced mode.
constexpr long SkyRowsPerTask = 16;

// The last v of the picture's last row, where rows below it repeat it
// (enhanced mode) instead of wrapping.
constexpr ULONG LastRowV = 0x1FFFF;

// The row offset of v: v clamped at 0 (and with Clamp at the last row),
// >> 10, & 127, × 1024.
template <bool Clamp> inline ULONG RowOffset(ULONG v) {
    const ULONG rowIndex = static_cast<LONG>(v) >= 0 ? v : 0;
    return (Clamp ? std::min(rowIndex, LastRowV) : rowIndex) & 0x1FC00;
}

// The colour (three bytes and a spare) of picture coordinates (u, v): column
// (u >> 8) & 1023, row as RowOffset gives it.
template <bool Clamp>
inline const UBYTE* SkyColour(const UBYTE (*colours)[4], const UBYTE* picture, ULONG u, ULONG v) {
    return colours[picture[RowOffset<Clamp>(v) + ((u >> 8) & 0x3FF)]];
}

// What every row of a frame's sky needs, settled once a frame.
struct SkyFrame {
    const UBYTE* SkyMap; // the palette, then the picture
    UBYTE* TopLeft;      // the viewport's top-left pixel
    LONG* TopDepth;
    LONG BytesPerRow, Width, Vw;
    // The coordinates run as wrapping 32-bit values.
    ULONG ColumnU, ColumnV, RowU, RowV, FirstU, FirstV;
};

// Which columns of a row the sky draws: all of the rows above Full, and below
// it those where the terrain left the row open (SkyRows, one a column).
struct SkyLimit {
    LONG Full;           // rows drawn whole
    LONG End;            // rows below are all terrain
    const LONG* SkyRows; // used for rows Full .. End - 1
};

// Calls span(first, end) for each run of the row's columns the sky draws.
template <typename Span>
[[gnu::always_inline]] inline void ForEachSpan(const SkyLimit& limit, LONG row, LONG vw,
                                               Span span) {
    if (row < limit.Full) {
        span(0, vw);
        return;
    }
    const LONG* const open = limit.SkyRows;
    for (LONG c = 0;;) {
        while (c < vw && open[c] <= row)
            ++c;
        if (c >= vw) return;
        const LONG first = c;
        while (c < vw && open[c] > row)
            ++c;
        span(first, c);
    }
}

// Four bytes a pixel; the fourth lands on the next pixel, which is written
// next. The span's last pixel gets exactly three.
[[gnu::always_inline]] inline void LevelSpan(UBYTE* p, const UBYTE (*colours)[4], const UBYTE* line,
                                             ULONG u, ULONG columnU, LONG count) {
    for (LONG column = 1; column < count; ++column, p += 3, u += columnU)
        std::memcpy(p, colours[line[(u >> 8) & 0x3FF]], 4);
    std::memcpy(p, colours[line[(u >> 8) & 0x3FF]], 3);
}
template <bool Clamp>
[[gnu::always_inline]] inline void RolledSpan(UBYTE* p, const UBYTE (*colours)[4],
                                              const UBYTE* picture, ULONG u, ULONG v, ULONG columnU,
                                              ULONG columnV, LONG count) {
    for (LONG column = 1; column < count; ++column, p += 3) {
        std::memcpy(p, SkyColour<Clamp>(colours, picture, u, v), 4);
        u += columnU;
        v += columnV;
    }
    std::memcpy(p, SkyColour<Clamp>(colours, picture, u, v), 3);
}

// Draws viewport rows first .. end - 1 within the limit, each from its own
// start, so that row ranges can be drawn apart. A pixel's u and v are the
// row's start plus column × the column step, in whatever order they are
// reached (wrapping 32-bit sums).
template <bool Clamp>
[[gnu::always_inline]] inline void DrawSkyRows(const SkyFrame& f, const UBYTE (*colours)[4],
                                               const SkyLimit& limit, LONG first, LONG end) {
    // Locals, so that the pixel writes cannot make the compiler read the
    // frame again.
    const UBYTE* const picture = f.SkyMap + PaletteBytes;
    const LONG bytesPerRow = f.BytesPerRow, width = f.Width, vw = f.Vw;
    const ULONG columnU = f.ColumnU, columnV = f.ColumnV, rowU = f.RowU, rowV = f.RowV;
    UBYTE* pixel = f.TopLeft + first * bytesPerRow;
    LONG* depth = f.TopDepth + first * width;
    ULONG startU = f.FirstU + ULONG(first) * rowU, startV = f.FirstV + ULONG(first) * rowV;
    // The last level row drawn: its picture row, its first u and its pixels.
    const UBYTE* lastLine = nullptr;
    ULONG lastU = 0;
    const UBYTE* lastPixel = nullptr;
    for (LONG row = first; row < end; ++row, pixel += bytesPerRow, depth += width) {
        const ULONG u = startU, v = startV;
        startU += rowU;
        startV += rowV;
        if (columnV == 0) {
            // Level rows (no roll): one picture row for the whole row. A
            // picture row spans several viewport rows, so a row that starts
            // at the same u in the same picture row as the last level row is
            // that row's bytes again (every column open here was open there).
            const UBYTE* line = picture + RowOffset<Clamp>(v);
            if (lastPixel && line == lastLine && u == lastU && vw > 0) {
                ForEachSpan(limit, row, vw, [&](LONG c0, LONG c1) {
                    std::memcpy(pixel + 3 * c0, lastPixel + 3 * c0, 3 * std::size_t(c1 - c0));
                    std::fill_n(depth + c0, c1 - c0, SkyDepth);
                });
                continue;
            }
            lastLine = line, lastU = u, lastPixel = pixel;
            ForEachSpan(limit, row, vw, [&](LONG c0, LONG c1) {
                LevelSpan(pixel + 3 * c0, colours, line, u + ULONG(c0) * columnU, columnU, c1 - c0);
                std::fill_n(depth + c0, c1 - c0, SkyDepth);
            });
        } else {
            ForEachSpan(limit, row, vw, [&](LONG c0, LONG c1) {
                RolledSpan<Clamp>(pixel + 3 * c0, colours, picture, u + ULONG(c0) * columnU,
                                  v + ULONG(c0) * columnV, columnU, columnV, c1 - c0);
                std::fill_n(depth + c0, c1 - c0, SkyDepth);
            });
        }
    }
}

template <bool Clamp> void DrawSkyFrame(const SkyFrame& f, const SkyLimit& limit) {
    // The working palette, read afresh every frame, as the bytes of a pixel:
    // red, green, blue (and a fourth that a pixel write may spill).
    UBYTE colours[256][4];
    for (int k = 0; k < 256; ++k) {
        const UBYTE* entry = PaletteEntry(f.SkyMap, k);
        colours[k][0] = entry[PaletteRed];
        colours[k][1] = entry[PaletteGreen];
        colours[k][2] = entry[PaletteBlue];
        colours[k][3] = 0;
    }
    const LONG rows = limit.End;
    if (Enhanced.Threads <= 1) {
        DrawSkyRows<Clamp>(f, colours, limit, 0, rows);
        return;
    }
    // The enhanced mode's workers: bands of rows.
    Workers_ForEach(Workers_Parts(rows, SkyRowsPerTask), [&](int index) {
        const WorkRange band = Workers_Part(rows, SkyRowsPerTask, index);
        DrawSkyRows<Clamp>(f, colours, limit, LONG(band.First), LONG(band.End));
    });
}

} // namespace

// Everything angular is settled here, once a frame. In these units a full
// turn is 1 << 20 across and up before the final scaling to picture units.
SkySetUp SetUpSky(LONG vw, LONG vh) {
    Vector h{DivWrap(ShlWrap(ViewSpec.HorizontalFov, 20), vw * UnitsPerTurn), 0, 0};
    Vector r{0, DivWrap(ShlWrap(ViewSpec.VerticalFov, 20), vh * UnitsPerTurn), 0};
    Rotate(&h, 0, 0, ViewSpec.Roll);
    Rotate(&r, 0, 0, ViewSpec.Roll);

    // The viewing axis (half-way across, a third of the way down) gets the
    // coordinates of the camera's heading and pitch, whatever the roll.
    LONG heading = ShlWrap(DivWrap(ShlWrap(SubWrap(2879, ViewSpec.Yaw), 10), UnitsPerTurn), 10);
    LONG su =
        AddWrap(SubWrap(NegWrap(MulWrap(vw, h.X)) >> 1, DivWrap(MulWrap(vh, r.X), 3)), heading);
    LONG p = ViewSpec.Pitch > HalfTurn ? ViewSpec.Pitch - UnitsPerTurn : ViewSpec.Pitch;
    LONG elevation = ShlWrap(DivWrap(ShlWrap(AddWrap(p, 400), 10), UnitsPerTurn), 10);
    LONG sv =
        AddWrap(SubWrap(NegWrap(MulWrap(vw, h.Y)) >> 1, DivWrap(MulWrap(vh, r.Y), 3)), elevation);

    // To picture units: across by 1/4, up by 5/8.
    r.X = r.X >> 2;
    r.Y = MulWrap(r.Y, 5) >> 3;
    h.X = h.X >> 2;
    h.Y = MulWrap(h.Y, 5) >> 3;
    su = su >> 2;
    sv = MulWrap(sv, 5) >> 3;

    return {{h.X, h.Y}, {r.X, r.Y}, {su, sv}};
}

namespace {

// The frame's values for the viewport of mycb.
SkyFrame SetUpSkyFrame(LONG vw, LONG vh) {
    ChunkyDisplay* display = mycb;
    SkySetUp sky = SetUpSky(vw, vh);
    return {TrackSpec.SkyMap,
            display->Pixels + display->ViewTop * display->BytesPerRow +
                display->ViewLeft * display->BytesPerPixel,
            ZBuffer + display->ViewTop * display->Width + display->ViewLeft,
            display->BytesPerRow,
            display->Width,
            vw,
            ULONG(sky.Column.U),
            ULONG(sky.Column.V),
            ULONG(sky.Row.U),
            ULONG(sky.Row.V),
            ULONG(sky.Start.U),
            ULONG(sky.Start.V)};
}

void DrawSkyWithin(LONG vw, LONG vh, const SkyLimit& limit) {
    const SkyFrame f = SetUpSkyFrame(vw, vh);
    if (Enhanced.ClampSkyRows)
        DrawSkyFrame<true>(f, limit);
    else
        DrawSkyFrame<false>(f, limit);
}

} // namespace

// Per pixel: two shifts, two masks, two clamps, a picture read, a palette read,
// one pixel write, two additions and a depth write. No multiplication,
// division or floating point below the set-up.
void DrawSky() {
    const ChunkyDisplay* display = mycb;
    const LONG vw = display->ViewRight - display->ViewLeft;
    const LONG vh = display->ViewBottom - display->ViewTop;
    DrawSkyWithin(vw, vh, {vh, vh, nullptr});
}

void DrawSkyAboveTerrain() {
    const ChunkyDisplay* display = mycb;
    const LONG vw = display->ViewRight - display->ViewLeft;
    const LONG vh = display->ViewBottom - display->ViewTop;
    if (vw <= 0 || TerrainTop.Vw != vw || TerrainTop.Vh != vh) {
        DrawSky();
        return;
    }
    const auto [fewest, most] =
        std::minmax_element(TerrainTop.SkyRows.begin(), TerrainTop.SkyRows.end());
    DrawSkyWithin(vw, vh, {*fewest, *most, TerrainTop.SkyRows.data()});
}
