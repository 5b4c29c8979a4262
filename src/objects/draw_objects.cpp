// The object renderer: every object a billboard parallel to the screen,
// tested against the depth buffer the terrain has filled.
#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "display/chunky_display.h"
#include "objects/object_setup.h"
#include "objects/objects.h"
#include "render/view.h"
#include "render/zbuffer.h"

namespace {

constexpr double UnitsPerRadian = 458.36624; // angle units per radian
constexpr double NearestDepth = 16384.0;     // one map cell: nearer objects are not drawn
// The world repeats every 2^24 units; differences wrap at 2^23 - 1 by 2^24 - 1.
constexpr double HalfWorld = 8388607.0;
constexpr double WorldWrap = 16777215.0;
constexpr LONG BillboardTurn = 2879; // the (across, up) turn is by 2879 - Roll
constexpr LONG SmallestSize = 256;   // narrower or lower billboards would divide by zero

double Unwrapped(double d) {
    if (d > HalfWorld) d -= WorldWrap;
    if (d < -HalfWorld) d += WorldWrap;
    return d;
}

// component × depth / FocalLength, truncated toward zero.
LONG ToDepth(LONG component, double depth) {
    return TruncToLong(component * depth / ViewSpec.FocalLength);
}

// (scale × value) / divisor in 32-bit integers, as the texel conversion does.
LONG ToTexels(LONG scale, LONG value, LONG divisor) {
    return DivWrap(MulWrap(scale, value), divisor);
}

} // namespace

bool SetUpObject(const ObjectSpec* object, LONG vw, LONG vh, ObjectSetUp* out) {
    const LONG w = object->Width;
    const LONG h = object->Height;
    if (!object->Pixels || !object->Palette) return false; // no picture: nothing to draw
    if (w < SmallestSize || h < SmallestSize || vw <= 0 || vh <= 0) return false;
    // 4-5. Differences, across the seam of the repeating map.
    const double dx = Unwrapped(double(SubWrap(object->X, ViewSpec.X)));
    const double dy = Unwrapped(double(SubWrap(object->Y, ViewSpec.Y)));
    const double dz = double(SubWrap(object->Z, ViewSpec.Z));
    // 6-7. Into the camera frame: heading, then pitch.
    const double yaw = ViewSpec.Yaw / UnitsPerRadian;
    const double fwd = dx * std::cos(yaw) + dy * std::sin(yaw);
    const double side = -dx * std::sin(yaw) + dy * std::cos(yaw);
    const double pitch = ViewSpec.Pitch / UnitsPerRadian;
    const double up = dz * std::cos(pitch) + fwd * std::sin(pitch);
    const double depth = -dz * std::sin(pitch) + fwd * std::cos(pitch);
    // 8. Too near, or behind.
    if (depth <= NearestDepth) return false;
    // 9-10. One pixel across and one row down on the projection window,
    // turned with the bank.
    Vector a = {0, DivWrap(ViewSpec.ScreenWidth, vw), 0};
    Vector b = {0, 0, DivWrap(NegWrap(ViewSpec.ScreenHeight), vh)};
    Rotate(&a, BillboardTurn - ViewSpec.Roll, 0, 0);
    Rotate(&b, BillboardTurn - ViewSpec.Roll, 0, 0);
    // 11. The top-left pixel: the axis crosses half-way across, a third down.
    Vector c = {0, SubWrap(MulWrap(-vw, a.Y) >> 1, DivWrap(MulWrap(vh, b.Y), 3)),
                SubWrap(MulWrap(-vw, a.Z) >> 1, DivWrap(MulWrap(vh, b.Z), 3))};
    // 12. To the object's depth, in world units from the billboard's left
    // and bottom edges; each whole expression truncated once.
    for (Vector* v : {&a, &b}) {
        v->X = ToDepth(v->X, depth);
        v->Y = ToDepth(v->Y, depth);
        v->Z = ToDepth(v->Z, depth);
    }
    c.X = ToDepth(c.X, depth);
    c.Y = TruncToLong(c.Y * depth / ViewSpec.FocalLength + side + (w >> 1));
    c.Z = TruncToLong(c.Z * depth / ViewSpec.FocalLength - up + (h >> 1));
    // 13. Both left corners right of the billboard, or both right corners left of it.
    const LONG u0 = c.Y;
    const LONG right = AddWrap(u0, MulWrap(vw, a.Y));
    if (u0 > w && AddWrap(u0, MulWrap(vh, b.Y)) > w) return false;
    if (right < 0 && AddWrap(right, MulWrap(vh, b.Y)) < 0) return false;
    // 14. To texels with 8 fraction bits; the steps keep 4 more bits of the size.
    const LONG sw = object->SpriteWidth;
    const LONG sh = object->SpriteHeight;
    c.Y = ToTexels(sw, c.Y, w >> 8);
    a.Y = ToTexels(ShlWrap(sw, 4), a.Y, w >> 4);
    b.Y = ToTexels(ShlWrap(sw, 4), b.Y, w >> 4);
    c.Z = ToTexels(sh, c.Z, h >> 8);
    a.Z = ToTexels(ShlWrap(sh, 4), a.Z, h >> 4);
    b.Z = ToTexels(ShlWrap(sh, 4), b.Z, h >> 4);
    // 15. One depth for the whole billboard.
    out->Corner = c;
    out->StepAcross = a;
    out->StepDown = b;
    out->Depth = TruncToLong(depth - (object->Length >> 1));
    return true;
}

