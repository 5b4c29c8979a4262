#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ostream>

#include "render/maths.h"

// Vectors compare and print as wholes in the failure messages.
static bool operator==(const Vector& a, const Vector& b) {
    return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
}
static std::ostream& operator<<(std::ostream& out, const Vector& v) {
    return out << "(" << v.X << ", " << v.Y << ", " << v.Z << ")";
}

namespace {

struct TrigCase {
    LONG Magnitude, Angle, Sin, Cos;
};

// Truncation toward zero: 1000 sin 30° is 499.99999... with the engine's
// radian constant, and negative products truncate up.
TEST(RSinRCos, TruncateTowardZero) {
    const TrigCase cases[] = {
        {1000, 240, 499, 866},    {1000, 480, 866, 500},  {100, -1, 0, 99},
        {-1000, 240, -499, -866}, {16384, 720, 16383, 0},
    };
    for (const TrigCase& c : cases) {
        EXPECT_EQ(RSin(c.Magnitude, c.Angle), c.Sin)
            << "RSin(" << c.Magnitude << ", " << c.Angle << ")";
        EXPECT_EQ(RCos(c.Magnitude, c.Angle), c.Cos)
            << "RCos(" << c.Magnitude << ", " << c.Angle << ")";
    }
}

TEST(RSinRCos, ZeroAngleGivesZeroAndTheMagnitude) {
    for (LONG m : {0, 1, -1, 16384, -77777, INT_MAX, INT_MIN}) {
        EXPECT_EQ(RSin(m, 0), 0) << "magnitude " << m;
        EXPECT_EQ(RCos(m, 0), m) << "magnitude " << m;
    }
}

TEST(RSinRCos, AnglesAreNotNormalised) {
    // One turn is 2880.00002 units, so whole turns are not exactly neutral.
    EXPECT_EQ(RCos(1000, 2880), 999);
    EXPECT_EQ(RCos(1000, -2880), 999);
    EXPECT_EQ(RSin(1000, 2880 + 240), 499);
}

struct RotateCase {
    Vector In;
    LONG A0, A1, A2;
    Vector Out;
};

TEST(Rotate, TurnsByEachAngleInItsPlaneInOrder) {
    const RotateCase cases[] = {
        {{16384, 0, 0}, 0, 0, 240, {14188, 8191, 0}},       // yaw: forward turns toward +Y
        {{16384, 0, 0}, 0, 240, 0, {14188, 0, -8191}},      // pitch: forward tilts down
        {{0, 16384, 0}, 240, 0, 0, {0, 14188, 8191}},       // roll: left side rises
        {{16384, 0, 0}, 0, 240, 240, {12288, 7094, -8191}}, // pitch before yaw
        {{123, -456, 789}, 0, 0, 0, {123, -456, 789}},
        {{INT_MAX, INT_MIN, -1}, 0, 0, 0, {INT_MAX, INT_MIN, -1}},
    };
    for (const RotateCase& c : cases) {
        Vector v = c.In;
        Rotate(&v, c.A0, c.A1, c.A2);
        EXPECT_EQ(v, c.Out) << "Rotate(" << c.In << ", " << c.A0 << ", " << c.A1 << ", " << c.A2
                            << ")";
    }
}

TEST(Rotate, SaturatesResultsBeyondThe32BitRange) {
    // (2^31 - 1, 2^31 - 1) turned by about -45° has an X of about 3.04e9 and
    // a Y near 0; turned the other way, a Y of about 3.04e9 and an X near 0.
    Vector v{INT_MAX, INT_MAX, 0};
    Rotate(&v, 0, 0, -360);
    EXPECT_EQ(v.X, INT_MAX);
    EXPECT_LT(std::abs(v.Y), 100);
    Vector w{-INT_MAX, -INT_MAX, 0};
    Rotate(&w, 0, 0, 360);
    EXPECT_LT(std::abs(w.X), 100);
    EXPECT_EQ(w.Y, INT_MIN);
}

TEST(Vectors, AddAndSubtractChangeOnlyTheDestination) {
    Vector a{1, -2, 3}, b{10, 20, 30};
    AddVectors(&a, &b);
    EXPECT_EQ(b, (Vector{11, 18, 33}));
    EXPECT_EQ(a, (Vector{1, -2, 3}));
    SubVectors(&a, &b);
    SubVectors(&a, &b);
    EXPECT_EQ(b, (Vector{9, 22, 27}));
    EXPECT_EQ(a, (Vector{1, -2, 3}));
}

TEST(Vectors, ArithmeticWrapsAt32Bits) {
    Vector one{1, -1, INT_MIN}, v{INT_MAX, INT_MIN, INT_MIN};
    AddVectors(&one, &v);
    EXPECT_EQ(v, (Vector{INT_MIN, INT_MAX, 0}));
    Vector w{INT_MIN, 0, 0};
    SubVectors(&one, &w);
    EXPECT_EQ(w, (Vector{INT_MAX, 1, INT_MIN}));
}

struct ScaleCase {
    Vector In;
    LONG Multiplier, Divisor;
    Vector Out;
};

TEST(ScaleVector, MultipliesThenDividesTruncating) {
    const ScaleCase cases[] = {
        {{7, -7, 0}, 1, 2, {3, -3, 0}},
        {{5, -6, 100000}, 2, 0, {10, -12, 200000}},
        {{-9, 9, 1}, 3, -4, {6, -6, 0}},
        // The product wraps before the division.
        {{0x40000000, 1, 0}, 4, 1, {0, 4, 0}},
        {{0x40000000, 0x7FFFFFFF, 0}, 2, 0, {INT_MIN, -2, 0}},
        // The one quotient beyond the range wraps.
        {{INT_MIN, 2, 0}, 1, -1, {INT_MIN, -2, 0}},
    };
    for (const ScaleCase& c : cases) {
        Vector v = c.In;
        ScaleVector(&v, c.Multiplier, c.Divisor);
        EXPECT_EQ(v, c.Out) << "ScaleVector(" << c.In << ", " << c.Multiplier << ", " << c.Divisor
                            << ")";
    }
}

// Differences wrap at 2^23 - 1 by 2^24 - 1 (one less than the world), once,
// whatever their size.
TEST(ShortestWay, WrapsBeyondHalfTheWorldOnce) {
    const struct {
        double Difference, Shortest;
    } cases[] = {
        {0, 0},
        {8388607, 8388607},
        {-8388607, -8388607},
        {8388608, -8388607},
        {-8388608, 8388607},
        {16777215, 0},
        {16777216, 1},
        {INT_MAX, 2147483647.0 - 16777215},
        {INT_MIN, -2147483648.0 + 16777215},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortestWay(c.Difference), c.Shortest) << "ShortestWay(" << c.Difference << ")";
}

} // namespace
