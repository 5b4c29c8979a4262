// Colours, palettes in the engine's 1024-byte layout, and colour
// quantisation for pictures.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace trackgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

inline Rgb operator+(Rgb a, Rgb b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgb operator-(Rgb a, Rgb b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b};
}
inline Rgb operator*(Rgb a, double k) {
    return {a.r * k, a.g * k, a.b * k};
}
inline Rgb operator*(Rgb a, Rgb b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}
Rgb Mix(Rgb a, Rgb b, double t);
// From 0xRRGGBB.
Rgb Hex(std::uint32_t rgb);
double Luma(Rgb c);
double Distance(Rgb a, Rgb b);

// 8-bit colour, as stored in palettes.
struct Rgb8 {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb8&) const = default;
};
Rgb8 ToRgb8(Rgb c);
inline Rgb FromRgb8(Rgb8 c) {
    return {double(c.r), double(c.g), double(c.b)};
}

// 256 entries; written as 4 bytes each (0, red, green, blue).
using Palette = std::array<Rgb8, 256>;
void AppendPalette(const Palette& palette, std::vector<std::uint8_t>& out);

// Chooses at most count colours for the given pixels (median cut refined by
// a few rounds of k-means) and returns them; deterministic.
std::vector<Rgb8> ChoosePalette(std::span<const Rgb8> pixels, int count);
// Index of the nearest palette entry among entries first..last-1.
int NearestEntry(const Palette& palette, Rgb8 colour, int first, int last);

} // namespace trackgen
