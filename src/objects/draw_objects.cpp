// The object renderer: every object a billboard parallel to the screen,
// tested against the depth buffer the terrain has filled. Each object is set
// up (object_setup.cpp), then walked pixel by pixel here; DrawObjects is
// called once a frame after the terrain.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "display/chunky_display.h"
#include "objects/object_setup.h"
#include "objects/objects.h"
#include "objects/sprite_spans.h"
#include "render/enhanced.h"
#include "render/view.h"
#include "render/workers.h"
#include "render/zbuffer.h"
#include "track/track.h"

namespace {

// Columns a render worker draws the objects in at a time: 64 pixels are
// three cache lines, so that neighbouring bands share none where rows start
// on one; narrow enough that a near billboard is shared by several workers.
constexpr long ObjectColumnsPerTask = 64;

// The first texel of the bottom row of the object's frame: the walks read
// texel column u of row v up at base[u - (v << SpriteShift)].
const UBYTE* TexelBase(const ObjectSpec* object) {
    const LONG shift = object->SpriteShift;
    const std::ptrdiff_t frameSize = std::ptrdiff_t(object->SpriteHeight) << shift;
    return object->Pixels + (std::ptrdiff_t(object->SpriteHeight - 1) << shift) +
           std::ptrdiff_t(object->Frame) * frameSize;
}

} // namespace

// Per pixel: two additions, two range tests and a depth compare; for a shown
// texel a palette lookup and three byte stores. No division, no floating
// point. Rows that miss the picture are skipped whole, a row ends once it has
// left the picture (it is convex), and the object ends after the first row
// below it.
namespace {

// The plain walk; with Clip, only columns first .. end - 1 are drawn, while
// where a row and the object end is still found over the whole row.
template <bool Clip>
void PlainWalk(Vector* corner, const Vector* stepAcross, const Vector* stepDown, LONG depth,
               const ObjectSpec* object, LONG vLimit, LONG uLimit, LONG first, LONG end) {
    const ChunkyDisplay* cb = mycb;
    const LONG vw = cb->ViewRight - cb->ViewLeft;
    const LONG vh = cb->ViewBottom - cb->ViewTop;
    const LONG shift = object->SpriteShift;
    // 2. Texels are addressed from the frame's bottom row.
    const UBYTE* base = TexelBase(object);
    const UBYTE* palette = object->Palette;
    const LONG du = stepAcross->Y;
    const LONG dv = stepAcross->Z;
    // 3. Row by row, top to bottom.
    bool anyRow = false;
    for (LONG row = 0; row < vh; ++row) {
        UBYTE* d = cb->Pixels + std::ptrdiff_t(cb->ViewTop + row) * cb->BytesPerRow +
                   std::ptrdiff_t(cb->BytesPerPixel) * cb->ViewLeft;
        LONG* e = ZBuffer + cb->ViewLeft + std::ptrdiff_t(cb->ViewTop + row) * cb->Width;
        LONG u = corner->Y;
        LONG v = corner->Z;
        const LONG vEnd = AddWrap(v, MulWrap(vw, dv));
        bool inRow = false;
        if (!((v <= 0 && vEnd <= 0) || (v >= vLimit && vEnd >= vLimit))) {
            for (LONG x = 0; x < vw; ++x) {
                if (0 < u && u < uLimit && 0 < v && v < vLimit) {
                    inRow = true;
                    const bool ours = !Clip || (x >= first && x < end);
                    if (ours && depth < *e) {
                        const UBYTE t = base[(u >> 8) - (std::ptrdiff_t(v >> 8) << shift)];
                        if (t != 0) {
                            const UBYTE* entry = PaletteEntry(palette, t);
                            d[0] = entry[PaletteRed];
                            d[1] = entry[PaletteGreen];
                            d[2] = entry[PaletteBlue];
                            *e = depth;
                        }
                    }
                } else if (inRow) {
                    break; // the row has left the picture
                }
                u = AddWrap(u, du);
                v = AddWrap(v, dv);
                d += 3;
                ++e;
            }
        }
        // 4. The first row below the picture ends the object.
        if (inRow)
            anyRow = true;
        else if (anyRow)
            return;
        // 5. The corner moves one row down the billboard.
        corner->Y = AddWrap(corner->Y, stepDown->Y);
        corner->Z = AddWrap(corner->Z, stepDown->Z);
    }
}

} // namespace

void DrawObjectsCInnerLoop(Vector* corner, const Vector* stepAcross, const Vector* stepDown,
                           LONG depth, const ObjectSpec* object, LONG vLimit, LONG uLimit) {
    PlainWalk<false>(corner, stepAcross, stepDown, depth, object, vLimit, uLimit, 0, 0);
}

