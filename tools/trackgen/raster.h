// Reading elevation data and pictures through GDAL: every raster format it
// reads (GeoTIFF, SRTM .hgt, Esri ASCII grid, PNG, JPEG...), cut to a window,
// with no-data cells filled from their neighbours.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace trackgen {

// The largest raster the builder reads (after the window): 20000 samples a
// side and 40 million samples in all (160 MB a band as 32-bit floats; an
// SRTM 1" tile of 3601 x 3601 holds 13 million). Larger ones are refused
// before anything is allocated.
constexpr int kMaxRasterSide = 20000;
constexpr std::int64_t kMaxRasterSamples = 40'000'000;

// A region to read: in pixels (column, row, width, height) or in the data's
// own coordinates (left, top, right, bottom, as its geotransform maps them).
struct RasterWindow {
    bool pixels = false;
    double a = 0, b = 0, c = 0, d = 0;
};

// "px:COL,ROW,WIDTH,HEIGHT" or "LEFT,TOP,RIGHT,BOTTOM"; null when malformed.
std::optional<RasterWindow> ParseWindow(const std::string& text);

struct Raster {
    int width = 0, height = 0;
    int channels = 0;           // 1 grey or elevation, 3 RGB
    std::vector<float> samples; // channels per pixel, row after row
    // Pictures (8- and 16-bit integer samples) hold 0..1 of their type's
    // range; elevation data holds its own values (metres, usually).
    bool picture = false;
    float top = 1;                  // a picture's samples times top are the values in the file
    bool paletted = false;          // colours came from a palette
    std::int64_t filledSamples = 0; // no-data samples filled from neighbours
    // Where the samples lie in the file: the window's first column and row,
    // and the file's whole size.
    int column = 0, row = 0, sourceWidth = 0, sourceHeight = 0;
    bool georeferenced = false; // the file maps its pixels to coordinates
};

// The window of a second file of another size or without coordinates: the
// same share of its picture as image's window takes of its file.
RasterWindow SameShare(const Raster& image, int width, int height);

// Called while reading with the share done, 0..1.
using ReadProgress = std::function<void(double)>;

// Null with one line in error when the file cannot be read, is larger than
// the limit, or the window misses the data or holds no data. With matchTo
// (the heightmap, when this is its colour map) a pixel window, or a window
// of a file without coordinates, takes the same share as in matchTo.
std::optional<Raster> ReadRaster(const std::string& path, const std::optional<RasterWindow>& window,
                                 std::string& error, const ReadProgress& progress = {},
                                 const Raster* matchTo = nullptr);

// Fills the samples that mask marks missing (channel 0 only) from their
// neighbours: each gap takes the average of the nearest data around it, from
// a pyramid of halved copies. Returns false when nothing is valid.
bool FillGaps(std::vector<float>& values, std::vector<std::uint8_t>& missing, int width,
              int height);

} // namespace trackgen
