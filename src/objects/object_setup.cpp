// The billboard renderer's set-up: the camera's frame once a frame, then for
// each object its corner and steps in texel coordinates and its depth.
// DrawObjects calls it before each object's pixel walk (draw_objects.cpp);
// tests and benchmarks call it through object_setup.h.
#include <cmath>
#include <initializer_list>

#include "objects/object_setup.h"
#include "objects/objects.h"
#include "render/maths.h"
#include "render/view.h"

namespace {

constexpr double UnitsPerRadian = 458.36624; // angle units per radian
constexpr double NearestDepth = 16384.0;     // one map cell: nearer objects are not drawn
constexpr LONG BillboardTurn = 2879;         // the (across, up) turn is by 2879 - Roll
constexpr LONG SmallestSize = 256;           // narrower or lower billboards would divide by zero

// component × depth / FocalLength, truncated toward zero.
LONG ToDepth(LONG component, double depth) {
    return TruncToLong(component * depth / ViewSpec.FocalLength);
}

// (scale × value) / divisor in 32-bit integers, as the texel conversion does.
LONG ToTexels(LONG scale, LONG value, LONG divisor) {
    return DivWrap(MulWrap(scale, value), divisor);
}

} // namespace

ObjectFrame SetUpObjectFrame(LONG vw, LONG vh) {
    ObjectFrame f;
    // 6-7. Heading and pitch.
    const double yaw = ViewSpec.Yaw / UnitsPerRadian;
    const double pitch = ViewSpec.Pitch / UnitsPerRadian;
    f.CosYaw = std::cos(yaw);
    f.SinYaw = std::sin(yaw);
    f.CosPitch = std::cos(pitch);
    f.SinPitch = std::sin(pitch);
    // 9-10. One pixel across and one row down on the projection window,
    // turned with the bank.
    f.A = {0, vw > 0 ? PixelStep(ViewSpec.ScreenWidth, vw) : 0, 0};
    f.B = {0, 0, vh > 0 ? PixelStep(NegWrap(ViewSpec.ScreenHeight), vh) : 0};
    Rotate(&f.A, BillboardTurn - ViewSpec.Roll, 0, 0);
    Rotate(&f.B, BillboardTurn - ViewSpec.Roll, 0, 0);
    // 11. The top-left pixel: the axis crosses half-way across, a third down.
    f.C = {0, SubWrap(MulWrap(-vw, f.A.Y) >> 1, DivWrap(MulWrap(vh, f.B.Y), 3)),
           SubWrap(MulWrap(-vw, f.A.Z) >> 1, DivWrap(MulWrap(vh, f.B.Z), 3))};
    return f;
}

bool SetUpObject(const ObjectSpec* object, const ObjectFrame& frame, LONG vw, LONG vh,
                 ObjectSetUp* out) {
    const LONG w = object->Width;
    const LONG h = object->Height;
    if (!object->Pixels || !object->Palette) return false; // no picture: nothing to draw
    if (w < SmallestSize || h < SmallestSize || vw <= 0 || vh <= 0) return false;
    // 4-5. Differences, across the seam of the repeating map.
    const double dx = ShortestWay(double(SubWrap(object->X, ViewSpec.X)));
    const double dy = ShortestWay(double(SubWrap(object->Y, ViewSpec.Y)));
    const double dz = double(SubWrap(object->Z, ViewSpec.Z));
    // 6-7. Into the camera frame: heading, then pitch.
    const double fwd = dx * frame.CosYaw + dy * frame.SinYaw;
    const double side = -dx * frame.SinYaw + dy * frame.CosYaw;
    const double up = dz * frame.CosPitch + fwd * frame.SinPitch;
    const double depth = -dz * frame.SinPitch + fwd * frame.CosPitch;
    // 8. Too near, or behind.
    if (depth <= NearestDepth) return false;
    // 12. To the object's depth, in world units from the billboard's left
    // and bottom edges; each whole expression truncated once.
    // (The across components first: step 13 needs only those.)
    Vector a = frame.A, b = frame.B, c = frame.C;
    a.Y = ToDepth(a.Y, depth);
    b.Y = ToDepth(b.Y, depth);
    c.Y = TruncToLong(c.Y * depth / ViewSpec.FocalLength + side + (w >> 1));
    // 13. Both left corners right of the billboard, or both right corners left of it.
    const LONG u0 = c.Y;
    const LONG right = AddWrap(u0, MulWrap(vw, a.Y));
    if (u0 > w && AddWrap(u0, MulWrap(vh, b.Y)) > w) return false;
    if (right < 0 && AddWrap(right, MulWrap(vh, b.Y)) < 0) return false;
    for (Vector* v : {&a, &b}) {
        v->X = ToDepth(v->X, depth);
        v->Z = ToDepth(v->Z, depth);
    }
    c.X = ToDepth(c.X, depth);
    c.Z = TruncToLong(c.Z * depth / ViewSpec.FocalLength - up + (h >> 1));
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

bool SetUpObject(const ObjectSpec* object, LONG vw, LONG vh, ObjectSetUp* out) {
    return SetUpObject(object, SetUpObjectFrame(vw, vh), vw, vh, out);
}
