// Gradient noise that tiles over the track grid, and fractal sums of it.
#pragma once

#include <cstdint>

namespace trackgen {

// Gradient noise in about -1..1 over a lattice of period cells that repeats
// every period lattice cells; x and y are in lattice units.
double TiledNoise(double x, double y, int period, std::uint32_t seed);

// Fractal sum over a grid of size samples: the first octave has base lattice
// cells across the grid, each further octave twice as many at gain times
// the amplitude. Result normalised to about -1..1. Tiles over size.
double Fbm(double x, double y, int size, int base, int octaves, double gain, std::uint32_t seed);

// Ridged fractal: sharp crests where the noise crosses zero, 0..1.
double RidgedFbm(double x, double y, int size, int base, int octaves, double gain,
                 std::uint32_t seed);

} // namespace trackgen
