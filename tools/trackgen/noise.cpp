// Tiled gradient noise (Perlin's construction with hashed gradients).
#include "noise.h"

#include "random.h"

#include <algorithm>
#include <cmath>

namespace trackgen {
namespace {

// The first and second derivatives are zero at t = 0 and 1, so neighbouring cells join without a
// crease; Fade(0.5) is 0.5.
double Fade(double t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// One of 16 unit gradient directions for a wrapped lattice point.
const double* Gradient(int wx, int wy, std::uint32_t seed) {
    static const double kDirections[16][2] = {
        {1, 0},  {0.92388, 0.38268},   {0.70711, 0.70711},   {0.38268, 0.92388},
        {0, 1},  {-0.38268, 0.92388},  {-0.70711, 0.70711},  {-0.92388, 0.38268},
        {-1, 0}, {-0.92388, -0.38268}, {-0.70711, -0.70711}, {-0.38268, -0.92388},
        {0, -1}, {0.38268, -0.92388},  {0.70711, -0.70711},  {0.92388, -0.38268}};
    // The mask keeps the low four bits, an index of 0..15, and must match the table's size.
    return kDirections[Hash3(wx, wy, seed) & 15];
}

int WrapLattice(int i, int period) {
    // The remainder keeps the sign of i: -1 with period 8 stays -1, then becomes 7.
    i %= period;
    return i < 0 ? i + period : i;
}

} // namespace

double TiledNoise(double x, double y, int period, std::uint32_t seed) {
    double fx = std::floor(x), fy = std::floor(y);
    double dx = x - fx, dy = y - fy;
    int x0 = WrapLattice(static_cast<int>(fx), period),
        y0 = WrapLattice(static_cast<int>(fy), period);
    // With period 4, x0 = 3 gets x1 = 0, so the last cell shares the first one's gradients and the
    // noise tiles.
    int x1 = x0 + 1 == period ? 0 : x0 + 1, y1 = y0 + 1 == period ? 0 : y0 + 1;
    double u = Fade(dx), v = Fade(dy);
    const double* ga = Gradient(x0, y0, seed);
    const double* gb = Gradient(x1, y0, seed);
    const double* gc = Gradient(x0, y1, seed);
    const double* gd = Gradient(x1, y1, seed);
    // Each gradient is dotted with the offset from its own corner, hence the - 1 for the far ones.
    double a = ga[0] * dx + ga[1] * dy;
    double b = gb[0] * (dx - 1) + gb[1] * dy;
    double c = gc[0] * dx + gc[1] * (dy - 1);
    double d = gd[0] * (dx - 1) + gd[1] * (dy - 1);
    double top = a + (b - a) * u, bottom = c + (d - c) * u;
    // Unit gradients give at most about 0.707, so the square root of 2 stretches the result to
    // about -1..1.
    return (top + (bottom - top) * v) * 1.41421356;
}

double Fbm(double x, double y, int size, int base, int octaves, double gain, std::uint32_t seed) {
    double sum = 0, amplitude = 1, total = 0;
    int cells = base;
    for (int octave = 0; octave < octaves; octave++) {
        // With size 512 and base 4, x = 512 lands on lattice point 4, which wraps to 0.
        double scale = static_cast<double>(cells) / size;
        sum += amplitude * TiledNoise(x * scale, y * scale, cells, seed + octave * 1013);
        total += amplitude;
        amplitude *= gain;
        cells *= 2;
    }
    // Needs at least one octave, or this divides zero by zero.
    return sum / total;
}

double RidgedFbm(double x, double y, int size, int base, int octaves, double gain,
                 std::uint32_t seed) {
    double sum = 0, amplitude = 1, total = 0, weight = 1;
    int cells = base;
    for (int octave = 0; octave < octaves; octave++) {
        double scale = static_cast<double>(cells) / size;
        double n = 1.0 - std::fabs(TiledNoise(x * scale, y * scale, cells, seed + octave * 7919));
        n *= n;
        sum += amplitude * n * weight;
        total += amplitude;
        // Each octave is weighted by the ridge before it, so detail gathers on crests: n = 0.4
        // gives 0.6, and from 2/3 up the weight is 1.
        weight = std::clamp(n * 1.5, 0.0, 1.0);
        amplitude *= gain;
        cells *= 2;
    }
    return sum / total;
}

} // namespace trackgen
