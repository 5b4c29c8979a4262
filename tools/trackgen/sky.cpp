// Sky painting: a gradient from zenith to horizon, the sun's glow, clouds on
// a flat layer seen in perspective, a distant skyline and haze below the
// horizon.
#include "sky.h"

#include "grid.h"
#include "noise.h"
#include "parallel.h"

#include "render/maths.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace trackgen {

namespace {
constexpr double kDegree = std::numbers::pi / 180;

// column in designed picture columns, fractions between them.
double Profile(double column, int kind, std::uint32_t seed) {
    auto noise = [&](int cells, double y, std::uint32_t salt) {
        return TiledNoise(column * cells / double(kSkyWidth), y, cells, seed + salt);
    };
    switch (kind) {
    case 0: // rolling hills
        return 0.55 + 0.3 * noise(6, 0.3, 1) + 0.15 * noise(24, 0.7, 2);
    case 1: { // mesas: flat tops and steep sides
        double n = 0.6 * noise(8, 0.3, 3) + 0.3 * noise(20, 0.6, 4);
        double top = std::floor((n + 0.6) * 3) / 3;
        return std::clamp(top * 0.8 + 0.05 * noise(64, 0.2, 5), 0.0, 1.0);
    }
    default: { // jagged peaks
        double r = 1 - std::fabs(noise(10, 0.3, 6));
        double q = 1 - std::fabs(noise(28, 0.5, 7));
        return std::clamp(0.15 + 0.65 * r * r + 0.25 * q * q * r + 0.05 * noise(96, 0.1, 8), 0.0,
                          1.0);
    }
    }
}

} // namespace

double SkyColumnOf(double heading) {
    // As the sky renderer turns a heading of Yaw angle units (2880 a turn)
    // into the column on the viewing axis: (2879 - Yaw) * 1024 / 2880.
    double c = (2879 - heading * UnitsPerTurn / (2 * std::numbers::pi)) * kSkyWidth / UnitsPerTurn;
    c = std::fmod(c, double(kSkyWidth));
    return c < 0 ? c + kSkyWidth : c;
}

