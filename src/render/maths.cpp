// Fixed-point maths: the scaled sine and cosine RSin and RCos (in double
// precision, truncated as the PowerPC converts), rotation by roll, pitch and
// yaw, and the vector sums and scaling. Called by the field of vision, the
// renderers' per-frame set-ups, the vehicles and the objects.
#include "render/maths.h"

#include <cmath>

namespace {

// Angle units per radian (2 × pi × this is 2880.00002).
constexpr double UnitsPerRadian = 458.36624;

} // namespace

LONG TruncToLong(double value) {
    if (std::isnan(value)) return -0x7FFFFFFF - 1;
    if (value >= 2147483647.0) return 0x7FFFFFFF;
    if (value <= -2147483648.0) return -0x7FFFFFFF - 1;
    return static_cast<LONG>(value);
}

LONG RSin(LONG magnitude, LONG angle) {
    double s = std::sin(static_cast<double>(angle) / UnitsPerRadian);
    return TruncToLong(s * static_cast<double>(magnitude));
}

LONG RCos(LONG magnitude, LONG angle) {
    double c = std::cos(static_cast<double>(angle) / UnitsPerRadian);
    return TruncToLong(c * static_cast<double>(magnitude));
}

void Rotate(Vector* v, LONG a0, LONG a1, LONG a2) {
    double r0 = static_cast<double>(a0) / UnitsPerRadian;
    double r1 = static_cast<double>(a1) / UnitsPerRadian;
    double r2 = static_cast<double>(a2) / UnitsPerRadian;
    double s0 = std::sin(r0), c0 = std::cos(r0);
    double s1 = std::sin(r1), c1 = std::cos(r1);
    double s2 = std::sin(r2), c2 = std::cos(r2);
    double x = v->X, y = v->Y, z = v->Z;

    // Bank about the forward axis, in the (Y, Z) plane.
    double y1 = y * c0 - z * s0;
    double z1 = y * s0 + z * c0;
    // Pitch about the sideways axis, in the (Z, X) plane.
    double z2 = z1 * c1 - x * s1;
    double x2 = z1 * s1 + x * c1;
    // Heading about the vertical axis, in the (X, Y) plane.
    double x3 = x2 * c2 - y1 * s2;
    double y3 = x2 * s2 + y1 * c2;

    v->X = TruncToLong(x3);
    v->Y = TruncToLong(y3);
    v->Z = TruncToLong(z2);
}

void AddVectors(const Vector* source, Vector* destination) {
    destination->X = AddWrap(destination->X, source->X);
    destination->Y = AddWrap(destination->Y, source->Y);
    destination->Z = AddWrap(destination->Z, source->Z);
}

void SubVectors(const Vector* source, Vector* destination) {
    destination->X = SubWrap(destination->X, source->X);
    destination->Y = SubWrap(destination->Y, source->Y);
    destination->Z = SubWrap(destination->Z, source->Z);
}

void ScaleVector(Vector* v, LONG multiplier, LONG divisor) {
    LONG* components[] = {&v->X, &v->Y, &v->Z};
    for (LONG* c : components) {
        LONG product = MulWrap(*c, multiplier);
        *c = divisor != 0 ? DivWrap(product, divisor) : product;
    }
}
