// The track builder's picture import on arbitrary bytes: decoding (libpng for
// PNGs, GDAL for every other format), the window, no-data filling, the
// resamples and the colour quantiser. The first byte picks the file's name
// (some GDAL drivers go by it) and whether a window is cut. Whatever is read
// must be within the size limit, hold exactly its samples, all finite, and
// resample to finite values. Resampling is linear in the samples and the same
// arithmetic at any size, so only rasters up to kMaxResampled samples go on
// to it: a picture near the 40-million limit takes half a minute here under
// the sanitizers, which the fuzzer would report as a hang.
#include "import.h"
#include "raster.h"

#include "driver/scratch_folder.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// File names tried, by the first byte (the .hgt name gives an SRTM tile).
constexpr const char* kNames[] = {"p.png", "d.tif", "g.asc", "N45E006.hgt", "c.jpg", "x.bin"};

constexpr std::size_t kMaxResampled = 1'000'000;

const fs::path& Folder() {
    static const fuzz::ScratchFolder folder("picture");
    return folder.Path();
}

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const fs::path path = Folder() / kNames[(data[0] & 15) % std::size(kNames)];
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    std::optional<trackgen::RasterWindow> window;
    if (data[0] & 16) window = trackgen::ParseWindow("px:1,1,40,30");
    if (data[0] & 32) window = trackgen::ParseWindow("-5,-5,3,200");
    std::string error;
    std::optional<trackgen::Raster> raster = trackgen::ReadRaster(path.string(), window, error);
    std::error_code ignored;
    fs::remove(path, ignored);
    if (!raster) {
        Check(!error.empty() && error.find('\n') == std::string::npos);
        return 0;
    }
    Check(raster->width >= 2 && raster->height >= 2);
    Check(raster->width <= trackgen::kMaxRasterSide && raster->height <= trackgen::kMaxRasterSide);
    Check(raster->channels == 1 || raster->channels == 3);
    Check(raster->samples.size() == std::size_t(raster->width) * raster->height * raster->channels);
    for (float v : raster->samples)
        Check(std::isfinite(v));
    if (raster->samples.size() > kMaxResampled) return 0;
    trackgen::Raster grey = raster->channels == 3 ? trackgen::ToGrey(*raster) : *raster;
    for (double v : trackgen::Resample(grey, 0, 24))
        Check(std::isfinite(v));
    std::vector<double> channels[3];
    for (int c = 0; c < 3; c++)
        channels[c] = trackgen::ResampleSeamless(*raster, raster->channels == 3 ? c : 0, 16, 6);
    std::vector<trackgen::Rgb8> pixels;
    for (std::size_t i = 0; i < channels[0].size(); i++) {
        auto byte = [&](int c) {
            return static_cast<std::uint8_t>(
                std::lround(std::clamp(channels[c][i], 0.0, 1.0) * 255));
        };
        Check(std::isfinite(channels[0][i]) && std::isfinite(channels[1][i]) &&
              std::isfinite(channels[2][i]));
        pixels.push_back({byte(0), byte(1), byte(2)});
    }
    trackgen::QuantisedColours q = trackgen::QuantiseToGroups(pixels);
    Check(std::isfinite(q.meanError));
    return 0;
}