namespace {

// The x in [0, n - 1] where a + x × b > 0, as [first, last] (empty when
// first > last). Exact in 64 bits.
struct Span {
    std::int64_t First, Last;
};
Span Positive(std::int64_t a, std::int64_t b, std::int64_t n) {
    if (b == 0) return a > 0 ? Span{0, n - 1} : Span{0, -1};
    if (b > 0) return {a > 0 ? 0 : -a / b + 1, n - 1};
    return {0, a > 0 ? std::min<std::int64_t>(n - 1, (a - 1) / -b) : -1};
}
// The x in [0, n - 1] where 0 < a + x × b < limit.
Span Inside(std::int64_t a, std::int64_t b, std::int64_t limit, std::int64_t n) {
    const Span low = Positive(a, b, n);
    const Span high = Positive(limit - a, -b, n);
    return {std::max(low.First, high.First), std::min(low.Last, high.Last)};
}
Span Meet(Span a, Span b) {
    return {std::max(a.First, b.First), std::min(a.Last, b.Last)};
}

// True when a + x × b + y × c stays within 32 bits for x in [0, nx] and y in
// [0, ny] (a linear form takes its extremes at the corners).
bool NoWrap(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t nx, std::int64_t ny) {
    for (std::int64_t x : {std::int64_t(0), nx})
        for (std::int64_t y : {std::int64_t(0), ny}) {
            const std::int64_t t = a + x * b + y * c;
            if (t < INT32_MIN || t > INT32_MAX) return false;
        }
    return true;
}

// Draws n pixels (at most 64) of one texel row from screen pointers d and e
// on: texel column tu >> 8, tu stepping by du. Returns the pixels whose depth
// is now no farther than depth (bit x for pixel x): all but those that
// passed the depth test and showed a transparent texel.
std::uint64_t DrawTexelRun(UBYTE* d, LONG* e, std::int64_t n, const UBYTE* texels, LONG tu, LONG du,
                           LONG depth, const UBYTE* palette) {
    std::uint64_t open = 0;
    for (std::int64_t x = 0; x < n; ++x) {
        if (depth < e[x]) {
            const UBYTE t = texels[tu >> 8];
            if (t != 0) {
                const UBYTE* entry = PaletteEntry(palette, t);
                std::memcpy(d + 3 * x, entry + PaletteRed, 2); // red and green in one move
                d[3 * x + 2] = entry[PaletteBlue];
                e[x] = depth;
            } else {
                open |= std::uint64_t(1) << x;
            }
        }
        tu += du;
    }
    return ~open & (~std::uint64_t(0) >> (64 - n));
}

// A billboard whose rows neither bank nor shift (no roll): every row covers
// the same columns and reads one texel row, so the columns where each texel
// column starts are found once, and a row's shown span is two lookups.
// With coverage, pixels already at the billboard's depth or nearer are
// passed over and those the billboard covers are added.
void DrawUpright(const Vector& corner, std::int64_t du, std::int64_t rv, Span rows, Span clip,
                 LONG depth, const ObjectSpec* object, LONG uLimit, const SpriteRowSpan* spans,
                 std::int64_t spanRows, Coverage* coverage) {
    const ChunkyDisplay* cb = mycb;
    const std::int64_t vw = cb->ViewRight - cb->ViewLeft;
    const std::int64_t u0 = corner.Y, v0 = corner.Z;
    const Span columns = Meet(Inside(u0, du, uLimit, vw), clip);
    if (columns.First > columns.Last) return;
    // start[k]: the first column whose texel column is k or more (u rises
    // along the row), columns.Last + 1 when none.
    const std::int64_t width = uLimit >> 8;
    static thread_local std::vector<std::int32_t> starts;
    starts.resize(std::size_t(width + 1));
    std::int32_t* start = starts.data();
    std::int64_t k = 0;
    for (std::int64_t x = columns.First; x <= columns.Last; ++x)
        for (const std::int64_t texel = (u0 + x * du) >> 8; k <= texel; ++k)
            start[k] = std::int32_t(x);
    for (; k <= width; ++k)
        start[k] = std::int32_t(columns.Last + 1);

    const LONG shift = object->SpriteShift;
    const UBYTE* base = TexelBase(object);
    const std::int64_t lastTexelRow =
        std::int64_t(object->Frame) * object->SpriteHeight + object->SpriteHeight - 1;
    const std::int64_t words = (vw + 63) >> 6;
    std::uint64_t* coverageRows = coverage ? coverage->data() : nullptr;
    for (std::int64_t row = rows.First; row <= rows.Last; ++row) {
        const std::int64_t v = (v0 + row * rv) >> 8;
        std::int64_t first = columns.First, last = columns.Last;
        const std::int64_t texelRow = lastTexelRow - v;
        if (spans && texelRow >= 0 && texelRow < spanRows) {
            const SpriteRowSpan span = spans[texelRow];
            if (span.First > span.Last) continue; // nothing shown in this texel row
            first = start[std::min<std::int64_t>(span.First, width)];
            last = start[std::min<std::int64_t>(span.Last + 1, width)] - 1;
        }
        if (first > last) continue;
        UBYTE* d = cb->Pixels + std::ptrdiff_t(cb->ViewTop + row) * cb->BytesPerRow +
                   std::ptrdiff_t(cb->BytesPerPixel) * cb->ViewLeft;
        LONG* e = ZBuffer + cb->ViewLeft + std::ptrdiff_t(cb->ViewTop + row) * cb->Width;
        const UBYTE* texels = base - (std::ptrdiff_t(v) << shift);
        // Each stretch of [first, last] within one 64-column word that is
        // not yet covered, left to right.
        std::uint64_t* covered = coverageRows ? coverageRows + row * words : nullptr;
        for (std::int64_t w = first >> 6; w <= last >> 6; ++w) {
            const std::int64_t low = std::max(first, w << 6) - (w << 6);
            const std::int64_t high = std::min(last, (w << 6) + 63) - (w << 6);
            std::uint64_t open = (~std::uint64_t(0) >> (63 - high)) & (~std::uint64_t(0) << low);
            if (covered) open &= ~covered[w];
            while (open != 0) {
                const int x = __builtin_ctzll(open);
                const std::uint64_t after = ~(open >> x);
                const int n = after == 0 ? 64 - x : __builtin_ctzll(after);
                const std::int64_t at = (w << 6) + x;
                const std::uint64_t now =
                    DrawTexelRun(d + 3 * at, e + at, n, texels, LONG(u0 + at * du), LONG(du), depth,
                                 object->Palette);
                if (covered) covered[w] |= now << x;
                open &= n + x >= 64 ? 0 : ~std::uint64_t(0) << (n + x);
            }
        }
    }
}

} // namespace

