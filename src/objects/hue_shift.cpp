// Colour conversion and hue shifting of palettes.
#include "objects/hue_shift.h"

#include "render/maths.h"
#include "track/track.h"

namespace {

constexpr LONG HueTurn = 1536;

// The channels (r, g, b) of each 256-unit hue sector, each in -255..0 as
// k × hue + c, for hues below Limit. The green-to-cyan and blue-to-magenta
// sectors rise from 767 and 1279 (the analysis uses 768 and 1280).
struct SectorRow {
    double Limit;
    double K[3];
    double C[3];
};
constexpr SectorRow Sectors[] = {
    {256, {0, 1, 0}, {0, -255, -255}},   {512, {-1, 0, 0}, {256, 0, -255}},
    {768, {0, 0, 1}, {-255, 0, -767}},   {1024, {0, -1, 0}, {-255, 768, 0}},
    {1280, {1, 0, 0}, {-1279, -255, 0}}, {1536, {0, 0, -1}, {0, -255, 1280}},
};

double Clamp255(double x) {
    return x < 0 ? 0 : x > 255 ? 255 : x;
}

} // namespace

void ChangeHSV(LONG* colour, double hueShift, double saturationScale, float valueScale) {
    const double scaleOfValue = valueScale;
    // 1-2. The channels and the largest of them.
    double c[3] = {double(colour[0]), double(colour[1]), double(colour[2])};
    double max = c[0] > c[1] ? c[0] : c[1];
    max = max > c[2] ? max : c[2];
    double hue = 0;
    double saturation = 0;
    if (max > 0) {
        // 4. Every channel into -255..0, the largest exactly 0.
        for (double& x : c)
            x = x * 255 / max - 255;
        double min = c[0] < c[1] ? c[0] : c[1];
        min = min < c[2] ? min : c[2];
        saturation = -min;
        if (saturation > 0) {
            // 5. The smallest channel to -255; three tests, each overriding.
            for (double& x : c)
                x = x * 255 / saturation;
            const double r = c[0], g = c[1], b = c[2];
            if (r == 0) hue = b == -255 ? g + 255 : 1280 - b;
            if (g == 0) hue = b == -255 ? 256 - r : b + 768;
            if (b == 0) hue = r == -255 ? 768 - g : r + 1280;
        }
    }
    // 6. The turn, one correction each way.
    hue = hue + hueShift;
    if (hue < 0) hue += HueTurn;
    if (hue >= HueTurn) hue -= HueTurn;
    // 7. The scales.
    saturation = Clamp255(saturation * saturationScale / 256);
    const double value = Clamp255(max * scaleOfValue / 256);
    // 8. Channels from the hue's sector; a hue outside the turn keeps them.
    if (hue >= 0) {
        for (const SectorRow& row : Sectors) {
            if (hue < row.Limit) {
                for (int i = 0; i < 3; ++i)
                    c[i] = row.K[i] * hue + row.C[i];
                break;
            }
        }
    }
    // 9-10. Saturation, then value; truncated toward zero.
    for (int i = 0; i < 3; ++i) {
        double x = saturation * c[i] / 255;
        x = value * (x + 255) / 255;
        colour[i] = TruncToLong(x);
    }
}

void ShiftHue(const UBYTE* source, UBYTE* destination, LONG hue, LONG saturation) {
    // 1. Into one turn.
    while (hue < 0)
        hue += HueTurn;
    hue %= HueTurn;
    // 2. Entry by entry.
    for (ULONG i = 0; i < PaletteEntries; ++i) {
        const UBYTE* from = PaletteEntry(source, i);
        UBYTE* to = PaletteEntry(destination, i);
        LONG colour[3] = {from[PaletteRed], from[PaletteGreen], from[PaletteBlue]};
        to[PaletteUnused] = from[PaletteUnused];
        ChangeHSV(colour, hue, saturation, 256.0f);
        for (ULONG k = 0; k < 3; ++k)
            to[PaletteRed + k] = static_cast<UBYTE>(colour[k] & 0xFF);
    }
}

void RGBToHSV(const LONG* colour, LONG* hsv) {
    LONG c[3] = {colour[0], colour[1], colour[2]};
    LONG max = c[0] > c[1] ? c[0] : c[1];
    max = max > c[2] ? max : c[2];
    LONG hue = 0;
    LONG saturation = 0;
    if (max > 0) {
        for (LONG& x : c)
            x = MulWrap(x, 255) / max - 255;
        LONG min = c[0] < c[1] ? c[0] : c[1];
        min = min < c[2] ? min : c[2];
        saturation = -min;
        if (saturation > 0) {
            for (LONG& x : c)
                x = MulWrap(x, 255) / saturation;
            const LONG r = c[0], g = c[1], b = c[2];
            // A chain: the first test that holds decides.
            if (r == 0)
                hue = b == -255 ? g + 255 : 1280 - b;
            else if (g == 0)
                hue = b == -255 ? 256 - r : b + 768;
            else if (b == 0)
                hue = r == -255 ? 768 - g : r + 1280;
        }
    }
    hsv[0] = hue;
    hsv[1] = saturation;
    hsv[2] = max;
}

void HSVToRGB(const LONG* hsv, LONG* colour) {
    const LONG h = hsv[0], s = hsv[1], v = hsv[2];
    // Every hue from 1280 up takes the last sector.
    const SectorRow* row = &Sectors[5];
    for (const SectorRow& r : Sectors) {
        if (h < LONG(r.Limit)) {
            row = &r;
            break;
        }
    }
    for (int i = 0; i < 3; ++i) {
        LONG c = LONG(row->K[i]) * h + LONG(row->C[i]);
        c = MulWrap(s, c) / 255;
        colour[i] = MulWrap(c + 255, v) / 255;
    }
}
