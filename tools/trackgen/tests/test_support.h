// Helpers for the track builder's tests: scratch folders, picture and raster
// fixtures, and running the builder (the engine's current folder for a
// scope is amiga/in_folder.h's InFolder).
#pragma once

#include "track_files.h"

#include "amiga/in_folder.h"

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace trackgen::testing {

// A fresh empty folder under the build tree, removed when the test ends.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& name);
    ~ScratchFolder();
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Writes a raster through GDAL (a MEM dataset copied by the named driver):
// bands of width x height samples, band after band, with an optional
// no-data value and geotransform.
struct TestRaster {
    int width = 0, height = 0, bands = 1;
    int type = 0; // a GDALDataType; 0 means 32-bit float
    std::vector<double> samples;
    std::optional<double> noData;
    std::optional<std::array<double, 6>> geoTransform;
};
bool WriteTestRaster(const std::filesystem::path& path, const char* driver,
                     const TestRaster& raster);

// Writes a PNG: channels 1 (grey) or 3 (RGB), depth 8 or 16; samples
// row-major, channels interleaved, in 0..(2^depth - 1).
bool WriteTestPng(const std::filesystem::path& path, int width, int height, int channels, int depth,
                  const std::vector<int>& samples, bool interlaced = false);

Bytes ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const Bytes& bytes);

// Runs hamscape-trackgen with arguments (after environment settings
// "NAME=value ...", when given), in folder when given, else in the test's
// own; returns its exit status (128 + the signal when a signal ended it) and
// puts what it printed (both streams) in output.
int RunTrackgen(const std::string& arguments, std::string& output,
                const std::string& environment = "", const std::filesystem::path& folder = {});

// Every file under folder (relative name → bytes).
std::map<std::string, Bytes> FolderContents(const std::filesystem::path& folder);

} // namespace trackgen::testing