// The rows that can meet the picture are found first (a row's coordinates
// run between its two ends), then each row's covered pixels by division
// (up to four 64-bit divisions a row) or, without roll, by table; along a
// row that does not bank only the shown span of its texel row is visited;
// per visited pixel a depth compare and, for a shown texel, a palette
// lookup and the stores. Which pixels are drawn, and in which order, is
// exactly the plain walk's whenever no coordinate can wrap (the covered
// pixels passed over would fail the depth test); otherwise the plain walk
// runs.
void DrawBillboard(Vector* corner, const Vector* stepAcross, const Vector* stepDown, LONG depth,
                   const ObjectSpec* object, LONG vLimit, LONG uLimit, Coverage* coverage) {
    DrawBillboardColumns(corner, stepAcross, stepDown, depth, object, vLimit, uLimit, 0,
                         mycb->ViewRight - mycb->ViewLeft, coverage);
}

void DrawBillboardColumns(Vector* corner, const Vector* stepAcross, const Vector* stepDown,
                          LONG depth, const ObjectSpec* object, LONG vLimit, LONG uLimit,
                          LONG firstColumn, LONG endColumn, Coverage* coverage) {
    const ChunkyDisplay* cb = mycb;
    const std::int64_t vw = cb->ViewRight - cb->ViewLeft;
    const std::int64_t vh = cb->ViewBottom - cb->ViewTop;
    const std::int64_t u0 = corner->Y, v0 = corner->Z;
    const std::int64_t du = stepAcross->Y, dv = stepAcross->Z;
    const std::int64_t ru = stepDown->Y, rv = stepDown->Z;
    const bool whole = firstColumn <= 0 && endColumn >= vw;
    if (!NoWrap(u0, du, ru, vw, vh) || !NoWrap(v0, dv, rv, vw, vh)) {
        if (whole)
            PlainWalk<false>(corner, stepAcross, stepDown, depth, object, vLimit, uLimit, 0, 0);
        else
            PlainWalk<true>(corner, stepAcross, stepDown, depth, object, vLimit, uLimit,
                            firstColumn, endColumn);
        return;
    }
    const Span clip{firstColumn, std::int64_t(endColumn) - 1};
    // Rows whose span of u and of v meets the picture; no other row can.
    const std::int64_t lastX = vw - 1;
    const std::int64_t uLow = u0 + std::min<std::int64_t>(0, lastX * du);
    const std::int64_t uHigh = u0 + std::max<std::int64_t>(0, lastX * du);
    const std::int64_t vLow = v0 + std::min<std::int64_t>(0, lastX * dv);
    const std::int64_t vHigh = v0 + std::max<std::int64_t>(0, lastX * dv);
    const Span rows = Meet(Meet(Positive(uHigh, ru, vh), Positive(uLimit - uLow, -ru, vh)),
                           Meet(Positive(vHigh, rv, vh), Positive(vLimit - vLow, -rv, vh)));

    const LONG shift = object->SpriteShift;
    const UBYTE* base = TexelBase(object);
    const UBYTE* palette = object->Palette;
    // Along a row that does not bank, the texel row stays the same: only
    // its shown span is visited.
    std::int64_t spanRows = 0;
    const SpriteRowSpan* spans =
        dv == 0 && object->Sprite ? FindSpriteSpans(object->Sprite, &spanRows) : nullptr;
    const std::int64_t frameRow = std::int64_t(object->Frame) * object->SpriteHeight;
    if (ru == 0 && dv == 0 && du > 0) {
        DrawUpright(*corner, du, rv, rows, clip, depth, object, uLimit, spans, spanRows, coverage);
        corner->Z = LONG(v0 + std::min(rows.Last + 1, vh) * rv);
        return;
    }
    bool anyRow = false;
    for (std::int64_t row = rows.First; row <= rows.Last; ++row) {
        const std::int64_t u = u0 + row * ru;
        const std::int64_t v = v0 + row * rv;
        Span columns = Meet(Inside(u, du, uLimit, vw), Inside(v, dv, vLimit, vw));
        if (columns.First > columns.Last) {
            if (anyRow) break; // the first row below the picture ends the object
            continue;
        }
        anyRow = true;
        const std::int64_t texelRow = frameRow + object->SpriteHeight - 1 - (v >> 8);
        if (spans && texelRow >= 0 && texelRow < spanRows) {
            const SpriteRowSpan span = spans[texelRow];
            if (span.First > span.Last) continue; // nothing shown in this texel row
            columns =
                Meet(columns, Meet(Positive(u - (std::int64_t(span.First) * 256 - 1), du, vw),
                                   Positive((std::int64_t(span.Last) + 1) * 256 - u, -du, vw)));
        }
        if (!whole) columns = Meet(columns, clip);
        UBYTE* d = cb->Pixels + std::ptrdiff_t(cb->ViewTop + row) * cb->BytesPerRow +
                   std::ptrdiff_t(cb->BytesPerPixel) * (cb->ViewLeft + columns.First);
        LONG* e =
            ZBuffer + cb->ViewLeft + columns.First + std::ptrdiff_t(cb->ViewTop + row) * cb->Width;
        LONG tu = LONG(u + columns.First * du);
        LONG tv = LONG(v + columns.First * dv);
        for (std::int64_t x = columns.First; x <= columns.Last; ++x) {
            if (depth < *e) {
                const UBYTE t = base[(tu >> 8) - (std::ptrdiff_t(tv >> 8) << shift)];
                if (t != 0) {
                    const UBYTE* entry = PaletteEntry(palette, t);
                    d[0] = entry[PaletteRed];
                    d[1] = entry[PaletteGreen];
                    d[2] = entry[PaletteBlue];
                    *e = depth;
                }
            }
            tu += LONG(du);
            tv += LONG(dv);
            d += 3;
            ++e;
        }
    }
    // The corner as the plain walk leaves it after the rows it visited.
    corner->Y = LONG(u0 + std::min(rows.Last + 1, vh) * ru);
    corner->Z = LONG(v0 + std::min(rows.Last + 1, vh) * rv);
}

