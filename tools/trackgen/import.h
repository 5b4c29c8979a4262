// Importing a user's heightmap and colour map into a track.
#pragma once

#include "builder.h"

#include <optional>
#include <string>

namespace trackgen {

struct ImportOptions {
    std::string heightFile;                // grey PNG, 8 or 16 bits, any size
    std::optional<std::string> colourFile; // RGB PNG, any size
    int style = 0;                         // sky, scenery and derived colours
    std::uint64_t seed = 1;
    std::string name;
    bool stretch = false;     // spread heights over 0..255
    int seamless = 0;         // blend this many samples at the edges so the map tiles
    std::optional<int> water; // heights below become flat water at this level
};

// Null with a message in error when a picture cannot be read or is of the
// wrong kind.
std::optional<TrackBuild> ImportTrack(const ImportOptions& options, std::string& error);

// Quantises 512 × 512 colours into 8 groups of 32 shades (each group one
// hue family, ordered dark to light) and reports the mean error.
struct QuantisedColours {
    Palette palette{};
    Grid<std::uint8_t> indices;
    double meanError = 0, p95Error = 0;
};
QuantisedColours QuantiseToGroups(const std::vector<Rgb8>& pixels);

// Reads a PNG: grey (any depth, 16 bits kept as 0..65535) or colour.
struct PngImage {
    int width = 0, height = 0;
    int channels = 0;            // 1 grey, 3 RGB
    std::vector<double> samples; // channels per pixel, 0..1
};
std::optional<PngImage> ReadPng(const std::string& path, std::string& error);

// Resamples to size × size with a tent filter as wide as the scale.
std::vector<double> Resample(const PngImage& image, int channel, int size);

} // namespace trackgen