namespace {

// The seed of the clouds and skyline.
std::uint32_t SkySeed(std::uint64_t seed) {
    return static_cast<std::uint32_t>(seed * 2654435761u) ^ 0x5C1E5u;
}

// The sun's direction.
struct Sun {
    double x, y, z;
};
Sun SunOf(const SkyRecipe& r) {
    const double sa = r.sunAzimuth * kDegree, se = r.sunElevation * kDegree;
    return {std::cos(sa) * std::cos(se), std::sin(sa) * std::cos(se), std::sin(se)};
}

// The heading of a column position (designed columns, the centre of column c
// at c + 0.5).
double HeadingOf(double column) {
    return (2879 - column * double(UnitsPerTurn) / kSkyWidth) * 2 * std::numbers::pi / UnitsPerTurn;
}

// The colour below the horizon where it begins: the ground, hazed.
Rgb DistantGround(const SkyRecipe& r) {
    return Mix(r.ground, Hex(r.look.horizon), 0.35);
}

// Dome samples a designed pixel in skies painted finer than designed.
constexpr int kDomeScale = 2;

// A pixel's position in designed columns or rows at scale pixels a designed
// one: its centre, less half a designed pixel, so scale 1 gives the whole
// numbers.
double DesignedAt(int pixel, int scale) {
    return (pixel + 0.5) / scale - 0.5;
}

// A recipe's colours, sun and noise seed, taken apart once a painting.
struct SkyPaint {
    SkyLook look;
    Rgb zenith, horizon, haze, glow, cloudLit, cloudShade, far, farTop, distantGround, ground;
    Sun sun;
    std::uint32_t seed;
};

SkyPaint PaintOf(const SkyRecipe& recipe) {
    const SkyLook& look = recipe.look;
    return {look,
            Hex(look.zenith),
            Hex(look.horizon),
            Hex(look.haze),
            Hex(look.sunGlow),
            Hex(look.cloudLit),
            Hex(look.cloudShade),
            Hex(look.far),
            Hex(look.farTop),
            DistantGround(recipe),
            recipe.ground,
            SunOf(recipe),
            SkySeed(recipe.seed)};
}

// Clouds on a layer overhead, thinning into haze near the horizon, over
// colour: at elevation degrees (el in radians, at least 0) along heading,
// toSun radians from the sun.
Rgb AddClouds(const SkyPaint& p, Rgb colour, double elevation, double heading, double el,
              double toSun) {
    const std::uint32_t s = p.seed;
    double distance = std::pow(std::min(1.0 / std::tan(el), 7.0), 0.7);
    double px = std::cos(heading) * distance * 14, py = std::sin(heading) * distance * 14;
    auto density = [&](double x, double y) {
        double n = 0.55 * TiledNoise(x / 9, y / 9, 4096, s + 11) +
                   0.3 * TiledNoise(x / 4, y / 4, 4096, s + 12) +
                   0.15 * TiledNoise(x / 1.7, y / 1.7, 4096, s + 13) * SmoothStep(4, 14, elevation);
        return n - (0.55 - p.look.cloudCover);
    };
    double d = density(px, py);
    double cover = SmoothStep(0.0, 0.22, d) * SmoothStep(5.0, 18.0, elevation);
    if (!(cover > 0)) return colour;
    double lit = Clamp01(0.55 + (d - density(px + p.sun.x * 3, py + p.sun.y * 3)) * 3.5);
    Rgb cloud = Mix(p.cloudShade, p.cloudLit, lit);
    cloud = Mix(cloud, p.glow, 0.4 * std::exp(-toSun / 0.4));
    cloud = Mix(cloud, p.horizon, 0.5 * (1 - SmoothStep(0.5, 12, elevation)));
    return Mix(colour, cloud, cover * 0.92);
}

// The bare sky at a designed position: gradient, sun and clouds.
Rgb Dome(const SkyPaint& p, double row, double column) {
    double elevation = (kHorizonRow - row) * kDegreesPerSkyRow;
    double heading = HeadingOf(column + 0.5);
    double el = std::max(elevation, 0.0) * kDegree;
    double dx = std::cos(heading) * std::cos(el), dy = std::sin(heading) * std::cos(el),
           dz = std::sin(el);
    double toSun = std::acos(std::clamp(dx * p.sun.x + dy * p.sun.y + dz * p.sun.z, -1.0, 1.0));
    double t = std::pow(Clamp01(elevation / 50.0), 0.55);
    Rgb colour = Mix(p.horizon, p.zenith, t);
    // Glow round the sun, wider near the horizon.
    colour = Mix(colour, p.glow,
                 0.55 * std::exp(-toSun / 0.35) + 0.25 * std::exp(-toSun / 1.2) * (1 - t));
    if (toSun < 1.6 * kDegree)
        colour = Mix(colour, Hex(0xFFFFF8), SmoothStep(1.6 * kDegree, 1.0 * kDegree, toSun));
    if (elevation > 0.3 && p.look.cloudCover > 0)
        colour = AddClouds(p, colour, elevation, heading, el, toSun);
    return colour;
}

// The distant skyline at fine column c of width (scale a designed column,
// at designed column position column), above rows above the horizon: two
// layers, hazier at its foot. Returns colour where it is above the land.
Rgb Skyline(const SkyPaint& p, const std::vector<double>& skyline,
            const std::vector<double>& nearLine, int c, int scale, double column, double above,
            Rgb colour) {
    const int width = static_cast<int>(skyline.size());
    if (above < skyline[c]) {
        double fromTop = skyline[c] - above;            // rows below the crest
        double t = fromTop / std::max(skyline[c], 1.0); // 0 at the crest, 1 at the foot
        Rgb land = Mix(p.far, p.haze, 0.12 + 0.5 * t);  // hazier towards the foot
        const double slope =
            skyline[(c + width - 2 * scale) % width] - skyline[(c + 2 * scale) % width];
        if (p.look.silhouette == 2 && skyline[c] > 5 &&
            fromTop < skyline[c] * 0.38 + 1.5 * std::sin(column * 0.37)) {
            // Snow caps, lit on the faces turned to the left.
            double lit = Clamp01(0.55 + slope * 0.25);
            land = Mix(Mix(p.farTop, p.far, 0.45), p.farTop, lit);
            land = Mix(land, p.haze, 0.15 * t);
        }
        if (p.look.silhouette == 1)
            land = Mix(land, p.farTop,
                       0.45 * SmoothStep(0.6, 1.0, std::sin(above * 1.3) * 0.5 + 0.5) * (1 - t));
        colour = land;
    }
    if (above < nearLine[c])
        colour = Mix(p.distantGround, p.far, 0.25 * (above / std::max(nearLine[c], 1.0)));
    return colour;
}

} // namespace