namespace {

// Steps 1 to 15 with the given walk for each object.
template <typename Walk> void DrawEveryObject(Walk walk) {
    if (!mycb || !ZBuffer || !ObjectList.lh_Head) return;
    // 1. The viewport.
    const LONG vw = mycb->ViewRight - mycb->ViewLeft;
    const LONG vh = mycb->ViewBottom - mycb->ViewTop;
    // 2. Past the leading objects of higher priority; the list is sorted.
    Node* n = ObjectList.lh_Head;
    while (n->ln_Succ && n->ln_Pri > ViewSpec.MaxObjectPriority)
        n = n->ln_Succ;
    // 3-15. Every object from there on, in list order.
    const ObjectFrame frame = SetUpObjectFrame(vw, vh);
    for (; n->ln_Succ; n = n->ln_Succ) {
        const auto* object = reinterpret_cast<const ObjectSpec*>(n);
        ObjectSetUp s;
        if (!SetUpObject(object, frame, vw, vh, &s)) continue;
        walk(&s, object);
    }
}

} // namespace

namespace {

// The viewport columns a billboard can draw in, with a margin of two: the
// columns between its picture's four corners on the screen. All columns when
// a coordinate could wrap or the picture has no area on the screen.
Span ColumnsReached(const ObjectSetUp& s, const ObjectSpec* object, std::int64_t vw,
                    std::int64_t vh) {
    const Span all{0, vw - 1};
    const std::int64_t du = s.StepAcross.Y, dv = s.StepAcross.Z;
    const std::int64_t ru = s.StepDown.Y, rv = s.StepDown.Z;
    if (!NoWrap(s.Corner.Y, du, ru, vw, vh) || !NoWrap(s.Corner.Z, dv, rv, vw, vh)) return all;
    const double across = double(du) * double(rv) - double(dv) * double(ru);
    if (across == 0) return all;
    double low = double(vw), high = -1;
    for (const double u : {0.0, double(ShlWrap(object->SpriteWidth, 8))})
        for (const double v : {0.0, double(ShlWrap(object->SpriteHeight, 8))}) {
            const double x =
                ((u - s.Corner.Y) * double(rv) - (v - s.Corner.Z) * double(ru)) / across;
            low = std::min(low, x);
            high = std::max(high, x);
        }
    return {std::int64_t(std::max(low, 2.0)) - 2, std::int64_t(std::min(high, double(vw))) + 2};
}

} // namespace

