// Fixed-point maths: integer vectors, scaled sine and cosine, rotation.
//
// Angles are signed 32-bit integers of 2880 units a turn (1/8 degree); one
// radian is 458.36624 units. World X and Y are horizontal (16384 units a map
// cell), Z points up (8192 units a height step). The camera frame has X
// forward, Y to the left and Z up.
#pragma once

#include "amiga/exec.h"

// The value of pi the engine computes angles with (the field of vision, the
// chase camera's direction).
constexpr double Pi = 3.141592653589789;

// A turn and half a turn, in angle units.
constexpr LONG UnitsPerTurn = 2880;
constexpr LONG HalfTurn = UnitsPerTurn / 2;

struct Vector {
    LONG X, Y, Z;
};

// 32-bit two's-complement arithmetic that wraps on overflow, as the engine's
// integer steps do.
inline LONG AddWrap(LONG a, LONG b) {
    return static_cast<LONG>(ULONG(a) + ULONG(b));
}
inline LONG SubWrap(LONG a, LONG b) {
    return static_cast<LONG>(ULONG(a) - ULONG(b));
}
inline LONG MulWrap(LONG a, LONG b) {
    return static_cast<LONG>(ULONG(a) * ULONG(b));
}
inline LONG NegWrap(LONG a) {
    return static_cast<LONG>(0u - ULONG(a));
}
inline LONG ShlWrap(LONG a, int bits) {
    return static_cast<LONG>(ULONG(a) << bits);
}
// 16-bit two's-complement addition that wraps, for the view record's WORD
// fields.
inline WORD AddWrapWord(WORD a, LONG b) {
    return static_cast<WORD>(static_cast<UWORD>(ULONG(a) + ULONG(b)));
}
// Signed division truncating toward zero; the one quotient that does not fit
// (-2^31 / -1) wraps to -2^31.
inline LONG DivWrap(LONG a, LONG b) {
    return b == -1 ? NegWrap(a) : a / b;
}

// An angle brought into 0..2879: while it is negative add a turn, then the
// remainder of division by a turn.
inline LONG NormaliseAngle(LONG angle) {
    while (angle < 0)
        angle += UnitsPerTurn;
    return angle % UnitsPerTurn;
}

// A difference of two world positions along X or Y (a SubWrap of the two)
// taken the short way across the seam of the repeating world: the world
// repeats every 2^24 units, and a difference beyond 2^23 - 1 either way moves
// by 2^24 - 1, once. The objects' and the chase camera's differences.
inline double ShortestWay(double difference) {
    constexpr double HalfWorld = 8388607.0;
    constexpr double WorldWrap = 16777215.0;
    if (difference > HalfWorld) difference -= WorldWrap;
    if (difference < -HalfWorld) difference += WorldWrap;
    return difference;
}

// A double truncated toward zero into an int32; values beyond the range
// saturate and NaN gives the lowest value, as the PowerPC's conversion does.
LONG TruncToLong(double value);

// magnitude × sin(angle) and magnitude × cos(angle), truncated toward zero.
LONG RSin(LONG magnitude, LONG angle);
LONG RCos(LONG magnitude, LONG angle);

// Rotates v in place: by a0 in the (Y, Z) plane, then a1 in (Z, X), then a2
// in (X, Y). Rotate(v, Roll, Pitch, Yaw) turns a camera-frame vector into the
// world frame.
void Rotate(Vector* v, LONG a0, LONG a1, LONG a2);

// destination += source; destination -= source (component by component).
void AddVectors(const Vector* source, Vector* destination);
void SubVectors(const Vector* source, Vector* destination);
// Each component becomes component × multiplier / divisor, or just
// component × multiplier when divisor is 0.
void ScaleVector(Vector* v, LONG multiplier, LONG divisor);