Canvas PaintSky(const SkyRecipe& recipe, int scale) {
    const SkyPaint paint = PaintOf(recipe);
    const SkyLook& look = recipe.look;
    const int width = kSkyWidth * scale, rows = kSkyRows * scale;
    Canvas canvas(width, rows);
    auto designed = [scale](int fine) { return DesignedAt(fine, scale); };
    std::vector<double> skyline(width), nearLine(width);
    for (int c = 0; c < width; c++) {
        skyline[c] = Profile(designed(c), look.silhouette, paint.seed) * look.silhouetteRows;
        nearLine[c] =
            (0.35 + 0.4 * Profile(designed(c), 0, paint.seed + 99)) * look.silhouetteRows * 0.45;
    }
    // Above the designed scale the dome, smooth at a fine pixel's size, is
    // painted at kDomeScale and blended up; the skyline keeps every pixel.
    const int domeScale = std::min(scale, kDomeScale);
    const int domeWidth = kSkyWidth * domeScale, domeRows = kSkyRows * domeScale;
    Canvas domes(scale > domeScale ? domeWidth : 0, scale > domeScale ? domeRows : 0);
    auto paintDomeRow = [&](int r) {
        for (int c = 0; c < domes.width; c++)
            domes.At(c, r) = Dome(paint, DesignedAt(r, domeScale), DesignedAt(c, domeScale));
    };
    // The dome at a fine pixel: bilinear between the dome samples round it,
    // round the turn across the columns.
    auto domeAt = [&](int r, int c) {
        if (domes.width == 0) return Dome(paint, designed(r), designed(c));
        const double gy = std::clamp((r + 0.5) * domeScale / scale - 0.5, 0.0, domeRows - 1.0);
        const double gx = (c + 0.5) * domeScale / scale - 0.5 + domeWidth;
        const int y0 = std::min(static_cast<int>(gy), domeRows - 2), x0 = static_cast<int>(gx);
        const double fy = gy - y0, fx = gx - x0;
        const int xa = x0 % domeWidth, xb = (x0 + 1) % domeWidth;
        return Mix(Mix(domes.At(xa, y0), domes.At(xb, y0), fx),
                   Mix(domes.At(xa, y0 + 1), domes.At(xb, y0 + 1), fx), fy);
    };
    // Rows are painted apart, so threads share them out.
    auto paintRow = [&](int r) {
        const double row = designed(r);
        double elevation = (kHorizonRow - row) * kDegreesPerSkyRow;
        for (int c = 0; c < width; c++) {
            double above = kHorizonRow - row + 0.5;
            Rgb colour =
                Skyline(paint, skyline, nearLine, c, scale, designed(c), above, domeAt(r, c));
            if (elevation < 0)
                colour = Mix(paint.distantGround, paint.ground, Clamp01(-elevation / 12));
            canvas.At(c, r) = colour;
        }
    };
    const int threads = scale > 1 ? PaintingThreads() : 1;
    ShareOut(domes.height, threads, paintDomeRow);
    ShareOut(rows, threads, paintRow);
    return canvas;
}

IndexedPicture MakeSky(const SkyLook& look, double sunAzimuth, double sunElevation,
                       std::uint64_t seed, Rgb ground) {
    return Quantise(PaintSky({look, sunAzimuth, sunElevation, seed, ground}, 1), false);
}

SkyColours SkyColoursOf(const SkyRecipe& recipe) {
    const Rgb horizon = Hex(recipe.look.horizon), glow = Hex(recipe.look.sunGlow);
    const Sun sun = SunOf(recipe);
    Rgb sum;
    for (int c = 0; c < kSkyWidth; c++) {
        const double heading = HeadingOf(c + 0.5);
        const double along = std::cos(heading) * sun.x + std::sin(heading) * sun.y;
        const double toSun = std::acos(std::clamp(along, -1.0, 1.0));
        sum = sum +
              Mix(horizon, glow, 0.55 * std::exp(-toSun / 0.35) + 0.25 * std::exp(-toSun / 1.2));
    }
    return {DistantGround(recipe), sum * (1.0 / kSkyWidth)};
}

} // namespace trackgen
