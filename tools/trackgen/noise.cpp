// Tiled gradient noise (Perlin's construction with hashed gradients).
#include "noise.h"

#include "random.h"

#include <algorithm>
#include <cmath>

namespace trackgen {
namespace {

double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Gradient at a lattice point: one of 16 unit directions.
double Dot(int ix, int iy, int period, std::uint32_t seed, double dx, double dy) {
    int wx = ((ix % period) + period) % period;
    int wy = ((iy % period) + period) % period;
    static const double kDirections[16][2] = {
        {1, 0},           {0.92388, 0.38268},   {0.70711, 0.70711},   {0.38268, 0.92388},
        {0, 1},           {-0.38268, 0.92388},  {-0.70711, 0.70711},  {-0.92388, 0.38268},
        {-1, 0},          {-0.92388, -0.38268}, {-0.70711, -0.70711}, {-0.38268, -0.92388},
        {0, -1},          {0.38268, -0.92388},  {0.70711, -0.70711},  {0.92388, -0.38268}};
    const double* g = kDirections[Hash3(wx, wy, seed) & 15];
    return g[0] * dx + g[1] * dy;
}

} // namespace

double TiledNoise(double x, double y, int period, std::uint32_t seed) {
    double fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    double dx = x - fx, dy = y - fy;
    double u = Fade(dx), v = Fade(dy);
    double a = Dot(ix, iy, period, seed, dx, dy);
    double b = Dot(ix + 1, iy, period, seed, dx - 1, dy);
    double c = Dot(ix, iy + 1, period, seed, dx, dy - 1);
    double d = Dot(ix + 1, iy + 1, period, seed, dx - 1, dy - 1);
    double top = a + (b - a) * u, bottom = c + (d - c) * u;
    return (top + (bottom - top) * v) * 1.41421356;
}

double Fbm(double x, double y, int size, int base, int octaves, double gain, std::uint32_t seed) {
    double sum = 0, amplitude = 1, total = 0;
    int cells = base;
    for (int octave = 0; octave < octaves; octave++) {
        double scale = static_cast<double>(cells) / size;
        sum += amplitude * TiledNoise(x * scale, y * scale, cells, seed + octave * 1013);
        total += amplitude;
        amplitude *= gain;
        cells *= 2;
    }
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
        weight = std::clamp(n * 1.5, 0.0, 1.0);
        amplitude *= gain;
        cells *= 2;
    }
    return sum / total;
}

} // namespace trackgen
