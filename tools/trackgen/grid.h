// A square grid of values that repeats in both directions, as the terrain
// map does. Used for heights, light and masks while a track is built.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace trackgen {

// The size of a track's source grids (heights and colours): 512 × 512.
constexpr int kGridSize = 512;

template <typename T> class Grid {
  public:
    explicit Grid(int size = kGridSize, T fill = T{}) : size_(size), cells_(size * size, fill) {}
    int Size() const { return size_; }
    T& At(int x, int y) { return cells_[Index(x, y)]; }
    const T& At(int x, int y) const { return cells_[Index(x, y)]; }
    T* Data() { return cells_.data(); }
    const T* Data() const { return cells_.data(); }
    std::vector<T>& Cells() { return cells_; }
    const std::vector<T>& Cells() const { return cells_; }

    // Bilinear sample at a fractional position, wrapping.
    double Sample(double x, double y) const {
        double fx = std::floor(x), fy = std::floor(y);
        int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        double tx = x - fx, ty = y - fy;
        double a = At(ix, iy), b = At(ix + 1, iy), c = At(ix, iy + 1), d = At(ix + 1, iy + 1);
        return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
    }

  private:
    int Wrap(int v) const {
        v %= size_;
        return v < 0 ? v + size_ : v;
    }
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(Wrap(y)) * size_ + Wrap(x);
    }
    int size_;
    std::vector<T> cells_;
};

using FloatGrid = Grid<float>;

inline double Clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}
inline double SmoothStep(double edge0, double edge1, double x) {
    double t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}
inline double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

} // namespace trackgen
