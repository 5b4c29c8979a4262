// Shared files of a track folder.
#include "shared_files.h"

#include "grid.h"
#include "noise.h"
#include "sprites.h"

#include <algorithm>
#include <cmath>

namespace trackgen {

namespace {

constexpr int kDisplayWidth = 106, kDisplayHeight = 256;
constexpr int kPictureWidth = 320, kPictureHeight = 256;

// The view rectangle of view size s on the 106 × 256 display.
struct ViewRect {
    int left, top, right, bottom;
};
ViewRect ViewOf(int size) {
    int left = kDisplayWidth * size / 22, top = kDisplayHeight * size / 22;
    return {left, top, kDisplayWidth - left, kDisplayHeight - top};
}

// Rows of 8 cells, '#' lit: a half-filled circle for contrast, a sun for
// brightness, a gamma letter. The engine draws the bar right after column 7,
// so that column stays dark to keep glyph and bar apart.
constexpr const char* kGlyphs[4][7] = {
    {"..###...", ".#.###..", "#..####.", "#..####.", "#..####.", ".#.###..", "..###..."},
    {"#..#..#.", ".#.#.#..", "..###...", "#######.", "..###...", ".#.#.#..", "#..#..#."},
    {"#.....#.", ".#...#..", "..#.#...", "...#....", "..#.#...", "..#.#...", "...#...."},
    {"........", "........", "........", "........", "........", "........", "........"},
};

} // namespace

IndexedPicture MakeBackground() {
    Canvas display(kDisplayWidth, kDisplayHeight);
    for (int y = 0; y < kDisplayHeight; y++)
        for (int x = 0; x < kDisplayWidth; x++) {
            double u = (x + 0.5) / kDisplayWidth - 0.5, v = (y + 0.5) / kDisplayHeight - 0.5;
            Rgb base = Mix(Hex(0x34404E), Hex(0x1A2028), Clamp01(y / double(kDisplayHeight)));
            double vignette = 1 - 0.55 * std::min(1.0, (u * u + v * v) * 2.2) * 0 -
                              0.35 * (std::max(std::fabs(u), std::fabs(v)) * 2);
            double brushed = 0.05 * TiledNoise(x * 0.6, y * 0.08, 256, 7) +
                             0.03 * TiledNoise(x * 2.0, y * 0.5, 256, 8);
            display.At(x, y) = base * std::clamp(1.15 * vignette + brushed, 0.2, 1.5);
        }
    // A bevelled groove just outside every view size: dark on the view's
    // edge, a highlight one pixel further out.
    for (int size = 1; size <= 10; size++) {
        ViewRect r = ViewOf(size);
        auto shade = [&](int x, int y, double k) {
            if (x >= 0 && y >= 0 && x < kDisplayWidth && y < kDisplayHeight)
                display.At(x, y) = display.At(x, y) * k;
        };
        for (int x = r.left - 2; x <= r.right + 1; x++) {
            shade(x, r.top - 1, 0.55);
            shade(x, r.bottom, 0.55);
            shade(x, r.top - 2, 1.3);
            shade(x, r.bottom + 1, 1.18);
        }
        for (int y = r.top - 1; y <= r.bottom; y++) {
            shade(r.left - 1, y, 0.55);
            shade(r.right, y, 0.55);
            shade(r.left - 2, y, 1.25);
            shade(r.right + 1, y, 1.12);
        }
    }
    // Widen: picture column X shows where the engine's draw puts it.
    Canvas picture(kPictureWidth, kPictureHeight);
    for (int y = 0; y < kPictureHeight; y++)
        for (int x = 0; x < kPictureWidth; x++) {
            int chunky = std::min(kDisplayWidth - 1, (x * 256 + 255) / 772);
            while (chunky > 0 && ((chunky * 772) >> 8) > x)
                chunky--;
            picture.At(x, y) = display.At(chunky, y);
        }
    return Quantise(picture, false);
}

Bytes MakeGlyphSheet() {
    Bytes sheet(7 * 32, 0);
    for (int g = 0; g < 4; g++)
        for (int r = 0; r < 7; r++)
            for (int c = 0; c < 8; c++)
                if (kGlyphs[g][r][c] == '#') sheet[r * 32 + g * 8 + c] = 0xFF;
    return sheet;
}

IndexedPicture MakeWaveMap() {
    IndexedPicture picture;
    picture.width = picture.height = 256;
    for (int i = 0; i < 256; i++)
        picture.palette[i] = ToRgb8(Mix(Hex(0x0A2A4A), Hex(0xA8D8F0), i / 255.0));
    picture.pixels.resize(256 * 256);
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++) {
            double n = 0.5 + 0.25 * std::sin(2 * 3.14159265358979 * (x + 2 * y) / 128.0) +
                       0.25 * TiledNoise(x / 32.0, y / 32.0, 8, 3);
            picture.pixels[y * 256 + x] =
                static_cast<std::uint8_t>(std::clamp(n * 255, 0.0, 255.0));
        }
    return picture;
}

std::vector<OutputFile> SharedFiles() {
    return {{kWaveMapName, MakeWaveMap().Bytes()},
            {kBackgroundName, MakeBackground().Bytes()},
            {kGlyphSheetName, MakeGlyphSheet()},
            {kCarName, DrawCar().Bytes()}};
}

} // namespace trackgen