// Per pixel: two additions, two range tests and a depth compare; for a shown
// texel a palette lookup and three byte stores. No division, no floating
// point. Rows that miss the picture are skipped whole, a row ends once it has
// left the picture (it is convex), and the object ends after the first row
// below it.
void DrawObjectsCInnerLoop(Vector* corner, const Vector* stepAcross, const Vector* stepDown,
                           LONG depth, const ObjectSpec* object, LONG vLimit, LONG uLimit) {
    const ChunkyDisplay* cb = mycb;
    const LONG vw = cb->ViewRight - cb->ViewLeft;
    const LONG vh = cb->ViewBottom - cb->ViewTop;
    const LONG shift = object->SpriteShift;
    // 2. Texels are addressed from the frame's bottom row.
    const std::ptrdiff_t frameSize = std::ptrdiff_t(object->SpriteHeight) << shift;
    const UBYTE* base = object->Pixels + (std::ptrdiff_t(object->SpriteHeight - 1) << shift) +
                        std::ptrdiff_t(object->Frame) * frameSize;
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
                    if (depth < *e) {
                        const UBYTE t = base[(u >> 8) - (std::ptrdiff_t(v >> 8) << shift)];
                        if (t != 0) {
                            d[0] = palette[4 * t + 1];
                            d[1] = palette[4 * t + 2];
                            d[2] = palette[4 * t + 3];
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
        // 5.
        corner->Y = AddWrap(corner->Y, stepDown->Y);
        corner->Z = AddWrap(corner->Z, stepDown->Z);
    }
}

void DrawObjects() {
    if (!mycb || !ZBuffer || !ObjectList.lh_Head) return;
    // 1. The viewport.
    const LONG vw = mycb->ViewRight - mycb->ViewLeft;
    const LONG vh = mycb->ViewBottom - mycb->ViewTop;
    // 2. Past the leading objects of higher priority; the list is sorted.
    Node* n = ObjectList.lh_Head;
    while (n->ln_Succ && n->ln_Pri > ViewSpec.MaxObjectPriority)
        n = n->ln_Succ;
    // 3-15. Every object from there on, in list order.
    for (; n->ln_Succ; n = n->ln_Succ) {
        const auto* object = reinterpret_cast<const ObjectSpec*>(n);
        ObjectSetUp s;
        if (!SetUpObject(object, vw, vh, &s)) continue;
        DrawObjectsCInnerLoop(&s.Corner, &s.StepAcross, &s.StepDown, s.Depth, object,
                              ShlWrap(object->SpriteHeight, 8), ShlWrap(object->SpriteWidth, 8));
    }
}
