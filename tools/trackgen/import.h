// Importing a user's heightmap and colour map into a track.
#pragma once

#include "builder.h"
#include "raster.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace trackgen {

struct ImportOptions {
    std::string heightFile;                // any raster GDAL reads, any size
    std::optional<std::string> colourFile; // any raster GDAL reads, any size
    int style = 0;                         // sky, scenery and derived colours
    std::uint64_t seed = 1;
    std::string name;
    bool stretch = false;                 // spread heights over 0..255
    int seamless = 0;                     // blend this many samples at the edges so the map tiles
    std::optional<int> water;             // heights below become flat water at this level
    std::optional<RasterWindow> window{}; // the region of both files to use
    // The vertical scale: metres per height step from the lowest sample, or
    // the range of values mapped to 0..255. Without either, pictures map
    // their type's range and elevation data its own range to 0..255.
    std::optional<double> metresPerStep{};
    std::optional<std::pair<double, double>> heightRange{};
    // The car's start: grid samples (the --preview picture's pixels) and a
    // heading in degrees, 0 along +X, 90 along +Y.
    std::optional<std::array<double, 3>> start{};
    // Seconds after which a progress line is shown on stderr; none without.
    std::optional<double> progressAfter{};
};

// Null with a message in error when a picture cannot be read or is of the
// wrong kind; what was converted (a colour heightmap, filled gaps, clipped
// heights) is told in warnings.
std::optional<TrackBuild> ImportTrack(const ImportOptions& options, std::string& error,
                                      std::vector<std::string>* warnings = nullptr);

// Quantises 512 × 512 colours into 8 groups of 32 shades (each group one
// hue family, ordered dark to light) and reports the mean error.
struct QuantisedColours {
    Palette palette{};
    Grid<std::uint8_t> indices;
    double meanError = 0, p95Error = 0;
};
QuantisedColours QuantiseToGroups(const std::vector<Rgb8>& pixels);

// Resamples to size × size with a tent filter as wide as the scale.
std::vector<double> Resample(const Raster& image, int channel, int size);

// Resamples to size × size so that the map tiles: the picture is resampled
// overlap samples larger, and the overlap at the opposite edges is
// cross-faded across the seam, so slopes run on through it unbroken.
std::vector<double> ResampleSeamless(const Raster& image, int channel, int size, int overlap);

// Luminance (Rec. 601) of an RGB raster, as one channel.
Raster ToGrey(const Raster& image);

// The start chosen on the map: the longest straight, flat run of drivable
// ground that can be reached from the centre, facing along it. Grid samples
// and radians.
struct StartChoice {
    double x = 256, y = 256, heading = 0;
};
StartChoice ChooseStart(const FloatGrid& height, const FloatGrid& depth);

} // namespace trackgen