// Billboards are drawn nearest first: a pixel ends up showing the nearest
// shown texel, the first in list order among equal depths, whatever the
// order of drawing, since the depth test is strict; nearest first makes the
// hidden parts of farther billboards fail the test instead of being painted
// over, and the pixels a nearer billboard has covered are passed over
// without a test.
void DrawObjects() {
    struct Drawn {
        ObjectSetUp SetUp;
        const ObjectSpec* Object;
    };
    static std::vector<Drawn> drawn; // grows with the object count, then stays
    drawn.clear();
    DrawEveryObject([](ObjectSetUp* s, const ObjectSpec* object) {
        drawn.push_back({*s, object});
    });
    if (drawn.empty()) return;
    static thread_local Coverage covered;
    const LONG vw = mycb->ViewRight - mycb->ViewLeft;
    covered.assign(std::size_t(mycb->ViewBottom - mycb->ViewTop) * std::size_t((vw + 63) >> 6), 0);
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const Drawn& a, const Drawn& b) { return a.SetUp.Depth < b.SetUp.Depth; });
    if (Enhanced.Threads <= 1) {
        for (Drawn& d : drawn) {
            DrawBillboard(&d.SetUp.Corner, &d.SetUp.StepAcross, &d.SetUp.StepDown, d.SetUp.Depth,
                          d.Object, ShlWrap(d.Object->SpriteHeight, 8),
                          ShlWrap(d.Object->SpriteWidth, 8), &covered);
        }
        return;
    }
    // The enhanced mode's workers: bands of columns, every billboard that
    // reaches a band clipped to it, in the same order. A band is whole words
    // of the coverage bits, so the workers share them without a race.
    static_assert(ObjectColumnsPerTask % 64 == 0);
    const long vh = mycb->ViewBottom - mycb->ViewTop;
    static std::vector<Span> reached; // as drawn
    reached.clear();
    for (const Drawn& d : drawn)
        reached.push_back(ColumnsReached(d.SetUp, d.Object, vw, vh));
    Workers_ForEach(Workers_Parts(vw, ObjectColumnsPerTask), [&](int index) {
        const WorkRange columns = Workers_Part(vw, ObjectColumnsPerTask, index);
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            if (reached[i].Last < columns.First || reached[i].First >= columns.End) continue;
            const Drawn& d = drawn[i];
            Vector corner = d.SetUp.Corner;
            DrawBillboardColumns(&corner, &d.SetUp.StepAcross, &d.SetUp.StepDown, d.SetUp.Depth,
                                 d.Object, ShlWrap(d.Object->SpriteHeight, 8),
                                 ShlWrap(d.Object->SpriteWidth, 8), LONG(columns.First),
                                 LONG(columns.End), &covered);
        }
    });
}

void DrawObjects_Plain() {
    DrawEveryObject([](ObjectSetUp* s, const ObjectSpec* object) {
        DrawObjectsCInnerLoop(&s->Corner, &s->StepAcross, &s->StepDown, s->Depth, object,
                              ShlWrap(object->SpriteHeight, 8), ShlWrap(object->SpriteWidth, 8));
    });
}
