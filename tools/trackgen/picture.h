// Pictures in the engine's picture layout: a 1024-byte palette, then one
// colour index per pixel, row after row, no header.
#pragma once

#include "colour.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace trackgen {

// A true-colour picture being drawn; covered marks pixels that are not
// transparent (for sprites).
struct Canvas {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    std::vector<float> cover;
    Canvas(int w, int h, Rgb fill = {}, float coverFill = 1.0f)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill),
          cover(static_cast<std::size_t>(w) * h, coverFill) {}
    Rgb& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    float& CoverAt(int x, int y) { return cover[static_cast<std::size_t>(y) * width + x]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

struct IndexedPicture {
    int width = 0, height = 0;
    Palette palette{};
    std::vector<std::uint8_t> pixels;
    // The file image: palette then pixels.
    std::vector<std::uint8_t> Bytes() const;
};

// Quantises a canvas to a picture with its own palette. With transparent
// set, index 0 is kept for pixels whose cover is below one half and the
// colours use entries 1..255.
IndexedPicture Quantise(const Canvas& canvas, bool transparent);

} // namespace trackgen
