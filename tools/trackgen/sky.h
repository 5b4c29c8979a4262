// Sky pictures: 1024 columns for a full turn of heading, 128 rows from 50
// degrees above the horizon (row 0) down to about 22 degrees below it; the
// horizon lies on row 88, and every row spans 0.5625 degrees.
#pragma once

#include "picture.h"
#include "styles.h"

#include <cstdint>

namespace trackgen {

constexpr int kSkyWidth = 1024, kSkyRows = 128, kHorizonRow = 88;
constexpr double kDegreesPerSkyRow = 0.5625;

// The picture column seen when looking along a heading (radians, 0 along
// +X, growing towards +Y).
double SkyColumnOf(double heading);

// The sky of a style with its sun at azimuth and elevation (degrees) so the
// glow matches the terrain's light; the seed varies the clouds and skyline.
// ground is the terrain's mean colour: the nearest skyline and the rows
// below the horizon (seen where the terrain's march ends short of it) take
// it on, hazed, so the land fades into them.
IndexedPicture MakeSky(const SkyLook& look, double sunAzimuth, double sunElevation,
                       std::uint64_t seed, Rgb ground);

// What MakeSky paints from, kept with the track for the enhanced view's sky.
struct SkyRecipe {
    SkyLook look{};
    double sunAzimuth = 0, sunElevation = 0;
    std::uint64_t seed = 0;
    Rgb ground;
};

// The sky in true colour at scale × the designed picture (scale 1 is what
// MakeSky quantises): every pixel painted at its own position, so a larger
// scale draws finer skylines and clouds rather than bigger blocks.
Canvas PaintSky(const SkyRecipe& recipe, int scale);

// The enhanced view's colours of a sky: haze, the colour its rows below the
// horizon start from (where the terrain far away meets it), and horizon, the
// bare sky's colour on the horizon (gradient and sun glow, without skyline
// or clouds) averaged round the turn.
struct SkyColours {
    Rgb haze, horizon;
};
SkyColours SkyColoursOf(const SkyRecipe& recipe);

} // namespace trackgen
